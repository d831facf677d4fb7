// Which items of a list a grid shows, and how keys and the scroll bar move through it.
#pragma once

enum BrowserPageOp {
    PAGEOP_FIRST,
    PAGEOP_LAST,
    PAGEOP_REMOVED,
    PAGEOP_ADDED,
    PAGEOP_FOCUS,
    PAGEOP_PAGEDOWN,
    PAGEOP_PAGEUP,
    PAGEOP_ROWDOWN,
    PAGEOP_ROWUP,
};

// A list of `count` items, seen through a grid.
struct PagedList {
    int count = 0;
    int rows = 1;
    int cols = 1;

    int PageSize() const { return rows * cols; }
    int ItemRows() const { return (count + cols - 1) / cols; }
};

// The indexes of the first and the last item on a page. A page starts with a whole row, and unless it starts
// with item 0 it reaches into its last row.
struct Page {
    int first = -1;
    int last = -2;

    int Size() const { return last - first + 1; }
    bool operator==(const Page&) const = default;
};

// The page that starts with this row, or the nearest one that does.
Page PageAtRow(const PagedList& list, int row);

// The page after an operation. `list` has already gained or lost its item; `focus` is the focused item's index.
Page TurnPage(const PagedList& list, Page page, BrowserPageOp op, int focus);

enum class Direction { Left, Right, Up, Down };

// Where a direction key takes the focus. Rows wrap, and so do the two ends of the list.
int MoveFocus(const PagedList& list, int focus, Direction direction);

// The scroll bar counts from 1, ten units to a row.
struct ScrollRange {
    static constexpr int kMin = 1;
    int max = 0; // 0 when everything fits on one page
    int page = 0;
    int position = kMin;
    bool operator==(const ScrollRange&) const = default;
};

ScrollRange ScrollRangeOf(const PagedList& list, Page page);

// The page after the thumb was dragged from one scroll position to another.
Page DragPage(const PagedList& list, Page page, int from, int to);
