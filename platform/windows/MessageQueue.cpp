/*
 * Runs the program's message loop on top of Qt's event loop. Posted messages, tasks and input are
 * queued under Announce, and TakeStep takes one piece of work at a time, making paint and timer
 * messages when the queues have nothing to give. GetMessage, PeekMessage and RunUntil all draw on
 * it; the two that wait do so inside Qt, and only when a step found nothing. SendMessage skips the
 * queue on the UI thread and travels as a task from any other.
 */
#include "platform/windows/MessageQueue.h"

#include "platform/windows/Painting.h"
#include "platform/windows/Timers.h"
#include "platform/windows/Window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>

#include <deque>

using namespace platform;

namespace {

// Holds either a task or a route, never both. TakeStep tells them apart by whether the route is
// set.
struct Entry {
    std::function<void()> task;
    std::function<std::optional<MSG>()> route;
};

// Shared with other threads through Announce.
std::deque<MSG> posted;
std::deque<Entry> entries;
// True from when WaitForWork finds both queues empty until something is queued again.
bool atRest = false;
QAbstractEventDispatcher* dispatcher = nullptr;

thread_local bool isUiThread = false;
// Set by PostQuitMessage and used up by GetMessage. Until then it also cancels modal loops.
std::optional<int> exitCode;
bool closeRequested = false;
int modalLoops = 0;
std::vector<MSG> afterModalLoop; // posted once none is in progress
std::function<void()> sleepObserver;

// The wake-up comes after the item is in the queue. Qt remembers a wake-up that arrives just
// before the UI thread starts to wait, so none is lost.
void Enqueue(const std::function<void()>& add)
{
    Announce([&] {
        add();
        atRest = false;
        if (dispatcher)
            dispatcher->wakeUp();
    });
}

// Takes out the first wanted item and leaves the order of the others. The item is moved out, so
// that the caller can run it outside Announce.
template <typename Item>
std::optional<Item> TakeFirst(std::deque<Item>& queue, const auto& isWanted)
{
    std::optional<Item> item;
    Announce([&] {
        if (const auto found = std::ranges::find_if(queue, isWanted); found != queue.end()) {
            item = std::move(*found);
            queue.erase(found);
        }
    });
    return item;
}

std::optional<MSG> TakePosted(HWND only)
{
    return TakeFirst(posted, [=](const MSG& message) { return !only || message.hwnd == only; });
}

// One piece of work. It gives no message when it was a task, or input that went nowhere.
struct Step {
    bool found = false;
    std::optional<MSG> message;
};

// Posted messages come first, then input and tasks, then painting, then timers. Asking for one window's messages
// leaves input and tasks alone, since it is not known yet whose they are.
Step TakeStep(HWND only = nullptr)
{
    if (const std::optional<MSG> message = TakePosted(only))
        return {true, message};
    if (const std::optional<Entry> entry = TakeFirst(entries, [=](const Entry&) { return !only; })) {
        // Input is routed now rather than on arrival, when earlier work may have changed the
        // windows. A route without a message still counts as found, so the caller looks again
        // before it sleeps.
        if (entry->route)
            return {true, entry->route()};
        entry->task();
        return {true, std::nullopt};
    }
    std::optional<MSG> message = NextPaintMessage(only);
    if (!message)
        message = TakeTimerMessage(only);
    return {message.has_value(), message};
}

void WaitForQt(Ticks deadline)
{
    // Waiting for Qt has no time limit of its own, so the alarm is there to end it. A deadline
    // already past gives 0. A stopped clock gets no alarm, as no wait would bring the deadline
    // nearer.
    QTimer alarm;
    if (deadline != kNever && !IsClockStopped()) {
        alarm.setTimerType(Qt::PreciseTimer);
        alarm.start(static_cast<int>(std::clamp<Ticks>(deadline - Now(), 0, std::numeric_limits<int>::max())));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WaitForWork(Ticks deadline)
{
    bool idle = false;
    // The check and the flag share one Announce, so no thread can queue work between them and
    // still see the UI at rest.
    Announce([&] { idle = atRest = posted.empty() && entries.empty(); });
    if (idle)
        WaitForQt(std::min(deadline, NextTimerDeadline()));
}

// Qt goes on drawing and collecting input, but nothing is dispatched until the sleep is over. With
// a stopped clock the time is added at once, and the loop has nothing left to wait for.
void SleepOnUiThread(DWORD milliseconds)
{
    const Ticks deadline = Now() + milliseconds;
    if (IsClockStopped())
        AdvanceClock(milliseconds);
    Present();
    while (Now() < deadline)
        WaitForQt(deadline);
    if (sleepObserver)
        sleepObserver();
}

LRESULT SendAcrossThreads(const MSG& message)
{
    struct Call {
        bool begun = false;
        bool abandoned = false;
        std::optional<LRESULT> result;
    };
    // Shared by both sides, since the sender may give up and return before the task runs.
    const auto call = std::make_shared<Call>();
    PostTask([=] {
        Announce([&] { call->begun = !call->abandoned; });
        const LRESULT result = call->begun ? DispatchMessage(message) : 0;
        Announce([&] { call->result = result; });
    });
    LRESULT result = 0;
    WaitUntil([&] {
        // Only a call that has not begun can be abandoned, and an abandoned one never begins. If
        // the window goes first, the sender gets 0; once the call has begun, the sender waits for
        // its result.
        call->abandoned = !call->begun && !IsWindow(message.hwnd);
        result = call->result.value_or(0);
        return call->result || call->abandoned;
    });
    return result;
}

// Leaving a modal loop does not post these by itself, so the loops call this on every turn.
void PostWhatWaitedForTheModalLoop()
{
    if (afterModalLoop.empty() || IsInModalLoop())
        return;
    for (const MSG& message : std::exchange(afterModalLoop, {}))
        PostMessage(message.hwnd, message.message);
}

} // namespace

void platform::AttachUiThread()
{
    isUiThread = true;
}

void platform::AttachQtEvents()
{
    ReplaceSleep(SleepOnUiThread);
    Announce([] { dispatcher = QAbstractEventDispatcher::instance(); });
    // Enqueue must not wake a dispatcher that Qt has already destroyed.
    QObject::connect(dispatcher, &QObject::destroyed, [] { Announce([] { dispatcher = nullptr; }); });
}

bool platform::IsUiThread()
{
    return isUiThread;
}

void platform::PostTask(std::function<void()> task)
{
    Enqueue([&] { entries.push_back({.task = std::move(task)}); });
}

void platform::PostInput(std::function<std::optional<MSG>()> route)
{
    Enqueue([&] { entries.push_back({.route = std::move(route)}); });
}

void platform::RunUntil(const std::function<bool()>& isDone, Ticks deadline)
{
    for (Present(); !isDone() && Now() < deadline; Present()) {
        PostWhatWaitedForTheModalLoop();
        // A step that was found but has no message was a task or lost input. The loop then goes
        // round again without waiting.
        const Step step = TakeStep();
        if (step.message)
            DispatchMessage(*step.message);
        else if (!step.found)
            WaitForWork(deadline);
    }
}

void platform::RunPending()
{
    Present();
    // Timers come last in TakeStep, so a WM_TIMER shows that nothing else is waiting. Going on
    // could keep a fast timer running here for ever.
    for (MSG message; PeekMessage(message) && message.message != WM_TIMER;)
        DispatchMessage(message);
    Present();
}

void platform::Present()
{
    if (isUiThread && qApp)
        QCoreApplication::processEvents();
}

ModalLoop::ModalLoop()
{
    ++modalLoops;
}

ModalLoop::~ModalLoop()
{
    --modalLoops;
}

bool ModalLoop::IsCancelled()
{
    return closeRequested || exitCode;
}

void ModalLoop::Run(const std::function<bool()>& isDone, Ticks deadline)
{
    const ModalLoop loop;
    RunUntil([&] { return IsCancelled() || isDone(); }, deadline);
}

void platform::RequestClose()
{
    // As a task the request stands in line behind earlier input, and the flag is set on the UI
    // thread.
    PostTask([] { closeRequested = true; });
}

void platform::ClearMessages()
{
    Announce([] { posted.clear(); });
    afterModalLoop.clear();
    exitCode.reset();
    closeRequested = false;
}

bool platform::IsUiAtRest()
{
    return atRest;
}

void platform::ObserveSleep(std::function<void()> observer)
{
    sleepObserver = std::move(observer);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd))
        return 0;
    if (!isUiThread)
        return SendAcrossThreads({hwnd, message, wParam, lParam});
    const WindowPtr window = Lookup(hwnd);
    // BeginPaint counts up paints. An unchanged count after WM_PAINT shows that the procedure
    // never began to paint.
    const unsigned paints = window->paints;
    const LRESULT result = window->procedure(hwnd, message, wParam, lParam);
    if (message == WM_PAINT && window->paints == paints)
        window->invalid = {}; // or a window that declines to paint would be asked for ever
    return result;
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A broadcast becomes one posted message for each top-level window.
    if (hwnd == HWND_BROADCAST) {
        for (const WindowPtr& window : AllWindows()) {
            if (!window->IsChild())
                PostMessage(window->handle, message, wParam, lParam);
        }
        return true;
    }
    if (!IsWindow(hwnd))
        return false;
    Enqueue([&] { posted.push_back({hwnd, message, wParam, lParam}); });
    return true;
}

