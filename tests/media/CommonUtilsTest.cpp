/*
 * Checks the shared helpers for screen, geometry, drawing and files against worked values. The
 * screen tests set the mode they need before each check, and the geometry tests are plain
 * arithmetic. The file tests run on the DeviceTest fixture, where the files written earlier in a
 * test decide the later answers.
 */
#include "media/common/CommonUtils.h"

#include "media/common/Drawing.h"
#include "platform/graphics/Surfaces.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Pictures.h"

namespace {

TEST(Screen, HasAnOrientationAndMayBeWide)
{
    const std::tuple<SIZE, ScreenOrientation, bool> cases[] = {
        {{240, 400}, ORIENTATION_PORTRAIT, true},  {{240, 320}, ORIENTATION_PORTRAIT, false},
        {{400, 240}, ORIENTATION_LANDSCAPE, true}, {{320, 240}, ORIENTATION_LANDSCAPE, false},
        {{240, 240}, ORIENTATION_SQUARE, false},
    };
    for (const auto& [size, orientation, wide] : cases) {
        platform::SetScreenMode({size});
        EXPECT_EQ(GetScreenOrientation(), orientation);
        EXPECT_EQ(IsWideScreen(), wide);
    }
}

TEST(Screen, ScalesLengthsAndFontsByItsDensity)
{
    // At 131 dpi a length of 15 becomes 15 * 131 / 96 = 20.47, cut to 20. The font height at 192
    // dpi is 21, not twice the 10 at 96 dpi, so scaling an already rounded height would fail here.
    for (const auto& [dpi, length, fontHeight] : {std::array{96, 15, 10}, {131, 20, 14}, {192, 30, 21}}) {
        platform::SetScreenMode({.dpi = dpi});
        EXPECT_EQ(ScaleX(15), length);
        EXPECT_EQ(GetObject(UniqueFont(CreatePointFont(nullptr, 9, kFace, FW_NORMAL)).get()).lfHeight, fontHeight);
    }
}

TEST(Geometry, FitsASizeToTouchTheBox)
{
    EXPECT_EQ(FitProportional({80, 80}, {100, 50}), (SIZE{80, 40}));
    EXPECT_EQ(FitProportional({80, 80}, {50, 100}), (SIZE{40, 80}));
    // A size smaller than the box is enlarged until one side touches.
    EXPECT_EQ(FitProportional({80, 40}, {10, 10}), (SIZE{40, 40}));
    // The products here exceed 32 bits, and the short side may come out as 0.
    EXPECT_EQ(FitProportional({80, 80}, {INT32_MAX, 1}), (SIZE{80, 0}));
    // A side of 0 gives no ratio to keep, so the result is an empty size.
    EXPECT_EQ(FitProportional({80, 80}, {0, 10}), SIZE{});
}

TEST(Geometry, CentresOnlyWhatIsSmallerThanTheBox)
{
    // The margins are halved: (100 - 30) / 2 = 35 and (50 - 20) / 2 = 15. In the next case one
    // side as long as the box's is enough for no result.
    EXPECT_EQ(GetCenteredRect({100, 50}, {30, 20}), RECT::At({35, 15}, {30, 20}));
    EXPECT_EQ(GetCenteredRect({100, 50}, {100, 20}), std::nullopt);
}

TEST(SharedPieces, DimAPictureAroundItsSelection)
{
    const UniqueBitmap picture(CreateCompatibleBitmap(nullptr, {20, 20}));
    // The temporary MemoryDC lets go of the picture at the end of the statement, as a bitmap can
    // be selected into one DC at a time.
    FillSolidRect(MemoryDC(picture.get()).Dc(), {0, 0, 20, 20}, kWhite);
    const Canvas canvas({40, 40});
    DrawDimmedPicture(canvas.Dc(), picture.get(), {10, 10}, {5, 5, 10, 10});
    // The selection is relative to the picture, so 5 to 10 lands on 15 to 20 of the canvas with
    // the far edges excluded. The points at x = 14 and y = 20 therefore lie just outside it.
    EXPECT_EQ(GetPixel(canvas.Dc(), {15, 19}), kWhite);
    for (const POINT dimmed : {POINT{14, 15}, {15, 20}, {29, 29}})
        EXPECT_TRUE(SameColor(GetPixel(canvas.Dc(), dimmed), RGB(131, 131, 131), 4));
}

using CommonFiles = DeviceTest;

TEST_F(CommonFiles, NumberedNamesCutOnlyTheFilesOwnExtension)
{
    EXPECT_EQ(MakeNumberedFileName(u"\\a\\photo.old.jpg", 3), u"\\a\\photo.old_3");
    // The dot belongs to the folder, so nothing is cut.
    EXPECT_EQ(MakeNumberedFileName(u"\\trip.2024\\photo", 3), u"\\trip.2024\\photo_3");
}

TEST_F(CommonFiles, AUniqueNameFollowsTheHighestNumber)
{
    constexpr std::u16string_view kPhoto = u"\\v1.0\\photo.jpg";
    Write(kPhoto);
    EXPECT_EQ(MakeUniqueFileName(kPhoto), u"\\v1.0\\photo_1");

    // Case and extension don't matter, and digits count up to the first other character, so
    // PHOTO_10b.png stands for 10. The names without a number straight after "photo_" are passed
    // over, as is the largest 64-bit number, which has no successor.
    for (const std::u16string name : {u"photo_2.jpg", u"PHOTO_10b.png", u"photo_x.jpg", u"photo_-40.jpg",
                                      u"photo_a.b_50", u"other_60.jpg", u"photo_9223372036854775807.jpg"})
        Write(u"\\v1.0\\" + name);
    EXPECT_EQ(MakeUniqueFileName(kPhoto), u"\\v1.0\\photo_11");

    // A time stamp counts as a number too, and this one needs more than 32 bits.
    Write(u"\\v1.0\\photo_20240517143000.jpg");
    EXPECT_EQ(MakeUniqueFileName(kPhoto), u"\\v1.0\\photo_20240517143001");
}

TEST_F(CommonFiles, TheDataFolderIsMadeOnce)
{
    const AppDataFolder first = GetAppDataFolder();
    EXPECT_EQ(first.status, APPDATA_CREATED);
    EXPECT_EQ(first.path, u"\\Application Data\\Quillarc");
    EXPECT_TRUE(Exists(first.path));
    EXPECT_EQ(GetAppDataFolder().status, APPDATA_EXISTED);
}

TEST_F(CommonFiles, TheCardHasAPathWhileItIsIn)
{
    EXPECT_EQ(GetStorageCardPath(), u"\\Storage Card");
    PullCard();
    EXPECT_EQ(GetStorageCardPath(), std::nullopt);
}

TEST_F(CommonFiles, AFolderIsNoFileAndAnExtensionHasNoCase)
{
    Write(u"\\a\\b.GIF");
    EXPECT_TRUE(FileExists(u"\\a\\b.GIF"));
    EXPECT_FALSE(FileExists(u"\\a"));
    EXPECT_TRUE(HasFileExtensionA("\\a\\b.GIF", "gif"));
    EXPECT_FALSE(HasFileExtensionA("gif", "gif"));
}

} // namespace
