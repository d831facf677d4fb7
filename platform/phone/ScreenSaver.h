// Keeps the desktop's screen saver away for as long as it lives.
#pragma once

#include <future>
#include <thread>

namespace platform {

// All talk with the desktop is on a thread of its own and awaits no answer, so a missing or stuck one costs nothing.
class ScreenSaverInhibition {
public:
    ScreenSaverInhibition();
    ~ScreenSaverInhibition();

private:
    std::promise<void> m_end;
    std::jthread m_thread;
};

} // namespace platform
