// How the platform's calls report a failure.
#pragma once

#include "platform/Errors.h"

namespace platform {

// Sets the last error and gives false.
bool Fail(DWORD error);

// The same with the code that stands for the host's errno.
bool FailWithErrno();

} // namespace platform
