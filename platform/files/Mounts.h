// The host folders that are the phone's file system and its storage card, and the way between the two kinds of path.
#pragma once

#include "platform/Types.h"

#include <filesystem>
#include <optional>

namespace platform {

constexpr std::u16string_view kCardName = u"Storage Card";
constexpr std::u16string_view kSystemFolder = u"\\Windows";

// Makes the folder the root "\", and furnishes it on first use. `cardFolder` is empty for a phone without a card.
// Takes the place of an earlier mount. False, with the last error, when the device cannot be made.
bool MountDevice(const std::filesystem::path& deviceFolder, const std::filesystem::path& cardFolder = {});

// Absolute and free of links.
std::filesystem::path DeviceFolder();
std::filesystem::path CardFolder();

bool IsCardPresent();

// False, with the last error, for what the phone stands on: the device's, the card's and the system's folder, and
// any folder that holds one of them.
bool MayRemove(const std::string& hostPath);

// How the last name of a path is matched. The folders before it always match without case if they must.
enum class Spelling { Any, Exact };

// The absolute host path; the file need not exist. Nothing, with the last error, for a path that is too long, holds
// ".", "..", "/", a doubled separator or a name that may be stored as that of unfinished work (see Aside.h), or lies on
// a card that is out.
std::optional<std::string> ToHostPath(std::u16string_view devicePath, Spelling spelling = Spelling::Any);

// The same, with the phone's path as it is truly spelt.
struct Location {
    std::string host;
    std::u16string device;
};
std::optional<Location> Locate(std::u16string_view path, Spelling spelling = Spelling::Any);

// Nothing for a host path that lies neither in the device nor on the card. The root is the empty path.
std::optional<std::u16string> ToDevicePath(const std::filesystem::path& hostPath);

} // namespace platform
