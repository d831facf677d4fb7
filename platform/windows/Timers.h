// The windows' timers.
#pragma once

#include "platform/Windows.h"
#include "platform/base/Waiting.h"

namespace platform {

// The message of the timer that is longest overdue, which starts its next round.
std::optional<MSG> TakeTimerMessage(HWND only);
Ticks NextTimerDeadline();
int RunningTimerCount();
void KillTimersOf(HWND hwnd);

} // namespace platform
