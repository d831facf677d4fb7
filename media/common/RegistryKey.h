// One open registry key, for the program's own settings.
#pragma once

#include "platform/Registry.h"

class CRegistryKey {
public:
    // Opens the key, or creates it empty.
    bool Create(HKEY root, std::u16string_view path);
    void Close() { m_hKey.reset(); }

    // A value of any type that is exactly four bytes long.
    std::optional<LONG> ReadDWORD(std::u16string_view name) const;
    bool WriteDWORD(std::u16string_view name, LONG value);

    // A text that needs more than `maxBytes`, with its terminator, is read as empty.
    std::optional<std::u16string> ReadString(std::u16string_view name, DWORD maxBytes = MAX_PATH * sizeof(WCHAR)) const;

private:
    UniqueKey m_hKey;
};
