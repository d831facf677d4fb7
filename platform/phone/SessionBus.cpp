/*
 * Finds the session bus: the environment variable comes first, then a socket in the runtime
 * folder, else the address is empty.
 */
#include "platform/phone/SessionBus.h"

#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

// putenv keeps this very array in the environment instead of a copy, so it has to last as long as
// the process.
char noBus[] = "DBUS_SESSION_BUS_ADDRESS=none:";

} // namespace

std::string SessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return address;
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    const std::string socket = folder ? std::string(folder) + "/bus" : "";
    return access(socket.c_str(), F_OK) == 0 ? "unix:path=" + socket : "";
}

void ForbidStartingBus()
{
    if (SessionBusAddress().empty())
        putenv(noBus);
}

bool ForbidsStartingBus(std::string_view entry)
{
    return entry == noBus;
}

} // namespace platform
