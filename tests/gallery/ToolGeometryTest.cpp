// The arithmetic of the crop tool, the editor and the "Set as" view.
#include "platform/Shell.h"
#include "tests/support/DeviceTest.h"
#include "views/crop/CropLayout.h"
#include "views/crop/Selection.h"
#include "views/editor/EditLayout.h"
#include "views/editor/OutputSizes.h"
#include "views/setas/TodayLayout.h"

#include <gmock/gmock.h>

namespace {

constexpr int kBanner = 42;
constexpr SIZE kButton{55, 40};
constexpr SIZE kSlider{116, 12};
constexpr SIZE kIndicator{36, 30};

// What is left of the screen between the two shell bars, one at the top and one at the bottom.
SIZE ClientOf(const ScreenMetrics& screen)
{
    return {screen.size.cx, screen.size.cy - 2 * kShellBarHeight};
}

// The tool icons are wider in landscape, 52 instead of 40; the other measures are the same on all
// screens.
EditLayout EditorOn(const ScreenMetrics& screen)
{
    const SIZE icon{IsLandscape(screen.size) ? 52 : 40, 40};
    return LayOutEditor(screen, ClientOf(screen), {kBanner, 47, icon, kButton, kButton, kSlider});
}

// Compares each pair once, as j stays below i. Right and bottom edges lie outside a rectangle, so
// parts that touch, such as 0 to 10 and 10 to 20, do not overlap.
void ExpectTidy(SIZE client, const std::vector<RECT>& parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const RECT& a = parts[i];
        EXPECT_FALSE(a.IsEmpty()) << i;
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.cx && a.bottom <= client.cy) << i << " sticks out";
        for (std::size_t j = 0; j < i; ++j) {
            const RECT& b = parts[j];
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                << i << " overlaps " << j;
        }
    }
}

TEST(ToolLayouts, NothingOverlapsOrSticksOutOnAnyScreen)
{
    const ScreenMetrics screens[] = {{{240, 400}, 96, 96},  {{400, 240}, 96, 96}, {{240, 320}, 96, 96},
                                     {{320, 240}, 96, 96},  {{240, 240}, 96, 96}, {{480, 800}, 192, 192},
                                     {{800, 480}, 192, 192}};
    for (const ScreenMetrics& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.size.cx << "x" << screen.size.cy);
        const SIZE client = ClientOf(screen);
        const CropLayout crop = LayOutCrop(screen, client, kBanner, kIndicator);
        // The area is grown by one pixel on each side, so that a border drawn around it is kept
        // clear of the other parts too.
        ExpectTidy(client, {crop.m_rcBanner, crop.m_rcArea.Grown(1, 1), crop.m_rcIndicator});

        const TodayLayout today = LayOutToday(screen, client, kBanner, kButton, kSlider);
        ExpectTidy(client, {today.m_rcBanner, today.m_rcArea.Grown(1, 1), today.m_rcMinusButton, today.m_rcPlusButton,
                            today.m_rcBar});
        EXPECT_GE(today.m_rcArea.Height(), 80);

        const EditLayout editor = EditorOn(screen);
        ExpectTidy(client, {editor.m_aTools.begin(), editor.m_aTools.end()});
        // These panels take turns in the same place, so they are not compared with one another.
        // Each is checked together with the parts that stay: banner, tool strip and frame.
        for (std::vector<RECT> panel : {std::vector{editor.m_rcButtonA, editor.m_rcButtonB},
                                        {editor.m_rcButtonC, editor.m_rcButtonD, editor.m_rcSlider},
                                        {editor.m_rcModeList, editor.m_rcSizeList},
                                        {editor.m_rcEffectList}}) {
            panel.insert(panel.end(), {editor.m_rcBanner, editor.m_rcToolStrip, editor.m_rcFrame});
            ExpectTidy(client, panel);
        }
    }
}

