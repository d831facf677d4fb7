// The pen and the keys: queued as they happen, and given to a window when their turn has come.
#pragma once

#include "platform/Windows.h"

class QKeyEvent;

namespace platform {

// What a touch is from the start: a plain one, the second of a double tap, or a tap and hold.
enum class TouchKind { Plain, Second, Held };

// Points are on the screen.
void PutPenDown(POINT point, TouchKind kind);
void MovePen(POINT point);
void LiftPen(POINT point);
// Something has come between the pen and its window, which hears no more of this touch.
void CancelTouch();
// Whether two points lie no further apart than this on either axis.
bool IsWithin(POINT a, POINT b, int distance);

// A key that the phone lacks. Only Qt's controls get it.
constexpr WPARAM kOtherKey = 0;
void PressKey(WPARAM key, const QKeyEvent& event);
void ReleaseKey(WPARAM key);
// The host's event behind the WM_KEYDOWN in hand.
QKeyEvent* CurrentKeyEvent();

} // namespace platform
