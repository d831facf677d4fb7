// The clock, and the one place where threads wait for each other. So a test can stop the clock and know for certain
// when the program has come to rest.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <limits>

namespace platform {

using Ticks = std::int64_t; // milliseconds
constexpr Ticks kNever = std::numeric_limits<Ticks>::max();

Ticks Now();

// From now on, time passes by AdvanceClock alone.
void StopClock();
void ResumeClock();
bool IsClockStopped();
void AdvanceClock(Ticks milliseconds);

// What a waiting thread's condition reads is changed inside Announce only, which then asks each condition.
void Announce(const std::function<void()>& change);
// False when the deadline came first.
bool WaitUntil(const std::function<bool()>& condition, Ticks deadline = kNever);

// Runs `work` on a thread of its own, then announces `ended`.
void StartWorker(std::function<void()> work, std::function<void()> ended);
// For a condition of WaitUntil: whether every worker waits for something that has not come.
bool AreWorkersAtRest();
// When the first waiting worker will give up.
Ticks NextWorkerDeadline();

// What Sleep does on the calling thread, in place of just waiting.
void ReplaceSleep(void (*sleep)(DWORD milliseconds));

} // namespace platform
