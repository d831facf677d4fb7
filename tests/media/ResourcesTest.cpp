/*
 * Checks that the gallery's resource table is consistent, then draws its bitmaps on canvases in
 * memory and reads single pixels back. The drawing tests first fill the canvas with a known colour
 * or load the same bitmap twice, so that an unwanted or missing change shows up as a wrong pixel.
 */
#include "resources/Resources.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "resources/ResourceIds.h"
#include "tests/support/Pictures.h"

#include <set>

namespace {

// The insertion reports false for an id already in the set, which ends the search at the first
// duplicate. An empty list passes.
template <typename Resource>
bool HasUniqueIds(const std::vector<Resource>& resources)
{
    std::set<UINT> ids;
    return std::ranges::all_of(resources, [&](const Resource& resource) { return ids.insert(resource.id).second; });
}

TEST(Resources, HaveUniqueNumbersAndReferToEachOther)
{
    const ResourceTable& table = GalleryResources();
    EXPECT_TRUE(HasUniqueIds(table.strings));
    EXPECT_TRUE(HasUniqueIds(table.menus));
    EXPECT_TRUE(HasUniqueIds(table.softKeyBars));
    EXPECT_TRUE(HasUniqueIds(table.bitmaps));
    for (const SoftKeyBarResource& bar : table.softKeyBars) {
        for (const SoftKeyTemplate& key : {bar.left, bar.right}) {
            EXPECT_FALSE(LoadText(key.textId).empty()) << bar.id;
            // Holds in both directions: a key with IDM_MENU must name an existing menu, and a key
            // with another command must not.
            EXPECT_EQ(FindMenuResource(g_hInstance, key.menuId) != nullptr, key.command == IDM_MENU) << bar.id;
        }
    }
}

TEST(Resources, ThatAreMissingGiveNothing)
{
    constexpr UINT kMissing = 9999;
    EXPECT_TRUE(LoadText(kMissing).empty());
    EXPECT_TRUE(GetBitmapRect(kMissing).IsEmpty());
    const Canvas canvas({4, 4});
    // Red goes down first, so that anything drawn for the missing bitmap would show at the corner.
    FillSolidRect(canvas.Dc(), canvas.Bounds(), kRed);
    DrawStretchedBitmap(canvas.Dc(), kMissing, canvas.Bounds());
    DrawTransparentBitmap(canvas.Dc(), kMissing, {});
    EXPECT_EQ(GetPixel(canvas.Dc(), {}), kRed);
}

// A misspelt shape in the art's table would be rasterised as an empty picture without complaint.
TEST(Resources, EveryBitmapShowsSomethingOfItsOwn)
{
    // The comparison below works both ways: a bitmap listed here must have a middle of exactly one
    // colour, and an unlisted one must not.
    const std::set<UINT> flat{IDB_FOLDER_BAR, IDB_FOLDER_BAR_LANDSCAPE, IDB_TAB_BAR, IDB_TAB_BAR_LANDSCAPE,
                              IDB_BANNER,     IDB_BANNER_LANDSCAPE,     IDB_DIM,     IDB_SLIDER};
    for (const PictureResource& picture : GalleryResources().bitmaps) {
        const RECT bounds = GetBitmapRect(picture.id);
        ASSERT_FALSE(bounds.IsEmpty()) << picture.id;
        const Canvas canvas(bounds.Size());
        DrawBitmap(canvas.Dc(), picture.id, {});
        // The edges are left out, so a border alone cannot pass for a picture.
        const RECT middle = bounds.Grown(-bounds.right / 6, -bounds.bottom / 6);
        std::set<COLORREF> colors;
        for (int y = middle.top; y < middle.bottom; ++y) {
            for (int x = middle.left; x < middle.right; ++x)
                colors.insert(GetPixel(canvas.Dc(), {x, y}));
        }
        EXPECT_EQ(colors.size() == 1, flat.contains(picture.id)) << picture.id;
    }
}

TEST(Resources, ABitmapIsClearAroundItsPictureAndCopiesOnBlack)
{
    const Canvas canvas({20, 20});
    FillSolidRect(canvas.Dc(), canvas.Bounds(), kGreen);
    DrawTransparentBitmap(canvas.Dc(), IDB_GPS_BADGE, {});
    // This pixel is clear in the badge: green shows through when drawn transparently, and a plain
    // copy turns it black.
    EXPECT_EQ(GetPixel(canvas.Dc(), {0, 15}), kGreen);
    EXPECT_EQ(GetPixel(canvas.Dc(), {7, 6}), kWhite);
    DrawBitmap(canvas.Dc(), IDB_GPS_BADGE, {});
    EXPECT_EQ(GetPixel(canvas.Dc(), {0, 15}), kBlack);
}

TEST(Resources, DrawingOnALoadedBitmapLeavesTheNextLoadAlone)
{
    const UniqueBitmap first = LoadResourceBitmap(IDB_DIM);
    // Were the pixels shared between loads, this red would turn up in the second bitmap.
    FillSolidRect(MemoryDC(first.get()).Dc(), {0, 0, 1, 1}, kRed);
    const UniqueBitmap second = LoadResourceBitmap(IDB_DIM);
    EXPECT_EQ(GetPixel(MemoryDC(first.get()).Dc(), {}), kRed);
    EXPECT_EQ(GetPixel(MemoryDC(second.get()).Dc(), {}), kBlack);
}

} // namespace