TEST(ToolLayouts, TheEditorHasAShapeForEachKindOfScreen)
{
    // The small upright screen puts the frame at the left, the tall one centres it, (480 - 324) /
    // 2 = 78, and the wide one has it at the left again.
    EXPECT_EQ(EditorOn({{240, 320}, 96, 96}).m_rcFrame, (RECT{2, 44, 119, 219}));
    EXPECT_EQ(EditorOn({{480, 800}, 192, 192}).m_rcFrame, (RECT{78, 52, 402, 452}));
    const EditLayout wide = EditorOn({{800, 480}, 192, 192});
    EXPECT_EQ(wide.m_rcFrame, (RECT{4, 46, 328, 377}));
    EXPECT_EQ(wide.m_rcSizeList, (RECT{524, 329, 780, 373}));
    // A pixel of border on each side leaves 160 x 200. The height decides the scale, 200 / 320,
    // which makes the preview 150 x 200, centred at 11 + (160 - 150) / 2 = 16.
    EXPECT_EQ(PlacePreview({10, 10, 172, 212}, {240, 320}), (RECT{16, 11, 166, 211}));
    // At this scale the height would be 0.03 and is kept at one pixel.
    EXPECT_EQ(PlacePreview({10, 10, 172, 212}, {5000, 1}).Size(), (SIZE{160, 1}));
}

TEST(CropSelection, ArrowKeysMoveACornerBetweenTheEdgeAndASideOfTen)
{
    // A key moves the corner by ten pixels unless a limit comes first. In the third case the top
    // would go from 35 to 45 and leave a height of 5, so it stops at 40. In the last two the
    // picture is just 4 wide, less than the smallest side, so the selection keeps the full width
    // and does not move.
    const struct {
        RECT before;
        CropHandle corner;
        WPARAM key;
        SIZE picture;
        RECT after;
    } cases[] = {
        {{20, 5, 60, 50}, HANDLE_TOP_LEFT, VK_LEFT, {100, 80}, {10, 5, 60, 50}},
        {{20, 5, 60, 50}, HANDLE_TOP_LEFT, VK_UP, {100, 80}, {20, 0, 60, 50}},
        {{20, 35, 60, 50}, HANDLE_TOP_LEFT, VK_DOWN, {100, 80}, {20, 40, 60, 50}},
        {{20, 5, 45, 50}, HANDLE_BOTTOM_RIGHT, VK_LEFT, {100, 80}, {20, 5, 35, 50}},
        {{20, 5, 35, 50}, HANDLE_BOTTOM_RIGHT, VK_LEFT, {100, 80}, {20, 5, 30, 50}},
        {{20, 5, 60, 75}, HANDLE_BOTTOM_RIGHT, VK_DOWN, {100, 80}, {20, 5, 60, 80}},
        {{0, 0, 4, 80}, HANDLE_TOP_LEFT, VK_RIGHT, {4, 80}, {0, 0, 4, 80}},
        {{0, 0, 4, 80}, HANDLE_BOTTOM_RIGHT, VK_LEFT, {4, 80}, {0, 0, 4, 80}},
    };
    for (const auto& [before, corner, key, picture, after] : cases)
        EXPECT_EQ(NudgeCorner(before, corner, key, picture), after);
}

TEST(CropSelection, EachHandleMovesItsOwnEdges)
{
    constexpr RECT kSelection{20, 20, 60, 60};
    // In the order of the handles, clockwise from the top left. A corner moves two edges and the
    // middle of a side just one, so the top handle follows y to 24 and ignores x.
    const RECT pulled[] = {{23, 24, 60, 60}, {20, 24, 60, 60}, {20, 24, 63, 60}, {20, 20, 63, 60},
                           {20, 20, 63, 64}, {20, 20, 60, 64}, {23, 20, 60, 64}, {23, 20, 60, 60}};
    for (int i = 0; i < HANDLE_COUNT; ++i) {
        const auto handle = static_cast<CropHandle>(i);
        const auto [x, y] = HandlePoints(kSelection)[i];
        // A handle reaches 8 pixels from its point; 9 is a miss. Neighbouring handles of this
        // selection are 20 apart, so none of them can answer instead.
        EXPECT_EQ(HandleAt(kSelection, {x - 3, y + 8}), handle);
        EXPECT_EQ(HandleAt(kSelection, {x + 9, y}), std::nullopt);
        EXPECT_EQ(DragHandle(kSelection, handle, {x + 3, y + 4}), pulled[i]);
    }
}

