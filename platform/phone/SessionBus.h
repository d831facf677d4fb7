// The desktop's message bus.
#pragma once

#include <string>

namespace platform {

// Not one of a socket when the desktop has no bus.
std::string SessionBusAddress();

// Left to itself, Qt would try to start a bus where there is none. To be called before there is a second thread.
void ForbidStartingBus();

// Whether an entry of the environment is the one that ForbidStartingBus made, which is not for other programs.
bool ForbidsStartingBus(std::string_view entry);

} // namespace platform
