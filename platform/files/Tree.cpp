/*
 * Walks a file, link or folder once and keeps a flat list of what was found, from which the
 * counting, copying and removing then work without listing any folder again. Survey puts a folder
 * ahead of its contents, so CopyTo goes forwards and finds the parent already made, while both
 * removals go backwards and reach a folder after what was in it. Paths in the list follow the
 * root's, whose own is empty, so the same entries serve for the source, the copy and a source that
 * has been renamed.
 */
#include "platform/files/Tree.h"

#include "platform/base/LastError.h"
#include "platform/files/Aside.h"
#include "platform/files/Descriptor.h"
#include "platform/files/HostNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {

// Making and syncing an entry takes about as long as copying this many bytes.
constexpr std::uint64_t kWorkPerEntry = 256 << 10;

// An empty progress function lets everything go on; one that gives false ends the work with
// ERROR_CANCELLED.
bool Proceed(const Progress& progress, std::uint64_t work)
{
    return !progress || progress(work) || Fail(ERROR_CANCELLED);
}

// Must name the same kinds as CopyEntry handles, or RemoveCopied would delete something that was
// never copied.
bool IsCopied(const Status& status)
{
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode);
}

bool IsSameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A card's file system may give a file another number at any time.
bool IsUnchanged(const Status& before, const Status& now)
{
    // Size and time of writing must both match, and then either the file's identity or its change
    // time. So a file that only got a new number still passes, but one put in its place with
    // another change time does not.
    return before.st_size == now.st_size && IsSameTime(before.st_mtim, now.st_mtim) &&
           (IsSameFile(before, now) || IsSameTime(before.st_ctim, now.st_ctim));
}

void KeepTimes(const std::string& path, const Status& source)
{
    // The result is ignored, so a file system that cannot keep times does not make the copy fail.
    // A link gets the times itself, not what it leads to.
    utimensat(AT_FDCWD, path.c_str(), std::array{source.st_atim, source.st_mtim}.data(), AT_SYMLINK_NOFOLLOW);
}

bool CopyFile(const std::string& source, const std::string& target, const Progress& progress)
{
    const Descriptor from = OpenHostFile(source);
    if (!from)
        return false;
    // O_EXCL refuses a name that is taken, even by a dangling link, so nothing is ever
    // overwritten.
    const Descriptor to(open(target.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, DEFFILEMODE));
    if (!to)
        return FailWithErrno();
    // The sync comes before success is reported, since a move deletes the source on the strength
    // of it.
    return CopyContents(from.Get(), to.Get(), progress) && (fsync(to.Get()) == 0 || FailWithErrno());
}

bool CopyLink(const std::string& source, const std::string& target, const Status& status)
{
    std::error_code error;
    std::filesystem::copy_symlink(source, target, error);
    if (error) {
        // FailWithErrno takes its reason from errno, which the filesystem library does not promise
        // to leave set.
        errno = error.value();
        return FailWithErrno();
    }
    KeepTimes(target, status);
    return true;
}

bool RemoveEntry(const std::string& path, const Status& status)
{
    // An entry that is already gone counts as removed.
    return (S_ISDIR(status.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str())) == 0 || errno == ENOENT ||
           FailWithErrno();
}

} // namespace

std::optional<Tree> Tree::Survey(const std::string& root, const Progress& progress)
{
    Tree tree;
    tree.m_root = root;
    // The one empty path to begin with is the root. A list of pending paths replaces recursion, so
    // deep folders cost no call stack. A root holding b, which holds c, gives "", "/b", "/b/c".
    for (std::vector<std::string> pending(1); !pending.empty();) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        const auto status = LinkStatusOf(root + path);
        if (!status)
            return std::nullopt;
        tree.m_entries.push_back({path, *status});
        if (!S_ISDIR(status->st_mode))
            continue;
        const auto names = NamesIn(root + path);
        // Reports no work, only giving the caller a chance to cancel at each folder.
        if (!names || !Proceed(progress, 0))
            return std::nullopt;
        for (const std::string& name : *names)
            pending.emplace_back(path + '/').append(name);
    }
    return tree;
}

