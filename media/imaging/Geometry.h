// The arithmetic of fitting and turning pictures. No fitted side becomes 0.
#pragma once

#include "platform/Types.h"

constexpr int kQuarterTurn = 90;
constexpr int kHalfTurn = 180;
constexpr int kThreeQuarterTurn = 270;
constexpr int kFullTurn = 360;

constexpr bool IsQuarterTurn(int angle)
{
    return angle / kQuarterTurn % 2 != 0;
}

// The size after a turn by the angle.
constexpr SIZE TurnedSize(SIZE size, int angle)
{
    return IsQuarterTurn(angle) ? SIZE{size.cy, size.cx} : size;
}

SIZE AtLeastOnePixel(SIZE size);

// Keeps the shape and never enlarges.
SIZE ShrinkSizeToBox(SIZE box, SIZE size);
