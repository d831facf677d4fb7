#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/base/HostTime.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/Aside.h"
#include "platform/files/HostFiles.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"

#include <algorithm>
#include <fcntl.h>
#include <utility>

using namespace platform;

namespace {

// False for what the phone does not list: pipes, devices, and links that lead nowhere.
bool Describe(int folder, const char* path, FIND_DATA& found)
{
    Status status{};
    if (fstatat(folder, path, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return FailWithErrno();
    const bool isLink = S_ISLNK(status.st_mode);
    if (isLink && fstatat(folder, path, &status, 0) != 0)
        return FailWithErrno();
    const bool isFolder = S_ISDIR(status.st_mode);
    if (!isFolder && !S_ISREG(status.st_mode))
        return Fail(ERROR_FILE_NOT_FOUND);

    const DWORD attributes = (isFolder ? FILE_ATTRIBUTE_DIRECTORY : 0) | (isLink ? FILE_ATTRIBUTE_REPARSE_POINT : 0) |
                             (IsReadOnly(status) ? FILE_ATTRIBUTE_READONLY : 0);
    const std::uint64_t size = isFolder ? 0 : status.st_size;
    found.dwFileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    found.ftLastWriteTime = ToFileTime(status.st_mtim);
    found.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    found.nFileSizeLow = static_cast<DWORD>(size);
    return true;
}

// What only the root's entries can be.
void MarkRootEntry(FIND_DATA& found)
{
    if (found.cFileName == kCardName && !CardFolder().empty())
        found.dwFileAttributes |= FILE_ATTRIBUTE_TEMPORARY;
    else if (found.IsFolder() && EqualsNoCase(found.cFileName, kSystemFolder.substr(1)))
        found.dwFileAttributes |= FILE_ATTRIBUTE_SYSTEM;
}

bool MatchesWildcards(std::u16string_view name, std::u16string_view mask)
{
    std::size_t afterStar = std::u16string_view::npos;
    std::size_t resume = 0;
    std::size_t m = 0;
    for (std::size_t n = 0; n < name.size();) {
        if (m < mask.size() && mask[m] == u'*') {
            afterStar = ++m;
            resume = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (afterStar != std::u16string_view::npos) {
            m = afterStar;
            n = ++resume;
        } else {
            return false;
        }
    }
    return mask.find_first_not_of(u'*', m) == std::u16string_view::npos;
}

class Search final : public KernelObject {
public:
    Search() = default;
    Search(const std::string& folder, Listing listing, std::u16string_view mask, bool inRoot)
        : m_listing(std::move(listing)), m_mask(ToLower(mask)), m_inRoot(inRoot),
          m_hasCardSlot(inRoot && !CardFolder().empty()), m_cardIsDue(m_hasCardSlot)
    {
        while (const dirent* entry = NextEntry(m_listing.get()))
            m_entries.push_back({entry->d_ino, entry->d_name});
        m_listingError = errno;
        if (std::ranges::any_of(m_entries, IsAsideName, &Entry::hostName))
            SweepAsides(folder);
        // A folder lists its names in the order of their hashes. The files' records are read faster in the order in
        // which they are stored, and the more so the larger the folder.
        std::ranges::sort(m_entries, {}, &Entry::inode);
    }

    bool Next(FIND_DATA& found)
    {
        if (std::exchange(m_cardIsDue, false) && Matches(kCardName)) {
            if (auto card = GetFileAttributesExW(kCardName)) {
                found = std::move(*card);
                return true;
            }
        }
        while (m_next < m_entries.size()) {
            const std::string& hostName = m_entries[m_next++].hostName;
            found.cFileName = ToDeviceName(hostName);
            if (IsAsideName(hostName) || (m_hasCardSlot && found.cFileName == kCardName) || !Matches(found.cFileName) ||
                !Describe(dirfd(m_listing.get()), hostName.c_str(), found))
                continue;
            if (m_inRoot)
                MarkRootEntry(found);
            return true;
        }
        errno = m_listingError;
        return errno != 0 ? FailWithErrno() : Fail(ERROR_NO_MORE_FILES);
    }

private:
    struct Entry {
        ino_t inode;
        std::string hostName;
    };

    // A closing ".*" also stands for no extension at all.
    bool Matches(std::u16string_view name) const
    {
        if (m_mask == u"*")
            return true;
        const std::u16string lower = ToLower(name);
        return MatchesWildcards(lower, m_mask) || (m_mask.ends_with(u".*") && MatchesWildcards(lower + u'.', m_mask));
    }

    Listing m_listing;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
    int m_listingError = 0;
    std::u16string m_mask;
    bool m_inRoot = false;
    bool m_hasCardSlot = false;
    bool m_cardIsDue = false;
};

HANDLE FindOne(std::u16string_view path, FIND_DATA& found)
{
    if (auto entry = GetFileAttributesExW(path)) {
        found = std::move(*entry);
        return OpenHandle(std::make_unique<Search>());
    }
    if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
        SetLastError(ERROR_NO_MORE_FILES);
    return nullptr;
}

Listing OpenFolder(const std::string& hostPath)
{
    Listing listing(opendir(hostPath.c_str()));
    if (!listing)
        errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailWithErrno();
    return listing;
}

} // namespace

HANDLE FindFirstFileW(std::u16string_view pattern, FIND_DATA& found)
{
    const std::u16string_view folder = pattern.substr(0, pattern.rfind(u'\\') + 1);
    const std::u16string_view mask = pattern.substr(folder.size());
    if (mask.find_first_of(u"*?") == std::u16string_view::npos || pattern.size() >= MAX_PATH)
        return FindOne(pattern, found);
    const auto hostPath = ToHostPath(folder);
    if (!hostPath)
        return nullptr;
    Listing listing = OpenFolder(*hostPath);
    if (!listing)
        return nullptr;
    auto search = std::make_unique<Search>(*hostPath, std::move(listing), mask, folder.size() <= 1);
    return search->Next(found) ? OpenHandle(std::move(search)) : nullptr;
}

bool FindNextFileW(HANDLE search, FIND_DATA& found)
{
    auto* open = dynamic_cast<Search*>(search);
    return open ? open->Next(found) : Fail(ERROR_INVALID_HANDLE);
}

bool FindClose(HANDLE search)
{
    return CloseHandle(search);
}

HANDLE FindFirstFlashCard(FIND_DATA& found)
{
    return IsCardPresent() || Fail(ERROR_NO_MORE_FILES) ? FindOne(kCardName, found) : nullptr;
}

std::optional<FIND_DATA> GetFileAttributesExW(std::u16string_view path)
{
    FIND_DATA found;
    const auto location = Locate(path);
    if (!location || !Describe(AT_FDCWD, location->host.c_str(), found))
        return std::nullopt;
    const std::size_t separator = location->device.rfind(u'\\');
    found.cFileName = location->device.substr(separator + 1);
    if (separator == 0)
        MarkRootEntry(found);
    return found;
}

std::optional<DWORD> GetFileAttributesW(std::u16string_view path)
{
    const auto found = GetFileAttributesExW(path);
    return found ? std::optional(found->dwFileAttributes) : std::nullopt;
}

std::u16string GetLongPathNameW(std::u16string_view path)
{
    const auto location = Locate(path);
    return location ? location->device : std::u16string(path);
}

bool IsWithinFolder(std::u16string_view path, std::u16string_view folder)
{
    const auto inner = ToHostPath(path);
    const auto outer = ToHostPath(folder);
    const auto status = outer ? StatusOf(*outer) : std::nullopt;
    return inner && status && LeadsInto(*inner, *status);
}
