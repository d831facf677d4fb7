#include "platform/host/AbruptEnd.h"

#include "platform/base/DebugListener.h"
#include "platform/windows/Screen.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <tuple>

#include <unistd.h>

using namespace platform;

namespace {

constexpr int kStatus = 1;
constexpr int kNoDisplayStatus = 2;
constexpr int kFaults[] = {SIGSEGV, SIGBUS};

std::atomic<pid_t> guarded = 0;      // the process that made the guard, while there is one
std::mutex reading;                  // held while the connection is read, so that Qt frees it only when none does
xcb_connection_t* display = nullptr; // under `reading`; none on another kind of display
std::mutex ending;                   // held by the first thread to end, for good

bool HasDisplayGone()
{
    const std::scoped_lock lock(reading);
    return display && xcb_connection_has_error(display) != 0;
}

const pid_t gallery = getpid(); // not a child forked from it; none yet while the statics are made

bool IsGuarding()
{
    return guarded == getpid();
}

// Its thread is the one that the process began with.
bool IsOnMainThread()
{
    return gettid() == getpid();
}

[[noreturn]] void EndNow(const char* reason)
{
    ending.lock();
    SayOnStandardError(reason);
    std::_Exit(kStatus);
}

// Qt destroys its own windows by way of the widget, which has let the handle go by the time the server says so. One
// that another client sent, which carries a mark in its type, says nothing of the window.
class WindowWatch : public QAbstractNativeEventFilter {
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || event->response_type != XCB_DESTROY_NOTIFY)
            return false;
        const QWidget* host = HostWindow();
        if (host && host->internalWinId() == reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window)
            EndNow("the window was destroyed by another program");
        return false;
    }
};

std::array<struct sigaction, std::size(kFaults)> handlersBeforeSetUp{}; // a sanitizer's, say

// Made before the fault, as a handler may not allocate.
constexpr std::string_view kNoDisplayLine = "lumetta: cannot open a display\n";

void EndForWantOfADisplay(int)
{
    std::ignore = write(STDERR_FILENO, kNoDisplayLine.data(), kNoDisplayLine.size());
    std::_Exit(kNoDisplayStatus);
}

} // namespace

// The program's own exit(), which every library's call reaches before the C library's. A handler of exit() would run
// only after the destructors of the statics first used after it was made, on whichever thread called exit().
extern "C" void exit(int status) noexcept
{
    // A child forked from the gallery shares its handlers but not its threads, which they would wait for.
    if (gallery != 0 && getpid() != gallery) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    if (IsGuarding())
        EndNow(HasDisplayGone() ? "the display has gone" : "ended by a library while its windows were open");
    // Before the windows and after them, too, the main thread goes on using what the handlers would destroy.
    if (!IsOnMainThread())
        EndNow("ended by a library on another thread");
    using Exit = void (*)(int);
    static const auto next = reinterpret_cast<Exit>(dlsym(RTLD_NEXT, "exit"));
    next(status);
    std::abort(); // the C library's does not return
}

AbruptEnd::AbruptEnd() : m_windowWatch(std::make_unique<WindowWatch>())
{
    qApp->installNativeEventFilter(m_windowWatch.get());
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        const std::scoped_lock lock(reading);
        display = x11->connection();
    }
    guarded = getpid();
}

AbruptEnd::~AbruptEnd()
{
    guarded = 0;
    const std::scoped_lock lock(reading);
    display = nullptr;
}

void AbruptEnd::OnRemark()
{
    if (IsGuarding() && HasDisplayGone())
        EndNow("the display has gone");
}

DisplaySetUp::DisplaySetUp()
{
    struct sigaction handler {};
    handler.sa_handler = EndForWantOfADisplay;
    for (std::size_t fault = 0; fault < std::size(kFaults); ++fault)
        sigaction(kFaults[fault], &handler, &handlersBeforeSetUp[fault]);
}

DisplaySetUp::~DisplaySetUp()
{
    for (std::size_t fault = 0; fault < std::size(kFaults); ++fault)
        sigaction(kFaults[fault], &handlersBeforeSetUp[fault], nullptr);
}
