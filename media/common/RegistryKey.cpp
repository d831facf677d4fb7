#include "media/common/RegistryKey.h"

#include <vector>

bool CRegistryKey::Create(HKEY root, std::u16string_view path)
{
    return RegCreateKeyExW(root, path, m_hKey) == ERROR_SUCCESS;
}

std::optional<LONG> CRegistryKey::ReadDWORD(std::u16string_view name) const
{
    LONG value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(m_hKey.get(), name, &value, size) != ERROR_SUCCESS || size != sizeof value)
        return std::nullopt;
    return value;
}

bool CRegistryKey::WriteDWORD(std::u16string_view name, LONG value)
{
    return RegSetValueExW(m_hKey.get(), name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

std::optional<std::u16string> CRegistryKey::ReadString(std::u16string_view name, DWORD maxBytes) const
{
    // Two units to spare: the value may have an odd size, and may lack its terminator.
    std::vector<WCHAR> text(maxBytes / sizeof(WCHAR) + 2);
    const DWORD result = RegQueryValueExW(m_hKey.get(), name, text.data(), maxBytes);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
        return std::nullopt;
    return text.data();
}
