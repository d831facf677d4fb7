/*
 * Converts names between the host's UTF-8 and the phone's UTF-16, and splits host paths at their
 * last slash. ToHostName goes through ShownText, so an escape and the plain character it stands
 * for give the same host name.
 */
#include "platform/files/HostNames.h"

#include "platform/Text.h"

#include <QChar>

namespace platform {

namespace {

constexpr char16_t kFirstEscape = 0xDC00;

bool IsReserved(int character)
{
    return character == '\\' || character == '*' || character == '?' || character == '"';
}

} // namespace

std::u16string ToDeviceName(std::string_view hostName)
{
    std::u16string name = FromUtf8(hostName);
    for (char16_t& unit : name) {
        if (IsReserved(unit))
            unit += kFirstEscape;
    }
    return name;
}

std::optional<std::string> ToHostName(std::u16string_view deviceName)
{
    std::string name = ToUtf8(ShownText(deviceName));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    return name;
}

std::u16string ShownText(std::u16string_view text)
{
    std::u16string shown(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // U+DC2A gives back an asterisk (0x2A), but after a high surrogate it is half of a real
        // character and stays.
        if (IsReserved(shown[i] - kFirstEscape) && (i == 0 || !QChar::isHighSurrogate(shown[i - 1])))
            shown[i] -= kFirstEscape;
    }
    return shown;
}

std::string HostFolderOf(const std::string& hostPath)
{
    // The folder of "/a" is "/", not an empty text.
    return hostPath.substr(0, std::max<std::size_t>(hostPath.rfind('/'), 1));
}

std::string HostNameOf(const std::string& hostPath)
{
    return hostPath.substr(hostPath.rfind('/') + 1);
}

} // namespace platform
