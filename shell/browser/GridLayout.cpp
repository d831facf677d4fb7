/*
 * Fits as many whole cells as it can into an area, then turns the space left over into gaps from
 * which each cell's rectangle follows.
 */
#include "shell/browser/GridLayout.h"

#include <algorithm>

Grid LayoutGrid(const RECT& area, SIZE cell)
{
    int rows = std::max(area.Height() / cell.cy, 1);
    int cols = std::max(area.Width() / cell.cx, 1);
    // The larger side shrinks, and on a tie the columns do: 5 by 5 is 25, over 20, and becomes 5
    // rows by 4 columns.
    while (rows * cols > kMaxCells)
        --(rows > cols ? rows : cols);

    // Three columns of 70 in a width of 222 leave 12, shared by four gaps of 3. An area smaller
    // than one cell leaves 0, not a negative gap.
    const SIZE spare{std::max(area.Width() - cols * cell.cx, 0), std::max(area.Height() - rows * cell.cy, 0)};
    return {rows, cols, cell, {spare.cx / (cols + 1), spare.cy / (rows + 1) + 1}, area.top};
}

RECT CellRect(const Grid& grid, int cell)
{
    const int row = cell / grid.cols;
    const int col = cell % grid.cols;
    return RECT::At(
        {grid.gap.cx + col * (grid.cell.cx + grid.gap.cx), grid.top + grid.gap.cy + row * (grid.cell.cy + grid.gap.cy)},
        grid.cell);
}
