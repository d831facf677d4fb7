// The registry. Names of keys and values match without case. The Reg calls give an error code of Errors.h.
#pragma once

#include "platform/Errors.h"

#include <optional>

using HKEY = const struct RegistryKey*;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

DWORD RegCloseKey(HKEY key);
using UniqueKey = Owned<HKEY, RegCloseKey>;

DWORD RegOpenKeyExW(HKEY parent, std::u16string_view path, UniqueKey& key);
DWORD RegCreateKeyExW(HKEY parent, std::u16string_view path, UniqueKey& key);

// `size` gives the room in bytes and gets the value's size. ERROR_MORE_DATA leaves `data` untouched.
DWORD RegQueryValueExW(HKEY key, std::u16string_view name, void* data, DWORD& size);

// A text's size includes its terminator.
DWORD RegSetValueExW(HKEY key, std::u16string_view name, DWORD type, const void* data, DWORD size);
DWORD RegDeleteValueW(HKEY key, std::u16string_view name);

// One value in one call. `path` may be empty; setting creates a missing key.
std::optional<DWORD> RegistryGetDWORD(HKEY parent, std::u16string_view path, std::u16string_view name);
std::optional<std::u16string> RegistryGetString(HKEY parent, std::u16string_view path, std::u16string_view name);
bool RegistrySetDWORD(HKEY parent, std::u16string_view path, std::u16string_view name, DWORD value);
bool RegistrySetString(HKEY parent, std::u16string_view path, std::u16string_view name, std::u16string_view value);
