// The ways in which the slide show brings the next picture onto the screen.
#pragma once

#include "platform/Types.h"

// Effect 0 is a plain copy, and this one picks among those between.
constexpr UINT kRandomEffect = 25;
constexpr UINT kEffectCount = kRandomEffect + 1;

// The string that names an effect below kEffectCount.
UINT GetEffectNameId(UINT effect);

// Brings `source` onto `target`, both of this size, and returns when it is all there. It gives up as soon as the
// watched window is no longer in front.
void DrawTransition(HDC target, SIZE size, HDC source, UINT effect, HWND watched);

// From `min` to just below `max`; all bits set when there is no such number.
UINT GenerateRandomNumber(UINT min, UINT max);
