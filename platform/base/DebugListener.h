// Where the debugger output goes.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Gets UTF-8, from any thread but one call at a time.
using DebugListener = std::function<void(std::string_view text)>;

// An empty listener silences the output, which is how a program starts.
void SetDebugListener(DebugListener listener);

// Waits where standard error is full.
void WriteToStandardError(std::string_view text);

// One line for the user of the command line, after the program's name. Most come just before an end, which must not
// wait: where standard error cannot take the line at once, as a full pipe that nobody reads, it goes without it.
void SayOnStandardError(std::string_view line);

} // namespace platform