// Only notes the code. The next GetMessage returns WM_QUIT ahead of anything still posted.
void PostQuitMessage(int code)
{
    exitCode = code;
}

bool GetMessage(MSG& message)
{
    for (Present(); !exitCode; Present()) {
        PostWhatWaitedForTheModalLoop();
        if (closeRequested) {
            // What was posted is finished first: the end of a save is.
            const std::optional<MSG> last = TakePosted(nullptr);
            // The flag stays up while posted messages remain. With two of them, two calls return
            // those and the third returns WM_CLOSE and lowers the flag.
            closeRequested = last.has_value();
            message = last.value_or(MSG{MainWindow(), WM_CLOSE});
            return true;
        }
        const Step step = TakeStep();
        if (step.message) {
            message = *step.message;
            return true;
        }
        if (!step.found)
            WaitForWork(kNever);
    }
    message = {nullptr, WM_QUIT, static_cast<WPARAM>(*exitCode)};
    exitCode.reset();
    return false;
}

// Never waits, and takes the message out of the queue. Without a window it also runs the tasks it
// meets on the way.
bool PeekMessage(MSG& message, HWND hwnd)
{
    for (Step step = TakeStep(hwnd); step.found; step = TakeStep(hwnd)) {
        if (step.message) {
            message = *step.message;
            return true;
        }
    }
    return false;
}

LRESULT DispatchMessage(const MSG& message)
{
    return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

bool PostMessageAfterModalLoop(HWND hwnd, UINT message)
{
    if (!IsWindow(hwnd))
        return false;
    // The same message for the same window waits only once, however often it is asked for.
    const auto isSame = [&](const MSG& waiting) { return waiting.hwnd == hwnd && waiting.message == message; };
    if (std::ranges::none_of(afterModalLoop, isSame))
        afterModalLoop.push_back({hwnd, message});
    PostWhatWaitedForTheModalLoop();
    return true;
}

bool IsInModalLoop()
{
    // An open Qt popup counts too, whether or not a ModalLoop exists for it.
    return modalLoops > 0 || (qApp && QApplication::activePopupWidget());
}
