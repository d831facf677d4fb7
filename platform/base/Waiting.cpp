/*
 * Lets threads wait for conditions against a clock that can be stopped and moved by hand. Waiters
 * share one room: Announce makes a change under its lock and wakes those who are due, and
 * WaitUntil tests its condition under the same lock, so no change slips in between the test and
 * the sleep. The lock is not recursive, so conditions and changes must not call Announce,
 * WaitUntil or NextWorkerDeadline.
 */
#include "platform/base/Waiting.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct Waiter {
    const std::function<bool()>& condition;
    Ticks deadline;
    bool isWorker;
    std::condition_variable woken;

    // Also run by other threads when they announce something, so a condition must not depend on
    // the thread it runs in.
    bool IsDue() const { return condition() || Now() >= deadline; }
};

struct Room {
    std::mutex lock;
    int workers = 0;
    std::vector<Waiter*> waiters;

    void WakeThoseDue()
    {
        for (Waiter* waiter : waiters) {
            if (waiter->IsDue())
                waiter->woken.notify_one();
        }
    }
};

// Never destroyed: a worker may still be on its way out when the process ends.
Room& TheRoom()
{
    static Room& room = *new Room;
    return room;
}

constexpr Ticks kRunning = -1;
constexpr Ticks kStoppedAt = 1'000'000;
std::atomic<Ticks> g_stoppedTime = kRunning;
thread_local bool t_isWorker = false;

} // namespace

Ticks Now()
{
    using namespace std::chrono;
    // Read once, so that a clock resumed between the test and the use cannot give kRunning as the
    // time.
    const Ticks stopped = g_stoppedTime;
    return stopped != kRunning ? stopped : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StopClock()
{
    Announce([] { g_stoppedTime = kStoppedAt; });
}

void ResumeClock()
{
    Announce([] {
        // Wakes everyone, due or not: those who went to sleep under the stopped clock did so
        // without a time limit and now need one.
        g_stoppedTime = kRunning;
        for (Waiter* waiter : TheRoom().waiters)
            waiter->woken.notify_one();
    });
}

bool IsClockStopped()
{
    return g_stoppedTime != kRunning;
}

void AdvanceClock(Ticks milliseconds)
{
    // Only for a stopped clock. Adding 5 to kRunning would give 4, and the clock would stand
    // there.
    Announce([=] { g_stoppedTime += milliseconds; });
}

void Announce(const std::function<void()>& change)
{
    const std::scoped_lock lock(TheRoom().lock);
    change();
    TheRoom().WakeThoseDue();
}

bool WaitUntil(const std::function<bool()>& condition, Ticks deadline)
{
    Room& room = TheRoom();
    std::unique_lock lock(room.lock);
    Waiter waiter{condition, deadline, t_isWorker};
    room.waiters.push_back(&waiter);
    if (t_isWorker)
        room.WakeThoseDue(); // this may be the rest that one of them waits for
    while (!waiter.IsDue()) {
        // Under a stopped clock real time brings no deadline nearer, so only an announcement can
        // end the sleep.
        if (deadline == kNever || IsClockStopped())
            waiter.woken.wait(lock);
        else
            waiter.woken.wait_for(lock, std::chrono::milliseconds(deadline - Now()));
    }
    // The waiter lives on this stack, so the room must forget it before the return.
    std::erase(room.waiters, &waiter);
    // The condition decides even when the deadline has passed too.
    return condition();
}

void StartWorker(std::function<void()> work, std::function<void()> ended)
{
    // Counted before the thread exists, so that the workers cannot seem at rest while one is
    // starting.
    Announce([] { ++TheRoom().workers; });
    std::thread([work = std::move(work), ended = std::move(ended)] {
        t_isWorker = true;
        work();
        // The count and the end change in one step, so whoever sees the work ended also sees the
        // worker gone.
        Announce([&] {
            --TheRoom().workers;
            ended();
        });
    }).detach();
}

bool AreWorkersAtRest()
{
    // Takes no lock, so it belongs in a condition or a change. Testing isWorker first keeps a
    // waiter that is no worker, and whose condition is this function, from calling it without end.
    const auto rests = [](const Waiter* waiter) { return waiter->isWorker && !waiter->IsDue(); };
    return std::ranges::count_if(TheRoom().waiters, rests) == TheRoom().workers;
}

Ticks NextWorkerDeadline()
{
    const std::scoped_lock lock(TheRoom().lock);
    Ticks next = kNever;
    for (const Waiter* waiter : TheRoom().waiters)
        next = std::min(next, waiter->isWorker ? waiter->deadline : kNever);
    return next;
}

} // namespace platform
