/*
 * Works out pages, focus moves and scroll positions from plain numbers, without touching a window.
 * Operations are turned into a wanted row, which may lie outside the list, and PageAtRow brings it
 * back into range. That keeps the limits in one place, so the callers here add and subtract rows
 * freely.
 */
#include "shell/browser/Paging.h"

#include <algorithm>

namespace {

constexpr int kScrollUnitsPerRow = 10;

int FirstRow(const PagedList& list, Page page)
{
    // An empty page starts at -1 and counts as row 0.
    return std::max(page.first, 0) / list.cols;
}

} // namespace

Page PageAtRow(const PagedList& list, int row)
{
    if (list.count == 0)
        return {};
    // Ten items in 3 columns fill 4 rows. With 2 rows visible the last starting row is 2, so a
    // wish for row 4 gives items 6 to 9.
    const int first = std::clamp(row, 0, std::max(list.ItemRows() - list.rows, 0)) * list.cols;
    return {first, std::min(first + list.PageSize(), list.count) - 1};
}

Page TurnPage(const PagedList& list, Page page, BrowserPageOp op, int focus)
{
    const int row = FirstRow(list, page);
    const int focusRow = focus / list.cols;
    switch (op) {
    case PAGEOP_FIRST: return PageAtRow(list, 0);
    // ItemRows is one past the last row; the clamp makes it the last page.
    case PAGEOP_LAST: return PageAtRow(list, list.ItemRows());
    case PAGEOP_REMOVED:
    // The row is kept. If a removal has taken the last row away, the clamp moves the page up.
    case PAGEOP_ADDED: return PageAtRow(list, row);
    // Scrolls only as far as needed: with 3 rows visible from row 0, a focus in row 4 makes row 2
    // the first.
    case PAGEOP_FOCUS: return PageAtRow(list, std::clamp(row, focusRow - list.rows + 1, focusRow));
    case PAGEOP_PAGEDOWN: return PageAtRow(list, row + list.rows);
    case PAGEOP_PAGEUP: return PageAtRow(list, row - list.rows);
    case PAGEOP_ROWDOWN: return PageAtRow(list, row + 1);
    case PAGEOP_ROWUP: return PageAtRow(list, row - 1);
    }
    return page;
}

int MoveFocus(const PagedList& list, int focus, Direction direction)
{
    const int last = list.count - 1;
    const int rowStart = focus - focus % list.cols;
    // The last row may be short, so wrapping stops at the last item and not at an empty cell.
    const int rowEnd = std::min(rowStart + list.cols - 1, last);
    switch (direction) {
    case Direction::Left: return focus > rowStart ? focus - 1 : rowEnd;
    case Direction::Right: return focus < rowEnd ? focus + 1 : rowStart;
    case Direction::Up:
        if (focus == 0)
            return last;
        // In the top row only item 0 wraps to the end; the others stay where they are.
        return focus >= list.cols ? focus - list.cols : focus;
    case Direction::Down:
        if (focus == last)
            return 0;
        return focus + list.cols <= last ? focus + list.cols : focus;
    }
    return focus;
}

ScrollRange ScrollRangeOf(const PagedList& list, Page page)
{
    return {.max = list.ItemRows() > list.rows ? list.ItemRows() * kScrollUnitsPerRow : 0,
            .page = list.rows * kScrollUnitsPerRow,
            .position = ScrollRange::kMin + FirstRow(list, page) * kScrollUnitsPerRow};
}

// Row n sits at position 1 + 10n, so the division gives the row. Dragging up from 21 to 9 gives
// row 0; dragging down from 1 to 5 gives 0 + 1, row 1.
Page DragPage(const PagedList& list, Page page, int from, int to)
{
    if (from == to)
        return page;
    // However short a drag downwards is, it leaves the row.
    return PageAtRow(list, to / kScrollUnitsPerRow + (to > from ? 1 : 0));
}
