// The host's times as the phone's.
#pragma once

#include "platform/Time.h"

#include <ctime>

namespace platform {

// Never zero, which on the phone marks an entry as unfinished.
FILETIME ToFileTime(const timespec& time);

} // namespace platform
