/*
 * Does the arithmetic of the crop selection, without a window or state of its own. Rectangles are
 * in picture pixels, with the right and bottom edges lying just outside the selection. DragHandle
 * may return a crossed or outlying rectangle, which the caller has to pass through Normalised;
 * NudgeCorner and ScaleSelection apply limits themselves. A CropHandle value serves as the index
 * into both the handle points and the table of edges, so their order must agree.
 */
#include "views/crop/Selection.h"

#include "platform/Windows.h"

#include <algorithm>

namespace {

constexpr LONG kSmallestSide = 10;
constexpr LONG kKeyStep = 10;
constexpr LONG kHandleLead = 2;  // how far a handle begins before a left or top edge, or the middle
constexpr LONG kHandleTrail = 3; // and before a right or bottom edge, which lies outside
constexpr LONG kHandleReach = 3;

// The edge that a handle moves along each axis; none for a handle in the middle of a side.
struct Edges {
    LONG RECT::*x;
    LONG RECT::*y;
};
constexpr std::array<Edges, HANDLE_COUNT> kHandleEdges{{
    {&RECT::left, &RECT::top},
    {nullptr, &RECT::top},
    {&RECT::right, &RECT::top},
    {&RECT::right, nullptr},
    {&RECT::right, &RECT::bottom},
    {nullptr, &RECT::bottom},
    {&RECT::left, &RECT::bottom},
    {&RECT::left, nullptr},
}};

// The picture's full width and height are allowed, since a right or bottom edge may equal them.
POINT NearestPoint(POINT point, SIZE picture)
{
    return {std::clamp(point.x, 0, picture.cx), std::clamp(point.y, 0, picture.cy)};
}

void NudgeStart(LONG& start, LONG end, LONG step)
{
    // The lower limit is applied last. With an end of 30, a start of 15 moved by 10 stops at 20;
    // with an end of 6 it stays at 0 and not at -4.
    start = std::max(std::min(start + step, end - kSmallestSide), 0);
}

void NudgeEnd(LONG start, LONG& end, LONG step, LONG limit)
{
    // The picture's edge has the last word, even if that leaves less than the smallest side.
    end = std::min(std::max(end + step, start + kSmallestSide), limit);
}

// Needs `from` and `to` above zero, which ScaleSelection checks. The product is formed in 64 bits
// so that it can't overflow a LONG. At least one pixel remains: from 100 to 10, a span from 95 to
// 99 becomes 9 to 10.
void ScaleSpan(LONG& start, LONG& end, LONG from, LONG to)
{
    const auto scale = [&](std::int64_t value) { return static_cast<LONG>(value * to / from); };
    start = std::clamp(scale(start), 0, to - 1);
    end = std::clamp(scale(end), start + 1, to);
}

} // namespace

std::array<POINT, HANDLE_COUNT> HandlePoints(const RECT& selection)
{
    const LONG left = selection.left - kHandleLead;
    const LONG top = selection.top - kHandleLead;
    const LONG right = selection.right - kHandleTrail;
    const LONG bottom = selection.bottom - kHandleTrail;
    const LONG x = (selection.left + selection.right) / 2 - kHandleLead;
    const LONG y = (selection.top + selection.bottom) / 2 - kHandleLead;
    return {{{left, top}, {x, top}, {right, top}, {right, y}, {right, bottom}, {x, bottom}, {left, bottom}, {left, y}}};
}

std::optional<CropHandle> HandleAt(const RECT& selection, POINT pen)
{
    const auto points = HandlePoints(selection);
    // Where the handles of a small selection overlap, the first in the order wins, beginning with
    // the top left.
    for (int handle = 0; handle < HANDLE_COUNT; ++handle) {
        const RECT reach = RECT::At(points[handle], kHandleSize).Grown(kHandleReach, kHandleReach);
        if (pen.x >= reach.left && pen.x <= reach.right && pen.y >= reach.top && pen.y <= reach.bottom)
            return static_cast<CropHandle>(handle);
    }
    return std::nullopt;
}

RECT Normalised(const RECT& selection, SIZE picture)
{
    const POINT from = NearestPoint(selection.Origin(), picture);
    const POINT to = NearestPoint({selection.right, selection.bottom}, picture);
    // Sorting the corners lets a selection be drawn in any direction: from (80, 60) to (30, 20)
    // gives 30, 20, 80, 60.
    return {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
}

RECT DragHandle(const RECT& selection, CropHandle handle, POINT pen)
{
    const POINT point = HandlePoints(selection)[handle];
    const auto [x, y] = kHandleEdges[handle];
    RECT dragged = selection;
    if (x)
        dragged.*x += pen.x - point.x;
    if (y)
        dragged.*y += pen.y - point.y;
    return dragged;
}

RECT NudgeCorner(const RECT& selection, CropHandle corner, WPARAM key, SIZE picture)
{
    const LONG step = key == VK_LEFT || key == VK_UP ? -kKeyStep : kKeyStep;
    const bool topLeft = corner == HANDLE_TOP_LEFT;
    RECT moved = selection;
    if (key == VK_LEFT || key == VK_RIGHT)
        topLeft ? NudgeStart(moved.left, moved.right, step) : NudgeEnd(moved.left, moved.right, step, picture.cx);
    else if (key == VK_UP || key == VK_DOWN)
        topLeft ? NudgeStart(moved.top, moved.bottom, step) : NudgeEnd(moved.top, moved.bottom, step, picture.cy);
    // Keys other than the arrows get here with the rectangle untouched.
    return moved;
}

bool IsLargeEnough(const RECT& selection, SIZE picture)
{
    // In a picture only 6 pixels wide, a width of 6 is enough.
    return selection.Width() >= std::min(kSmallestSide, picture.cx) &&
           selection.Height() >= std::min(kSmallestSide, picture.cy);
}

RECT ScaleSelection(const RECT& selection, SIZE from, SIZE to)
{
    // Also prevents a division by zero in ScaleSpan.
    if (RECT::Of(from).IsEmpty() || RECT::Of(to).IsEmpty())
        return RECT::Of(to);
    RECT scaled = selection;
    ScaleSpan(scaled.left, scaled.right, from.cx, to.cx);
    ScaleSpan(scaled.top, scaled.bottom, from.cy, to.cy);
    return scaled;
}
