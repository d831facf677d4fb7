#include "platform/host/AbruptEnd.h"

#include "platform/base/DebugListener.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

using namespace platform;

namespace {

constexpr int kStatus = 1;

std::atomic<bool> guarding = false;
std::atomic<xcb_connection_t*> display = nullptr; // none on another kind of display
std::mutex ending;                                // held by the first thread to end, for good

bool HasDisplayGone()
{
    xcb_connection_t* connection = display;
    return connection && xcb_connection_has_error(connection) != 0;
}

[[noreturn]] void EndNow(const char* reason)
{
    ending.lock();
    SayOnStandardError(reason);
    std::_Exit(kStatus);
}

void OnExit()
{
    if (guarding)
        EndNow(HasDisplayGone() ? "the display has gone" : "ended by a library while its windows were open");
}

} // namespace

AbruptEnd::AbruptEnd()
{
    // The handlers of exit() run in the reverse order of their making, so this one comes before the destructors of
    // every static object made so far.
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(OnExit); });
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        display = x11->connection();
    guarding = true;
}

AbruptEnd::~AbruptEnd()
{
    guarding = false;
    display = nullptr;
}

void AbruptEnd::OnRemark()
{
    if (guarding && HasDisplayGone())
        EndNow("the display has gone");
}
