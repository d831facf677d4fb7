// The arithmetic of the crop selection: a rectangle in the pixels of the picture as it is shown.
#pragma once

#include "platform/Types.h"

#include <array>
#include <optional>

// Clockwise from the top-left corner.
enum CropHandle {
    HANDLE_TOP_LEFT,
    HANDLE_TOP,
    HANDLE_TOP_RIGHT,
    HANDLE_RIGHT,
    HANDLE_BOTTOM_RIGHT,
    HANDLE_BOTTOM,
    HANDLE_BOTTOM_LEFT,
    HANDLE_LEFT,
    HANDLE_COUNT
};

constexpr SIZE kHandleSize{5, 5};

// The top-left corner of each handle.
std::array<POINT, HANDLE_COUNT> HandlePoints(const RECT& selection);

// The first handle within reach of the pen.
std::optional<CropHandle> HandleAt(const RECT& selection, POINT pen);

// The selection with its edges in order and inside the picture.
RECT Normalised(const RECT& selection, SIZE picture);

// The selection once the pen has pulled the handle to itself. The result may be inside out.
RECT DragHandle(const RECT& selection, CropHandle handle, POINT pen);

// The selection once an arrow key has moved its top-left or bottom-right corner.
RECT NudgeCorner(const RECT& selection, CropHandle corner, WPARAM key, SIZE picture);

// A side must be ten pixels long, or span the picture.
bool IsLargeEnough(const RECT& selection, SIZE picture);

// The same part of the picture at another size: inside it, and at least one pixel.
RECT ScaleSelection(const RECT& selection, SIZE from, SIZE to);
