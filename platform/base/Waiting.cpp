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

    bool IsDue() const { return condition() || Now() >= deadline; }
};

struct Room {
    std::mutex lock;
    std::condition_variable changed;
    std::size_t workers = 0;
    std::list<Waiter> waitingWorkers;
};

// Never destroyed: a worker may still be on its way out when the process ends.
Room& TheRoom()
{
    static Room& room = *new Room;
    return room;
}

constexpr Ticks kRunning = -1;
constexpr Ticks kStoppedAt = 1'000'000;
std::atomic<Ticks> stoppedTime = kRunning;
thread_local bool isWorker = false;

} // namespace

Ticks Now()
{
    using namespace std::chrono;
    const Ticks stopped = stoppedTime;
    return stopped != kRunning ? stopped : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StopClock()
{
    Announce([] { stoppedTime = kStoppedAt; });
}

void ResumeClock()
{
    Announce([] { stoppedTime = kRunning; });
}

bool IsClockStopped()
{
    return stoppedTime != kRunning;
}

void AdvanceClock(Ticks milliseconds)
{
    Announce([=] { stoppedTime += milliseconds; });
}

void Announce(const std::function<void()>& change)
{
    const std::scoped_lock lock(TheRoom().lock);
    change();
    TheRoom().changed.notify_all();
}

bool WaitUntil(const std::function<bool()>& condition, Ticks deadline)
{
    Room& room = TheRoom();
    std::unique_lock lock(room.lock);
    const Waiter waiter{condition, deadline};
    if (isWorker) {
        room.waitingWorkers.push_back(waiter);
        room.changed.notify_all();
    }
    while (!waiter.IsDue()) {
        if (deadline == kNever || IsClockStopped())
            room.changed.wait(lock);
        else
            room.changed.wait_for(lock, std::chrono::milliseconds(deadline - Now()));
    }
    room.waitingWorkers.remove_if([&](const Waiter& other) { return &other.condition == &condition; });
    return condition();
}

void StartWorker(std::function<void()> work, std::function<void()> ended)
{
    Announce([] { ++TheRoom().workers; });
    std::thread([work = std::move(work), ended = std::move(ended)] {
        isWorker = true;
        work();
        Announce([&] {
            --TheRoom().workers;
            ended();
        });
    }).detach();
}

bool AreWorkersAtRest()
{
    const Room& room = TheRoom();
    return room.waitingWorkers.size() == room.workers && std::ranges::none_of(room.waitingWorkers, &Waiter::IsDue);
}

Ticks NextWorkerDeadline()
{
    const std::scoped_lock lock(TheRoom().lock);
    Ticks next = kNever;
    for (const Waiter& waiter : TheRoom().waitingWorkers)
        next = std::min(next, waiter.deadline);
    return next;
}

} // namespace platform
