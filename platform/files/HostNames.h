// The host's file names as the phone's, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A character that means something in a path or a launch line (\ * ? ") stands as U+DC00 plus its code, like a byte
// that is no UTF-8. No host name gives these otherwise, so every name finds its way back.
std::u16string ToDeviceName(std::string_view hostName);

// Nothing for what cannot name an entry of a folder: "", ".", "..", or a text with "/" or a zero in it.
std::optional<std::string> ToHostName(std::u16string_view deviceName);

// A text with those four characters of any name in it put back, for the user to read.
std::u16string ShownText(std::u16string_view text);

std::string HostFolderOf(const std::string& hostPath);
std::string HostNameOf(const std::string& hostPath);

} // namespace platform
