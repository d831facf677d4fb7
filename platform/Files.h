// The phone's file system. A call that fails sets the last error.
//
// The empty path and "\" are the root. A name is looked for as it is spelt, then without case; but whatever deletes,
// moves or replaces a file takes only the one whose name is spelt exactly so, since a.jpg and A.jpg can both exist.
#pragma once

#include "platform/Errors.h"
#include "platform/Threads.h"
#include "platform/Time.h"

#include <optional>
#include <span>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;     // with DIRECTORY: the storage card
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400; // a link; the rest describes what it leads to

// Finding

struct FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    std::u16string cFileName; // as it is spelt in its folder

    std::uint64_t Size() const { return std::uint64_t{nFileSizeHigh} << 32 | nFileSizeLow; }
    bool IsFolder() const { return (dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// The last name may hold the wildcards * and ?, which no listed name does. Lists files and folders only, never "." or
// "..". No match is ERROR_NO_MORE_FILES; a folder that cannot be listed is another error.
HANDLE FindFirstFileW(std::u16string_view pattern, FIND_DATA& found);
bool FindNextFileW(HANDLE search, FIND_DATA& found);
bool FindClose(HANDLE search);
using FindHandle = Owned<HANDLE, FindClose>;

// The storage card's entry in the root; null while there is no card.
HANDLE FindFirstFlashCard(FIND_DATA& found);

// One file's or folder's entry, without a search to close.
std::optional<FIND_DATA> GetFileAttributesExW(std::u16string_view path);
std::optional<DWORD> GetFileAttributesW(std::u16string_view path);

// Only FILE_ATTRIBUTE_READONLY can be changed. A link is left as it is.
bool SetFileAttributesW(std::u16string_view path, DWORD attributes);

// The path with each name spelt as in its folder, as far as it exists.
std::u16string GetLongPathNameW(std::u16string_view path);

// Whether `path` is `folder` or lies somewhere below it, by whatever links or mounts the two are reached.
bool IsWithinFolder(std::u16string_view path, std::u16string_view folder);

// Reading

// Opens an existing file for reading. CloseHandle closes it.
HANDLE CreateFileW(std::u16string_view path);
std::optional<std::uint64_t> GetFileSize(HANDLE file);

// How many bytes were read: all that were asked for, unless the file ends first.
std::optional<std::size_t> ReadFile(HANDLE file, std::span<BYTE> buffer);

// Changing

bool CreateDirectoryW(std::u16string_view path);
bool RemoveDirectoryW(std::u16string_view path);

// Refuses a read-only file. Of a link, it deletes the link.
bool DeleteFileW(std::u16string_view path);

// All or nothing, and synced. The copy has the source's time, and the permissions of a file that it replaces.
// A read-only file is not replaced.
bool CopyFileW(std::u16string_view source, std::u16string_view target, bool failIfExists);

// Renames within one file system, and never overwrites.
bool MoveFileW(std::u16string_view source, std::u16string_view target);

// The store and its special folders

struct STORE_INFORMATION {
    std::uint64_t dwFreeSize = 0;
};
std::optional<STORE_INFORMATION> GetStoreInformation();

constexpr int CSIDL_APPDATA = 0x1A;
constexpr int CSIDL_MYPICTURES = 0x27;
std::u16string SHGetSpecialFolderPathW(int folder, bool create);

// Change records

constexpr DWORD FILE_ACTION_ADDED = 1;
constexpr DWORD FILE_ACTION_REMOVED = 2;
constexpr DWORD FILE_ACTION_MODIFIED = 3;
constexpr DWORD FILE_ACTION_RENAMED_OLD_NAME = 4;
constexpr DWORD FILE_ACTION_RENAMED_NEW_NAME = 5;
constexpr DWORD FILE_ACTION_CHANGE_COMPLETED = 0x10000;

// The head of a record. The name follows it in UTF-16, unterminated; "\" is the watched folder itself.
struct FILE_NOTIFY_INFORMATION {
    DWORD NextEntryOffset = 0; // 0 in the last record
    DWORD Action = 0;
    DWORD FileNameLength = 0; // in bytes
};

// Watches the names and contents of a folder's own entries. WaitForSingleObject tells whether records wait.
// A file that appears while the folder is being listed may be both listed and reported as added.
HANDLE FindFirstChangeNotificationW(std::u16string_view folder);

// Another thread may be using the handle, and may go on doing so: for it the calls fail from now on.
bool FindCloseChangeNotification(HANDLE watch);
using ChangeHandle = Owned<HANDLE, FindCloseChangeNotification>;

struct NOTIFICATION_SIZES {
    DWORD returned = 0;  // bytes put into the buffer
    DWORD available = 0; // bytes still waiting
};

// Takes as many whole records as fit the buffer, oldest first. An empty buffer only asks how much is waiting.
std::optional<NOTIFICATION_SIZES> CeGetFileNotificationInfo(HANDLE watch, std::span<BYTE> buffer = {});
