// The message queue and its loops. Qt's handlers only ever add to the queue, so the program's code runs from these
// loops alone, in order, and may destroy any window at any time.
#pragma once

#include "platform/Windows.h"
#include "platform/base/Waiting.h"

#include <functional>

namespace platform {

// Makes the calling thread the UI thread.
void AttachUiThread();
bool IsUiThread();
// From now on the UI thread waits in Qt's event loop. A second start has none.
void AttachQtEvents();

// Queues work for the UI thread, in line with the user's input. Any thread may.
void PostTask(std::function<void()> task);
// Queues input. Where it goes is decided when its turn has come.
void PostInput(std::function<std::optional<MSG>()> route);

// Dispatches messages until `isDone` or the deadline.
void RunUntil(const std::function<bool()>& isDone, Ticks deadline = kNever);
// Dispatches the messages that are waiting.
void RunPending();
// Lets Qt draw and listen, without dispatching.
void Present();

// While one exists, IsInModalLoop.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Whether the program is about to end, so that whatever is open must give up.
    static bool IsCancelled();
    static void Run(const std::function<bool()>& isDone, Ticks deadline = kNever);
};

// Cancels what is open, then closes the main window.
void RequestClose();
void ClearMessages();

// For a condition of WaitUntil: whether the UI thread waits with nothing to do.
bool IsUiAtRest();
// Called after each Sleep of the UI thread.
void ObserveSleep(std::function<void()> observer);

} // namespace platform
