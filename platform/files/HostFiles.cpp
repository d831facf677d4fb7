/*
 * Wraps the host's file calls so that a failure leaves a last error behind. The status calls are
 * the base on which the comparisons, the walk up a path and the careful rename rest. CopyContents
 * drives the copy: it repeats CopyStep until nothing is left, lets WriteBehind push each step to
 * the storage, and tells the caller's progress function about it.
 */
#include "platform/files/HostFiles.h"

#include "platform/base/LastError.h"
#include "platform/files/Descriptor.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/sendfile.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr off_t kCopyStep = 4 << 20;
constexpr off_t kMostUnwritten = 8 * kCopyStep;
constexpr std::size_t kCopyBuffer = 64 << 10;

// Not every pair of file systems lets the kernel copy by itself.
ssize_t CopyStep(int from, int to)
{
    // The three ways of copying all use the descriptors' own offsets, so one can go on where
    // another stopped. Zero is not taken as the end here, since some files give nothing to this
    // call and yet have content; sendfile decides.
    if (const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, kCopyStep, 0); copied > 0)
        return copied;
    if (const ssize_t copied = sendfile(to, from, nullptr, kCopyStep); copied >= 0 || errno != EINVAL)
        return copied;
    std::array<char, kCopyBuffer> buffer;
    const ssize_t count = read(from, buffer.data(), buffer.size());
    return count > 0 && !WriteAll(to, buffer.data(), count) ? -1 : count;
}

// Keeps the storage busy while the copy goes on, and the copy from running far ahead of it: the closing sync is
// then short, and the progress true.
bool WriteBehind(int file, off_t start, off_t end)
{
    sync_file_range(file, start, end - start, SYNC_FILE_RANGE_WRITE);
    // A step that ends at 40 MiB waits until the first 8 MiB are written, which leaves at most 32
    // MiB behind. At exactly 32 MiB the length would be 0, which the kernel reads as "to the end
    // of the file", hence the early way out.
    if (end <= kMostUnwritten || sync_file_range(file, 0, end - kMostUnwritten, SYNC_FILE_RANGE_WAIT_BEFORE) == 0)
        return true;
    return errno == ENOSYS || FailWithErrno();
}

} // namespace

std::optional<Status> StatusOf(const std::string& path)
{
    Status status{};
    return stat(path.c_str(), &status) == 0 || FailWithErrno() ? std::optional(status) : std::nullopt;
}

// Looks at a link itself and not at its target, so a link that leads nowhere still counts as an
// existing entry.
std::optional<Status> LinkStatusOf(const std::string& path)
{
    Status status{};
    return lstat(path.c_str(), &status) == 0 || FailWithErrno() ? std::optional(status) : std::nullopt;
}

bool IsSameFile(const Status& a, const Status& b)
{
    // Inode numbers are unique only within one file system.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsReadOnly(const Status& status)
{
    static const uid_t user = geteuid();
    if (!S_ISREG(status.st_mode))
        return false;
    // Only one class of bits counts, as in the kernel. With mode 0664, a file of another user is
    // writable for a member of its group and read-only for everyone else. Root is judged by the
    // owner's bit, although the kernel would let it write.
    if (status.st_uid == user || user == 0)
        return (status.st_mode & S_IWUSR) == 0;
    return (status.st_mode & (group_member(status.st_gid) ? S_IWGRP : S_IWOTH)) == 0;
}

bool LeadsInto(const std::string& path, const Status& folder)
{
    std::error_code error;
    // A path that does not exist, the empty one included, cannot be resolved and so leads into
    // nothing.
    for (auto step = std::filesystem::canonical(path, error); !error; step = step.parent_path()) {
        if (const auto status = StatusOf(step); status && IsSameFile(*status, folder))
            return true;
        // The root is its own parent, so without this the walk would never end.
        if (!step.has_relative_path())
            break;
    }
    return false;
}

const dirent* NextEntry(DIR* listing)
{
    // readdir gives null both at the end and on failure, and only errno tells the two apart.
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            return entry;
    }
    return nullptr;
}

std::optional<std::vector<std::string>> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    const Listing listing(opendir(folder.c_str()));
    while (const dirent* entry = listing ? NextEntry(listing.get()) : nullptr)
        names.emplace_back(entry->d_name);
    // An open listing has passed through NextEntry at least once, even if it is empty, and that
    // clears errno. What is left here comes from opendir or from a listing that broke off.
    if (errno == 0)
        return names;
    FailWithErrno();
    return std::nullopt;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return FailWithErrno();
    // This file system cannot refuse by itself.
    if (LinkStatusOf(to))
        return Fail(ERROR_ALREADY_EXISTS);
    // Only a target that is known to be missing allows the plain rename, which would replace an
    // existing one. Any other error from the look at it is passed on.
    return GetLastError() == ERROR_FILE_NOT_FOUND && (rename(from.c_str(), to.c_str()) == 0 || FailWithErrno());
}

bool SyncFolder(const std::string& folder)
{
    const Descriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A file system that cannot sync folders at all counts as a success.
    return (opened && fsync(opened.Get()) == 0) || errno == EINVAL || errno == EOPNOTSUPP || FailWithErrno();
}

bool WriteAll(int file, const void* data, std::size_t size)
{
    for (std::string_view rest(static_cast<const char*>(data), size); !rest.empty();) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(file, rest.data(), rest.size()));
        if (written < 0)
            return FailWithErrno();
        rest.remove_prefix(written);
    }
    return true;
}

bool CopyContents(int from, int to, const Progress& progress)
{
    Status source{};
    if (fstat(from, &source) != 0)
        return FailWithErrno();
    // A card's file system may know neither permissions nor times; the copy is worth having all the same.
    fchmod(to, source.st_mode & ACCESSPERMS);
    for (off_t done = 0;;) {
        const ssize_t copied = TEMP_FAILURE_RETRY(CopyStep(from, to));
        if (copied < 0)
            return FailWithErrno();
        if (copied == 0)
            break;
        if (!WriteBehind(to, done, done + copied))
            return false;
        done += copied;
        // Progress hears the bytes of this step, not the sum. On cancelling, what has been copied
        // so far stays in the target.
        if (progress && !progress(copied))
            return Fail(ERROR_CANCELLED);
    }
    // Set last, because every write would move the modification time again.
    futimens(to, std::array{source.st_atim, source.st_mtim}.data());
    return true;
}

} // namespace platform
