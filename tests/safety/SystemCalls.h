// Stands between the gallery and the kernel, and lets any system call that changes a file go wrong.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

enum class Mishap {
    None,
    OneFailure,
    LastingFailure, // this call and every later one, as on a card that has died
    Kill,           // SIGKILL in place of the call
};

struct Plan {
    Mishap mishap = Mishap::None;
    std::size_t call = 0;      // counted from 0
    bool plainStorage = false; // like a FAT card: no unnamed files, links, permissions or flags to a rename
};

struct SystemCall {
    enum Kind { Contents, Sync, Name, Other };

    std::string_view name;
    Kind kind;
};

// Puts the UI thread, and every thread that it starts from now on, behind a seccomp filter for good, so that it is
// of no matter which library makes a call. False when the kernel does not allow that.
bool InterceptSystemCalls();

// Runs the action under the plan, and gives the calls that it made. No sync reaches the disk meanwhile.
std::vector<SystemCall> RunUnder(const Plan& plan, const std::function<void()>& action);
