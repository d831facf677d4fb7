/*
 * Checks the browser's paging arithmetic through plain functions, with no window involved. Each
 * call takes a list's size and shape, mostly with the page now shown, and returns a new page,
 * focus or scroll range. A page is given by its first and last index, both included, and starts at
 * a row's first item.
 */
#include "shell/browser/Paging.h"

#include <gtest/gtest.h>

// GoogleTest finds this through argument-dependent lookup, so it has to stay outside the unnamed
// namespace.
void PrintTo(const Page& page, std::ostream* out)
{
    *out << page.first << ".." << page.last;
}

namespace {

PagedList Items(int count)
{
    return {.count = count, .rows = 4, .cols = 3};
}

TEST(Paging, TurnsByRowsAndPagesAndStopsAtTheEnds)
{
    // Thirteen items fill five rows, so the last page starts at row 1: a page down from 0 stops at
    // 3, not 12. An empty list gives -1 and -2, a span of no items.
    const struct {
        int count;
        Page before;
        BrowserPageOp op;
        Page after;
    } cases[] = {
        {0, {0, 11}, PAGEOP_FIRST, {-1, -2}},     {5, {-1, -2}, PAGEOP_FIRST, {0, 4}},
        {13, {0, 11}, PAGEOP_LAST, {3, 12}},      {12, {0, 11}, PAGEOP_LAST, {0, 11}},
        {13, {0, 11}, PAGEOP_PAGEDOWN, {3, 12}},  {40, {3, 14}, PAGEOP_PAGEDOWN, {15, 26}},
        {40, {15, 26}, PAGEOP_PAGEUP, {3, 14}},   {40, {6, 17}, PAGEOP_PAGEUP, {0, 11}},
        {40, {0, 11}, PAGEOP_ROWDOWN, {3, 14}},   {13, {3, 12}, PAGEOP_ROWDOWN, {3, 12}},
        {13, {3, 12}, PAGEOP_ROWUP, {0, 11}},     {13, {0, 11}, PAGEOP_ROWUP, {0, 11}},
        {0, {-1, -2}, PAGEOP_PAGEDOWN, {-1, -2}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TurnPage(Items(each.count), each.before, each.op, 0), each.after) << "operation " << each.op;
}

TEST(Paging, StaysInPlaceAsItemsComeAndGoUntilItsLastRowIsEmpty)
{
    EXPECT_EQ(TurnPage(Items(1), {}, PAGEOP_ADDED, 0), (Page{0, 0}));
    EXPECT_EQ(TurnPage(Items(14), {3, 12}, PAGEOP_ADDED, 0), (Page{3, 13}));
    EXPECT_EQ(TurnPage(Items(13), {0, 11}, PAGEOP_ADDED, 0), (Page{0, 11}));
    EXPECT_EQ(TurnPage(Items(13), {3, 13}, PAGEOP_REMOVED, 0), (Page{3, 12}));
    // Item 12 was alone in its row; with that row gone, the page moves up by one.
    EXPECT_EQ(TurnPage(Items(12), {3, 12}, PAGEOP_REMOVED, 0), (Page{0, 11}));
    EXPECT_EQ(TurnPage(Items(0), {0, 0}, PAGEOP_REMOVED, -1), Page{});
    EXPECT_EQ(TurnPage({.count = 6, .rows = 1, .cols = 3}, {6, 6}, PAGEOP_REMOVED, 5), (Page{3, 5}));
}

TEST(Paging, MovesNoFurtherThanItTakesToShowTheFocus)
{
    EXPECT_EQ(TurnPage(Items(40), {9, 20}, PAGEOP_FOCUS, 20), (Page{9, 20}));
    // Item 28 lies in row 9, which becomes the lowest of four rows, so the page starts at row 6,
    // index 18.
    EXPECT_EQ(TurnPage(Items(40), {9, 20}, PAGEOP_FOCUS, 28), (Page{18, 29}));
    EXPECT_EQ(TurnPage(Items(40), {9, 20}, PAGEOP_FOCUS, 4), (Page{3, 14}));
    EXPECT_EQ(TurnPage(Items(40), {9, 20}, PAGEOP_FOCUS, 39), (Page{30, 39}));
}

TEST(Paging, KeysWrapWithinARowAndBetweenTheEndsOfTheList)
{
    // 0 1 2
    // 3 4 5
    // 6 7
    const std::pair<Direction, std::array<int, 8>> moves[] = {
        {Direction::Left, {2, 0, 1, 5, 3, 4, 7, 6}},
        {Direction::Right, {1, 2, 0, 4, 5, 3, 7, 6}},
        {Direction::Up, {7, 1, 2, 0, 1, 2, 3, 4}},
        {Direction::Down, {3, 4, 5, 6, 7, 5, 6, 0}},
    };
    for (const auto& [direction, targets] : moves) {
        for (int focus = 0; focus < 8; ++focus)
            EXPECT_EQ(MoveFocus(Items(8), focus, direction), targets[focus]) << "from " << focus;
        EXPECT_EQ(MoveFocus(Items(1), 0, direction), 0);
    }
}

TEST(Paging, TheScrollBarHasARangeOnlyWhenThereIsMoreThanAPage)
{
    EXPECT_EQ(ScrollRangeOf(Items(0), {}), (ScrollRange{0, 40, 1}));
    EXPECT_EQ(ScrollRangeOf(Items(12), {0, 11}), (ScrollRange{0, 40, 1}));
    EXPECT_EQ(ScrollRangeOf(Items(13), {3, 12}), (ScrollRange{50, 40, 11}));
}

TEST(Paging, ADraggedThumbLandsOnARowInTheDirectionOfTheDrag)
{
    // A row is ten units and row 0 sits at 1. Position 11 therefore gives row 2 when dragged down
    // but row 1 when dragged up.
    EXPECT_EQ(DragPage(Items(40), {0, 11}, 1, 11), (Page{6, 17}));
    EXPECT_EQ(DragPage(Items(40), {6, 17}, 21, 11), (Page{3, 14}));
    EXPECT_EQ(DragPage(Items(40), {6, 17}, 21, 21), (Page{6, 17}));

    const PagedList crowd = Items(100'000);
    const ScrollRange range = ScrollRangeOf(crowd, {0, 11});
    EXPECT_EQ(DragPage(crowd, {0, 11}, range.position, range.max - range.page + 1), (Page{99'990, 99'999}));
}

} // namespace
