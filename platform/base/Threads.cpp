/*
 * Provides handles, threads, events and sleep on top of WaitUntil, Announce and StartWorker. The
 * table of open handles has its own lock, which a HeldHandle keeps for as long as it lives. The
 * flags of events are instead changed within Announce and read in the condition of WaitUntil, so
 * setting one wakes those who wait for it. A thread is an event whose flag is set when its routine
 * has ended.
 */
#include "platform/Threads.h"

#include "platform/base/KernelObject.h"
#include "platform/base/Waiting.h"

#include <future>
#include <unordered_set>

#include <sys/resource.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr Ticks kPollInterval = 10;
constexpr int kBelowNormalNiceness = 5;

// Recursive, as IsSignalled and the destructors of objects run under it and may use handles
// themselves.
std::recursive_mutex g_handlesLock;
std::unordered_set<HANDLE> g_openHandles;
thread_local void (*t_replacedSleep)(DWORD) = nullptr;

struct Event : KernelObject {
    // Shared with whoever sets it or waits for it, who may outlive the handle.
    std::shared_ptr<bool> isSet = std::make_shared<bool>(false);
};

struct Thread : Event {
    DWORD id = 0;
};

// Shares the flag out under the lock, so that the wait itself needs neither the lock nor an open
// handle. Gives null for a closed handle or another kind of object.
std::shared_ptr<bool> FlagOf(HANDLE handle)
{
    const HeldHandle held(handle);
    const auto* event = held.As<Event>();
    return event ? event->isSet : nullptr;
}

DWORD Poll(HANDLE handle)
{
    const HeldHandle held(handle);
    auto* object = held.As<KernelObject>();
    if (!object)
        return WAIT_FAILED;
    return object->IsSignalled() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

void Pause(Ticks milliseconds)
{
    // The condition never holds, so only the deadline ends this, and a stopped clock stops the
    // pause too.
    WaitUntil([] { return false; }, Now() + milliseconds);
}

} // namespace

HANDLE platform::OpenHandle(std::unique_ptr<KernelObject> object)
{
    const std::scoped_lock lock(g_handlesLock);
    return *g_openHandles.insert(object.release()).first;
}

// The lock is the first member, so it is taken before the table is searched. The handle is only
// compared, not followed, so it may be a closed one.
HeldHandle::HeldHandle(HANDLE handle)
    : m_lock(g_handlesLock), m_object(g_openHandles.contains(handle) ? handle : nullptr)
{
}

int platform::OpenHandleCount()
{
    const std::scoped_lock lock(g_handlesLock);
    return static_cast<int>(g_openHandles.size());
}

void platform::ReplaceSleep(void (*sleep)(DWORD))
{
    t_replacedSleep = sleep;
}

bool CloseHandle(HANDLE handle)
{
    const std::scoped_lock lock(g_handlesLock);
    // The object is deleted at the end of this statement, still under the lock. A handle that is
    // not in the table gives false and nothing is deleted.
    return std::unique_ptr<KernelObject>(g_openHandles.erase(handle) ? handle : nullptr) != nullptr;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const Ticks deadline = milliseconds == INFINITE ? kNever : Now() + milliseconds;
    // Waiting does not clear the flag, so later waits for the same event or thread succeed at
    // once.
    if (const auto isSet = FlagOf(handle))
        return WaitUntil([&] { return *isSet; }, deadline) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    // Other objects are asked every 10 milliseconds, and just once when the time is 0. If the
    // handle is closed meanwhile, the next poll ends the wait with WAIT_FAILED.
    for (;; Pause(kPollInterval)) {
        const DWORD result = Poll(handle);
        if (result != WAIT_TIMEOUT || milliseconds == 0 || Now() >= deadline)
            return result;
    }
}

HANDLE CreateThread(THREAD_START_ROUTINE routine, void* parameter)
{
    auto thread = std::make_unique<Thread>();
    // Shared because std::function needs work that can be copied, which a promise cannot.
    const auto id = std::make_shared<std::promise<DWORD>>();
    StartWorker(
        [=] {
            id->set_value(GetCurrentThreadId());
            routine(parameter);
        },
        [isSet = thread->isSet] { *isSet = true; });
    // Waits until the new thread has told its id, which SetThreadPriority needs.
    thread->id = id->get_future().get();
    return OpenHandle(std::move(thread));
}

bool SetThreadPriority(HANDLE thread, int priority)
{
    const auto* running = dynamic_cast<Thread*>(thread);
    const int niceness = priority == THREAD_PRIORITY_BELOW_NORMAL ? kBelowNormalNiceness : 0;
    // A thread that has ended is refused, as the host may have given its id to another. On Linux
    // this call changes the one thread with that id.
    return running && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT &&
           setpriority(PRIO_PROCESS, running->id, niceness) == 0;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}

HANDLE CreateEvent()
{
    return OpenHandle(std::make_unique<Event>());
}

bool SetEvent(HANDLE event)
{
    const auto* flag = dynamic_cast<Event*>(event);
    if (flag)
        Announce([&] { *flag->isSet = true; });
    return flag != nullptr;
}

DWORD GetTickCount()
{
    // Wraps after 2^32 milliseconds, about 49.7 days, so compare two readings by their unsigned
    // difference.
    return static_cast<DWORD>(Now());
}

void Sleep(DWORD milliseconds)
{
    if (t_replacedSleep)
        t_replacedSleep(milliseconds);
    else
        Pause(milliseconds);
}