std::size_t Tree::Depth() const
{
    // Measured on the device's form of the path, whose length may differ from that of the host's.
    std::size_t depth = 0;
    for (const Entry& entry : m_entries)
        depth = std::max(depth, ToDeviceName(entry.path).size());
    return depth;
}

bool Tree::HoldsReadOnlyFile() const
{
    return std::ranges::any_of(m_entries, IsReadOnly, &Entry::status);
}

bool Tree::HoldsLinkInto(const Status& place) const
{
    return std::ranges::any_of(m_entries, [&](const Entry& entry) {
        return S_ISLNK(entry.status.st_mode) && LeadsInto(m_root + entry.path, place);
    });
}

bool Tree::HoldsAsideLookalike() const
{
    return std::ranges::any_of(m_entries, [](const Entry& entry) {
        const std::string name = HostNameOf(entry.path);
        return MayBeStoredAsAside(name) && !IsAsideName(name);
    });
}

std::uint64_t Tree::CopyWork() const
{
    // A folder with one file of 1 MiB comes to 2 * 262144 + 1048576 = 1572864.
    std::uint64_t work = 0;
    for (const Entry& entry : m_entries)
        work += kWorkPerEntry + (S_ISREG(entry.status.st_mode) ? entry.status.st_size : 0);
    return work;
}

bool Tree::CopyTo(const std::string& target, const Progress& progress) const
{
    for (const Entry& entry : m_entries) {
        if (!CopyEntry(entry, target + entry.path, progress) || !Proceed(progress, kWorkPerEntry))
            return false;
    }
    // Filling a folder changes its time, so that comes last.
    for (const Entry& entry : m_entries) {
        if (!S_ISDIR(entry.status.st_mode))
            continue;
        const std::string folder = target + entry.path;
        // Folders were made for the owner alone and get their real permissions only now that they
        // are full. The owner keeps full access whatever the source says: 0555 becomes 0755.
        chmod(folder.c_str(), (entry.status.st_mode & ACCESSPERMS) | S_IRWXU);
        KeepTimes(folder, entry.status);
        if (!SyncFolder(folder))
            return false;
    }
    return true;
}

bool Tree::CopyEntry(const Entry& entry, const std::string& target, const Progress& progress) const
{
    switch (entry.status.st_mode & S_IFMT) {
    case S_IFDIR: return mkdir(target.c_str(), S_IRWXU) == 0 || FailWithErrno();
    case S_IFREG: return CopyFile(m_root + entry.path, target, progress);
    case S_IFLNK: return CopyLink(m_root + entry.path, target, entry.status);
    // Succeeds without making anything, so one pipe does not stop the whole copy.
    default: return true;
    }
}

bool Tree::Remove(const Progress& progress) const
{
    // Stops at the first failure, which includes a folder that is not empty because something new
    // has appeared in it.
    return std::all_of(m_entries.rbegin(), m_entries.rend(), [&](const Entry& entry) {
        return Proceed(progress, 1) && RemoveEntry(m_root + entry.path, entry.status);
    });
}

bool Tree::RemoveCopied(const std::string& root) const
{
    return std::all_of(m_entries.rbegin(), m_entries.rend(), [&](const Entry& entry) {
        const std::string path = root + entry.path;
        const auto now = LinkStatusOf(path);
        // A folder need only still exist, as removing its contents has just changed its times.
        const bool hasArrived =
            now && IsCopied(entry.status) && (S_ISDIR(entry.status.st_mode) || IsUnchanged(entry.status, *now));
        // What has not arrived is passed over as a success, and so is a folder that still holds
        // such things. With a pipe inside, the pipe and its folder stay and the result is still
        // true.
        return !hasArrived || RemoveEntry(path, entry.status) || GetLastError() == ERROR_DIR_NOT_EMPTY;
    });
}

} // namespace platform
