/*
 * Checks over a private D-Bus socket that a power requirement reaches the screen saver service and
 * ends with its release. The fixture points the session bus address into a temporary folder before
 * a test asks for anything. One test runs a daemon there and plays the service itself, the other
 * leaves the socket absent, then silent.
 */
#include "platform/Devices.h"
#include "tests/support/ChildProcess.h"

#include <QTemporaryDir>
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

class Backlight : public testing::Test {
protected:
    Backlight() { qputenv(kVariable, address); }
    ~Backlight() override { m_desktops.isNull() ? qunsetenv(kVariable) : qputenv(kVariable, m_desktops); }

    static PowerRequirement Hold() { return PowerRequirement(SetPowerRequirement(u"BKL1:", D0, POWER_NAME)); }

    const QTemporaryDir folder;
    const QByteArray socketPath = folder.filePath("bus").toUtf8();
    const QByteArray address = "unix:path=" + socketPath;

private:
    static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
    // Read before the constructor's body overwrites the variable. A null value means it was unset,
    // which the destructor restores as unset and not as empty.
    const QByteArray m_desktops = qgetenv(kVariable);
};

// libdbus wants a private connection closed before its last reference goes.
void Disconnect(DBusConnection* connection)
{
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

TEST_F(Backlight, KeepsTheScreenSaverAwayUntilItIsReleased)
{
    constexpr const char* kService = "org.freedesktop.ScreenSaver";
    ChildProcess daemon({"dbus-daemon", "--session", "--print-address", "--address=" + address.toStdString()});
    ASSERT_TRUE(daemon.FirstLine());
    const Owned<DBusConnection*, Disconnect> saver(dbus_connection_open_private(address, nullptr));
    ASSERT_TRUE(saver && dbus_bus_register(saver.get(), nullptr));
    // The name must be owned before Hold(), or the call would find no service.
    dbus_bus_request_name(saver.get(), kService, 0, nullptr);

    PowerRequirement requirement = Hold();
    Owned<DBusMessage*, dbus_message_unref> call;
    while (!call || !dbus_message_is_method_call(call.get(), kService, "Inhibit")) {
        ASSERT_TRUE(dbus_connection_read_write(saver.get(), 10));
        call.reset(dbus_connection_pop_message(saver.get()));
    }
    EXPECT_STREQ(dbus_message_get_signature(call.get()), "ss");
    // A unique bus name loses its owner when its connection closes, so this tells whether the
    // caller is still connected.
    const auto isHeld = [&] {
        return dbus_bus_name_has_owner(saver.get(), dbus_message_get_sender(call.get()), nullptr);
    };
    // Inhibit gets no reply here, and the caller must stay connected all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(isHeld());

    requirement.reset();
    while (isHeld()) // the test's time limit is the failure
        std::this_thread::yield();
    daemon.Signal(SIGTERM);
    daemon.WaitForEnd();
}

TEST_F(Backlight, WaitsForNoBusThatIsMissingOrStuck)
{
    EXPECT_TRUE(Hold());

    const int mute = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un name{AF_UNIX};
    socketPath.toStdString().copy(name.sun_path, sizeof name.sun_path - 1);
    ASSERT_EQ(bind(mute, reinterpret_cast<sockaddr*>(&name), sizeof name) | listen(mute, 1), 0);
    PowerRequirement requirement = Hold();
    // Once accepted, the caller faces a peer that sends nothing, and the release below must still
    // return.
    const int caller = accept(mute, nullptr, nullptr);
    requirement.reset();
    close(caller);
    close(mute);
}

} // namespace