TEST(CropSelection, StaysInsideThePictureAndKeepsAPixel)
{
    // The sides are put in order first, giving -5 to 120 and 30 to 90, and then cut to the
    // picture.
    EXPECT_EQ(Normalised({120, 90, -5, 30}, {100, 80}), (RECT{0, 30, 100, 80}));
    EXPECT_EQ(ScaleSelection({0, 10, 2, 20}, {2, 200}, {1, 30'000'000}), (RECT{0, 1'500'000, 1, 3'000'000}));
    // An empty selection on the right edge scales to x = 50 on both sides. It is widened to the
    // left, because there is no pixel beyond 50.
    EXPECT_EQ(ScaleSelection({100, 0, 100, 1}, {100, 80}, {50, 40}), (RECT{49, 0, 50, 1}));
    EXPECT_FALSE(IsLargeEnough({0, 0, 9, 50}, {100, 80}));
    // The smallest side is ten, or the whole side of a picture that has less, here 4.
    EXPECT_TRUE(IsLargeEnough({0, 0, 4, 10}, {4, 80}));
}

TEST(TodayFrame, CoversAsMuchAsTheScreenCanShow)
{
    constexpr SIZE kScreen{240, 400};
    // For 800 x 600 the height decides: the frame is 112 high and 112 * 240 / 400 = 67.2 wide,
    // rounded up to 68. At the far right it starts at 150 - 68 = 82, which is 82 * 800 / 150 = 437
    // in the image. A side shorter than the screen's is not enlarged, so for 1000 x 200 the frame
    // spans 240 image pixels, 36 in the preview.
    const struct {
        SIZE image, preview, frame;
        RECT atTheFarCorner;
    } cases[] = {
        {{100, 80}, {100, 80}, {100, 80}, {0, 0, 100, 80}},
        {{800, 600}, {150, 112}, {68, 112}, {437, 0, 800, 600}},
        {{600, 2000}, {62, 206}, {62, 104}, {0, 990, 600, 2000}},
        {{1000, 200}, {150, 30}, {36, 30}, {760, 0, 1000, 200}},
        {{200, 1000}, {42, 206}, {42, 82}, {0, 601, 200, 1000}},
        {{40000, 2}, {150, 2}, {1, 2}, {39733, 0, 39973, 2}},
    };
    for (const auto& [image, preview, size, corner] : cases) {
        const RECT frame = PlaceFrame(kScreen, image, preview);
        EXPECT_EQ(frame, RECT::Of(size));
        // The frame starts at the top left, so a pull further that way leaves it in place, and one
        // of 999 ends at the opposite corner.
        EXPECT_EQ(MoveFrame(frame, -9, -9, preview), frame);
        EXPECT_EQ(GetSelectionInImage(MoveFrame(frame, 999, 999, preview), kScreen, image, preview), corner);
    }
}

using OutputSizes = DeviceTest;

TEST_F(OutputSizes, KeepThePicturesShapeAndFitTheStore)
{
    constexpr int kMB = 1 << 20;
    // The picture's own size comes first, even if it repeats a later row or exceeds the room. The
    // other rows set the longer side, so an upright picture gets 480x640, and those too big for
    // the room drop out. No side falls below 1, as in 640x1 for 5000 x 3. A picture without a size
    // gets just its own row.
    const struct {
        ResizeMode mode;
        SIZE source;
        std::optional<std::int64_t> room;
        std::vector<std::u16string> texts;
        SIZE last;
    } cases[] = {
        {RESIZE_BY_PIXELS, {640, 480}, {}, {u"640x480", u"1280x960", u"640x480", u"320x240", u"176x132"}, {176, 132}},
        {RESIZE_BY_PIXELS, {1536, 2048}, 3 * kMB, {u"1536x2048", u"480x640", u"240x320", u"132x176"}, {132, 176}},
        {RESIZE_BY_PIXELS, {5000, 3}, {}, {u"5000x3", u"1280x1", u"640x1", u"320x1", u"176x1"}, {176, 1}},
        {RESIZE_BY_PERCENT, {2048, 1536}, 3 * kMB, {u"100%", u"50%", u"25%"}, {512, 384}},
        {RESIZE_BY_PERCENT, {3, 1}, {}, {u"100%", u"75%", u"50%", u"25%"}, {1, 1}},
        {RESIZE_BY_PIXELS, {0, 0}, {}, {u"0x0"}, {0, 0}},
    };
    for (const auto& [mode, source, room, texts, last] : cases) {
        const std::vector<SizeRow> rows = ListOutputSizes(mode, source, room);
        std::vector<std::u16string> listed;
        std::ranges::transform(rows, std::back_inserter(listed), &SizeRow::text);
        EXPECT_EQ(listed, texts);
        // Relies on the list never being empty, which the row for the picture's own size ensures
        // even at 0 x 0.
        EXPECT_EQ(rows.back().size, last);
    }
}

} // namespace
