// The tests run on a thread of their own, beside the UI thread, as a user sits beside the phone.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <optional>
#include <type_traits>

// Runs a job on the UI thread, from whichever message loop is waiting there, and waits for its end.
void RunOnUi(const std::function<void()>& job);

template <typename Job>
auto OnUi(Job job)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Job>>) {
        RunOnUi(job);
    } else {
        std::optional<std::invoke_result_t<Job>> result;
        RunOnUi([&] { result.emplace(job()); });
        return *std::move(result);
    }
}

// Starts a job on the UI thread that may stay in a message loop, and waits until the program is at rest.
void StartOnUi(std::function<void()> job);

// Waits until the UI thread has no message left and every worker thread has ended or sleeps.
void Settle();

// The main thread's part: runs `tests` on their thread and serves them until they end.
int ServeTests(const std::function<int()>& tests);

// Puts a fresh screen in the place of the one that there is, with no window on it.
void ReplaceScreen(SIZE size, int dpi);
