/*
 * Checks layout calculations for the item grid, the tab bar and the properties view without
 * opening a window. Typical sizes are compared with exact rectangles; extreme or varied ones only
 * with limits that must hold on any screen.
 */
#include "media/common/CommonUtils.h"
#include "platform/Shell.h"
#include "shell/TypeTabs.h"
#include "shell/browser/GridLayout.h"
#include "shell/properties/PropertiesLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(GridLayout, SpreadsItsCellsEvenlyBelowTheFolderBar)
{
    const Grid grid = LayoutGrid({0, 20, 222, 301}, {70, 68});
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.cols, 3);
    // Three cells of 70 leave 12 of the 222 pixels, hence four gaps of 3; the next cell starts at
    // 3 + 70 + 3 = 76.
    EXPECT_EQ(CellRect(grid, 0), (RECT{3, 22, 73, 90}));
    EXPECT_EQ(CellRect(grid, 1).Origin(), (POINT{76, 22}));
    EXPECT_EQ(CellRect(grid, 3).Origin(), (POINT{3, 92}));
}

TEST(GridLayout, HasOneToTwentyCellsOnAnyScreen)
{
    for (const int width : {-18, 40, 222, 500, 4000}) {
        for (const int height : {-30, 40, 281, 500, 4000}) {
            const Grid grid = LayoutGrid(RECT::Of({width, height}), {70, 68});
            EXPECT_GE(std::min(grid.rows, grid.cols), 1) << width << " x " << height;
            EXPECT_LE(grid.rows * grid.cols, kMaxCells) << width << " x " << height;
            // On a screen narrower than one cell, centring would push the cell past the left edge.
            EXPECT_GE(CellRect(grid, 0).left, 0) << width << " x " << height;
        }
    }
}

TEST(TabLayout, SpreadsTheTabsAlongTheBottom)
{
    const TabBarLayout layout = LayoutTabs({240, 348}, 47, {44, 40}, 96);
    // The bar takes the lowest 47 of the 348 pixels, so it starts at 301.
    EXPECT_EQ(layout.bar, (RECT{0, 301, 240, 348}));
    EXPECT_EQ(layout.tabs.front(), (RECT{3, 305, 47, 342}));
    EXPECT_EQ(layout.tabs.back(), (RECT{191, 305, 235, 342}));
}

TEST(PropertiesLayout, KeepsEveryRowWholeBetweenTheBarsAndClearOfThePicture)
{
    const std::pair<SIZE, int> screens[] = {{{240, 400}, 96}, {{400, 240}, 96},  {{240, 320}, 96}, {{320, 240}, 96},
                                            {{240, 240}, 96}, {{480, 800}, 192}, {{800, 480}, 192}};
    for (const auto& [screen, dpi] : screens) {
        SCOPED_TRACE(testing::Message() << screen.cx << " x " << screen.cy);
        const PropertiesLayout layout = LayoutProperties(screen, dpi);
        // The picture box measures 72 x 52 at 96 dpi and twice that at 192.
        const RECT box = RECT::At(layout.pictureBox, {ScaleForDpi(72, dpi), ScaleForDpi(52, dpi)});
        EXPECT_GE(layout.position.Width(), ScaleForDpi(154, dpi));
        EXPECT_LE(layout.position.right, screen.cx);
        EXPECT_LE(layout.position.bottom, screen.cy - 2 * kShellBarHeight);
        // The picture may stand above the labels or to their left, depending on the screen's
        // shape.
        EXPECT_TRUE(box.bottom < layout.labels[0].top || box.right < layout.labels[0].left);
    }
}

} // namespace
