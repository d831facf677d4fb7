// How many cells fit into the browser's window, and where they stand.
#pragma once

#include "platform/Types.h"

constexpr int kMaxCells = 20;

struct Grid {
    int rows = 1;
    int cols = 1;
    SIZE cell;
    SIZE gap;    // between the cells, and before the first
    int top = 0; // where the folder bar ends
};

// At least one cell and at most kMaxCells, spread over `area`.
Grid LayoutGrid(const RECT& area, SIZE cell);

// Cells are numbered row by row.
RECT CellRect(const Grid& grid, int cell);
