/*
 * Keeps the running timers in an unsorted list and turns a due one into a WM_TIMER message when
 * asked. NextTimerDeadline gives the earliest time at which a message can be due, or kNever.
 */
#include "platform/windows/Timers.h"

#include <algorithm>

using namespace platform;

namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    Ticks interval;
    Ticks due;
};

std::vector<Timer> timers;

} // namespace

std::optional<MSG> platform::TakeTimerMessage(HWND only)
{
    const Ticks now = Now();
    Timer* first = nullptr;
    for (Timer& timer : timers) {
        if ((!only || timer.hwnd == only) && timer.due <= now && (!first || timer.due < first->due))
            first = &timer;
    }
    if (!first)
        return std::nullopt;
    // Counted from now, so missed rounds are dropped: an interval of 100 due at 1000 but taken at
    // 1350 is next due at 1450.
    first->due = now + first->interval;
    return MSG{first->hwnd, WM_TIMER, first->id};
}

Ticks platform::NextTimerDeadline()
{
    return timers.empty() ? kNever : std::ranges::min(timers, {}, &Timer::due).due;
}

int platform::RunningTimerCount()
{
    return static_cast<int>(timers.size());
}

void platform::KillTimersOf(HWND hwnd)
{
    std::erase_if(timers, [=](const Timer& timer) { return timer.hwnd == hwnd; });
}

bool SetTimer(HWND hwnd, UINT id, UINT milliseconds)
{
    if (!IsWindow(hwnd))
        return false;
    // Setting a running timer again replaces it instead of adding a second one.
    KillTimer(hwnd, id);
    const Ticks interval = std::max<Ticks>(milliseconds, 1);
    timers.push_back({hwnd, id, interval, Now() + interval});
    return true;
}

bool KillTimer(HWND hwnd, UINT id)
{
    return std::erase_if(timers, [=](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; }) != 0;
}
