// The host's commands that do the work of the phone's other programs. The user sets them in the registry: a program
// and its options, to which the file's absolute path is added as one more argument. No shell ever sees them.
#pragma once

#include "platform/Types.h"

#include <array>

namespace platform {

// Below HKEY_LOCAL_MACHINE.
constexpr std::u16string_view kCommandsKey = u"Software\\Lumetta\\Commands";

struct Command {
    std::u16string_view name; // of its value
    std::u16string_view byDefault;
    std::u16string_view title; // of its boxes
};

constexpr Command kOpenCommand{u"Open", u"xdg-open", u"Open"};
constexpr Command kMailCommand{u"Mail", u"xdg-email --attach", u"E-mail"};
constexpr Command kBluetoothCommand{u"Bluetooth", u"bluetooth-sendto", u"Bluetooth"};
constexpr Command kPlayerCommand{u"Player", u"xdg-open", u"Media Player"};
constexpr Command kShareCommand{u"Share", u"", u"Upload to Web"};
inline constexpr std::array kCommands{kOpenCommand, kMailCommand, kBluetoothCommand, kPlayerCommand, kShareCommand};

// False, after a box that says so, when the command is not set or its program is not installed.
bool RequireCommand(const Command& command);

// Starts the command on a file of the phone, and does not wait for it.
bool StartCommand(const Command& command, std::u16string_view path);

int RunningCommandCount();

} // namespace platform
