// The pen and the keys: queued as they happen, and given to a window when their turn has come.
#pragma once

#include "platform/Windows.h"

class QKeyEvent;

namespace platform {

// Points are on the screen. `hold` makes the touch a tap and hold from the start.
void PutPenDown(POINT point, bool hold);
void MovePen(POINT point);
void LiftPen(POINT point);
// Something has come between the pen and its window, which hears no more of this touch.
void CancelTouch();
// The next tap starts afresh, however soon it comes.
void ForgetLastTap();

// A key that the phone lacks. Only Qt's controls get it.
constexpr WPARAM kOtherKey = 0;
void PressKey(WPARAM key, const QKeyEvent& event);
void ReleaseKey(WPARAM key);
// The host's event behind the WM_KEYDOWN in hand.
QKeyEvent* CurrentKeyEvent();

} // namespace platform
