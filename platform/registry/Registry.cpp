/*
 * Answers the phone's registry calls from the registry file. A key is no more than a path, so a
 * call joins the key's path and a name, hands the result to a fresh RegistryFile and turns the
 * outcome into an error code. The Registry... helpers at the end build a key on the stack and go
 * through the same calls, with no key to open or close.
 */
#include "platform/Registry.h"

#include "platform/files/Mounts.h"
#include "platform/registry/RegistryFile.h"

#include <algorithm>

using platform::RegistryFile;

struct RegistryKey {
    QString path;
};

namespace {

const RegistryKey kCurrentUser{QStringLiteral("HKEY_CURRENT_USER")};
const RegistryKey kLocalMachine{QStringLiteral("HKEY_LOCAL_MACHINE")};

// The card slot's driver keeps this value up to date: 0 while a card is in.
constexpr QLatin1StringView kCardSocket("HKEY_LOCAL_MACHINE/Drivers/Active/ExpSlot/sckt");

// The key must not be null. An empty name gives the key's own path; "Software\Halvorn" below
// HKEY_CURRENT_USER gives "HKEY_CURRENT_USER/Software/Halvorn".
QString PathBelow(HKEY key, std::u16string_view path)
{
    return path.empty() ? key->path : key->path + u'/' + QStringView(path).toString().replace(u'\\', u'/');
}

QByteArray BytesOf(const void* data, std::size_t size)
{
    return {static_cast<const char*>(data), static_cast<qsizetype>(size)};
}

std::optional<QByteArray> ReadValue(HKEY key, std::u16string_view name)
{
    const QString path = PathBelow(key, name);
    // Answered from the card itself, so whatever the file holds at this path is not read.
    if (path.compare(kCardSocket, Qt::CaseInsensitive) != 0)
        return RegistryFile().Read(path);
    const DWORD isEmpty = platform::IsCardPresent() ? 0 : 1;
    return BytesOf(&isEmpty, sizeof isEmpty);
}

} // namespace

const HKEY HKEY_CURRENT_USER = &kCurrentUser;
const HKEY HKEY_LOCAL_MACHINE = &kLocalMachine;

DWORD RegCloseKey(HKEY key)
{
    // The two roots are static objects, compared by address; deleting one would be undefined.
    if (key != HKEY_CURRENT_USER && key != HKEY_LOCAL_MACHINE)
        delete key;
    return ERROR_SUCCESS;
}

DWORD RegOpenKeyExW(HKEY parent, std::u16string_view path, UniqueKey& key)
{
    RegistryKey opened{PathBelow(parent, path)};
    key.reset(RegistryFile().HasKey(opened.path) ? new RegistryKey(std::move(opened)) : nullptr);
    return key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

DWORD RegCreateKeyExW(HKEY parent, std::u16string_view path, UniqueKey& key)
{
    RegistryKey opened{PathBelow(parent, path)};
    key.reset(RegistryFile().CreateKey(opened.path) ? new RegistryKey(std::move(opened)) : nullptr);
    return key ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

DWORD RegQueryValueExW(HKEY key, std::u16string_view name, void* data, DWORD& size)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    const auto bytes = ReadValue(key, name);
    if (!bytes)
        return ERROR_FILE_NOT_FOUND;
    // The size becomes the value's own even where the buffer is too small: with room for 2 bytes,
    // a number sets it to 4 and the data stays untouched.
    if (std::exchange(size, bytes->size()) < bytes->size())
        return ERROR_MORE_DATA;
    std::ranges::copy(*bytes, static_cast<char*>(data));
    return ERROR_SUCCESS;
}

DWORD RegSetValueExW(HKEY key, std::u16string_view name, DWORD type, const void* data, DWORD size)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Success may also mean that the change is kept in memory while another program holds the
    // file.
    return RegistryFile().Write(PathBelow(key, name), type, BytesOf(data, size)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

DWORD RegDeleteValueW(HKEY key, std::u16string_view name)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Looked up first, as Delete does not tell whether there was a value.
    if (!ReadValue(key, name))
        return ERROR_FILE_NOT_FOUND;
    return RegistryFile().Delete(PathBelow(key, name)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

std::optional<DWORD> RegistryGetDWORD(HKEY parent, std::u16string_view path, std::u16string_view name)
{
    const RegistryKey key{PathBelow(parent, path)};
    DWORD value = 0;
    DWORD size = sizeof value;
    // A shorter value is read without an error, so the size is checked too.
    if (RegQueryValueExW(&key, name, &value, size) != ERROR_SUCCESS || size != sizeof value)
        return std::nullopt;
    return value;
}

std::optional<std::u16string> RegistryGetString(HKEY parent, std::u16string_view path, std::u16string_view name)
{
    const RegistryKey key{PathBelow(parent, path)};
    const auto bytes = ReadValue(&key, name);
    if (!bytes)
        return std::nullopt;
    // The type is not checked, and an odd last byte is dropped.
    const std::u16string text(reinterpret_cast<const WCHAR*>(bytes->data()), bytes->size() / sizeof(WCHAR));
    return text.substr(0, text.find(u'\0'));
}

bool RegistrySetDWORD(HKEY parent, std::u16string_view path, std::u16string_view name, DWORD value)
{
    const RegistryKey key{PathBelow(parent, path)};
    return RegSetValueExW(&key, name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

bool RegistrySetString(HKEY parent, std::u16string_view path, std::u16string_view name, std::u16string_view value)
{
    const RegistryKey key{PathBelow(parent, path)};
    // A view need not end in a null, and without one the value would be stored as "hex:" bytes;
    // "ab" is passed as 6 bytes.
    const std::u16string text(value);
    return RegSetValueExW(&key, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(WCHAR)) == ERROR_SUCCESS;
}
