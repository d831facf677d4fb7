/*
 * Asks the desktop over a private D-Bus connection to hold back its screen saver, and keeps that
 * connection open until the object goes. The constructor starts a thread that connects, sends and
 * then waits on a future; the destructor fulfils the promise behind it, which lets the thread
 * close the connection and end.
 */
#include "platform/phone/ScreenSaver.h"

#include "platform/Types.h"
#include "platform/phone/SessionBus.h"

#include <dbus/dbus.h>

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kServicePath = "/org/freedesktop/ScreenSaver";
constexpr std::chrono::milliseconds kWritingPause{10};

void CloseConnection(DBusConnection* connection)
{
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}
using Connection = Owned<DBusConnection*, CloseConnection>;
using Message = Owned<DBusMessage*, dbus_message_unref>;

// Only queues the two messages; the loop in Inhibit writes them out. A private connection has to
// say Hello before anything else, or the bus drops it.
bool Ask(DBusConnection* bus)
{
    const char* application = "Lumetta";
    const char* reason = "Playing a slide show";
    const Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
    const Message inhibit(dbus_message_new_method_call(kService, kServicePath, kService, "Inhibit"));
    return hello && inhibit &&
           dbus_message_append_args(inhibit.get(), DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                                    DBUS_TYPE_INVALID) &&
           dbus_connection_send(bus, hello.get(), nullptr) && dbus_connection_send(bus, inhibit.get(), nullptr);
}

// The desktop lifts the inhibition when the connection closes, however the program ends.
void Inhibit(const std::string& address, std::future<void> end)
{
    const Connection bus(dbus_connection_open_private(address.c_str(), nullptr));
    if (!bus || !Ask(bus.get()))
        return;
    // With a timeout of 0 each round returns at once, and the pause between rounds is spent
    // waiting for the end, so a socket that takes no bytes can't hold up the destructor.
    while (dbus_connection_read_write(bus.get(), 0) && dbus_connection_has_messages_to_send(bus.get())) {
        if (end.wait_for(kWritingPause) == std::future_status::ready)
            return;
    }
    end.wait();
}

} // namespace

ScreenSaverInhibition::ScreenSaverInhibition()
{
    if (const std::string address = SessionBusAddress(); address.starts_with("unix:"))
        m_thread = std::jthread(Inhibit, address, m_end.get_future());
}

ScreenSaverInhibition::~ScreenSaverInhibition()
{
    // Must come before the members go: m_thread is destroyed first and joins, which would wait
    // forever on a promise not yet fulfilled.
    m_end.set_value();
}

} // namespace platform
