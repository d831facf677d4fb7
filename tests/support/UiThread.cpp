/*
 * Hands work from the test thread to the UI thread and waits for it. ServeTests makes its caller
 * the UI thread and owns the screen while the tests run beside it.
 */
#include "tests/support/UiThread.h"

#include "platform/windows/Activation.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

#include <thread>

using namespace platform;

namespace {

std::optional<Screen> screen;

} // namespace

void RunOnUi(const std::function<void()>& job)
{
    // Posting from the UI thread would make it wait for itself; this also lets jobs nest OnUi
    // calls.
    if (IsUiThread()) {
        job();
        return;
    }
    bool done = false;
    PostTask([&] {
        job();
        Announce([&] { done = true; });
    });
    WaitUntil([&] { return done; });
}

void StartOnUi(std::function<void()> job)
{
    PostTask(std::move(job));
    Settle();
}

void Settle()
{
    WaitUntil([] { return IsUiAtRest() && AreWorkersAtRest(); });
}

void ReplaceScreen(SIZE size, int dpi)
{
    RunOnUi([=] {
        screen.emplace(ScreenMode{size, dpi}, 1);
        SetApplicationActive(true);
    });
}

int ServeTests(const std::function<int()>& tests)
{
    AttachUiThread();
    AttachQtEvents();
    screen.emplace(ScreenMode(), 1);
    std::optional<int> result;
    // The capture's initializer runs the tests here, on the new thread; only their result is
    // posted.
    const std::jthread thread([&] { PostTask([&, code = tests()] { result = code; }); });
    RunUntil([&] { return result.has_value(); });
    screen.reset();
    return *result;
}
