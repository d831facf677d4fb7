/*
 * Writes a file's new content out of sight and puts it under its name only on Commit, so that a
 * reader finds the old content or the new, but nothing half done. Construction checks the target
 * and opens the hidden file, Write appends to it, and Commit checks again and renames. The first
 * failure is kept in m_error and stops the steps after it.
 */
#include "platform/files/StagedFile.h"

#include "platform/base/LastError.h"
#include "platform/files/HostFiles.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The only way by which a file without a name can be given one.
std::string PathOfDescriptor(const Descriptor& file)
{
    return "/proc/self/fd/" + std::to_string(file.Get());
}

bool MayWrite(const std::string& target, IfExists ifExists)
{
    const auto old = LinkStatusOf(target);
    // Only a target known to be missing may be created; any other error means that its state is
    // unknown.
    if (!old)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    if (ifExists == IfExists::Fail)
        return Fail(ERROR_FILE_EXISTS);
    return (!S_ISDIR(old->st_mode) && !IsReadOnly(*old)) || Fail(ERROR_ACCESS_DENIED);
}

// As far as the user's rights and the file system allow.
void TakeOverPermissions(int file, const std::string& replaced)
{
    const auto old = LinkStatusOf(replaced);
    if (!old || !S_ISREG(old->st_mode))
        return;
    // Giving a file to another user needs special rights, so failing that at least the group is
    // kept.
    if (fchown(file, old->st_uid, old->st_gid) != 0)
        std::ignore = fchown(file, geteuid(), old->st_gid);
    fchmod(file, old->st_mode & ACCESSPERMS);
}

} // namespace

StagedFile::StagedFile(std::u16string_view devicePath, IfExists ifExists) : m_ifExists(ifExists)
{
    // Replace may bring in a new spelling beside an old one. Otherwise "readme" finds an existing
    // "README", and with Fail that one stands in the way.
    const auto target = ToHostPath(devicePath, ifExists == IfExists::Replace ? Spelling::Exact : Spelling::Any);
    m_target = target.value_or("");
    Note(target && Open());
}

StagedFile::StagedFile(std::string hostPath, IfExists ifExists) : m_target(std::move(hostPath)), m_ifExists(ifExists)
{
    Note(Open());
}

bool StagedFile::IsGood() const
{
    // Sets the kept error again, since other calls may have changed the last error in the
    // meantime.
    return m_error == ERROR_SUCCESS || Fail(m_error);
}

bool StagedFile::Write(const void* data, std::size_t size)
{
    return IsGood() && Note(WriteAll(m_file.Get(), data, size));
}

bool StagedFile::Commit()
{
    // The target may have appeared or become read-only since the file was opened.
    return IsGood() && Note(MayWrite(m_target, m_ifExists) && PutInPlace());
}

// A file without a name vanishes with the process. Where the file system has none such, an unlisted name must do.
bool StagedFile::Open()
{
    if (!MayWrite(m_target, m_ifExists))
        return false;
    m_file = Descriptor(open(HostFolderOf(m_target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, DEFFILEMODE));
    // Without a usable /proc the file could not be named later, so that is found out before
    // anything is written.
    if (m_file && access(PathOfDescriptor(m_file).c_str(), F_OK) == 0)
        return true;
    m_aside.emplace(HostFolderOf(m_target));
    m_file = Descriptor(open(m_aside->Path().c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, DEFFILEMODE));
    return m_file || FailWithErrno();
}

bool StagedFile::PutInPlace()
{
    TakeOverPermissions(m_file.Get(), m_target);
    // The content must reach the storage before the rename does. Otherwise a power cut could leave
    // the target's name on an incomplete file.
    if (fsync(m_file.Get()) != 0)
        return FailWithErrno();
    // linkat cannot replace an existing target, so the nameless file first gets a name beside it
    // and is then renamed like any other.
    if (!m_aside) {
        m_aside.emplace(HostFolderOf(m_target));
        if (linkat(AT_FDCWD, PathOfDescriptor(m_file).c_str(), AT_FDCWD, m_aside->Path().c_str(), AT_SYMLINK_FOLLOW) !=
            0)
            return FailWithErrno();
    }
    m_file = Descriptor();
    if (m_ifExists == IfExists::Fail) {
        if (!RenameWithoutReplacing(m_aside->Path(), m_target))
            return false;
    } else if (rename(m_aside->Path().c_str(), m_target.c_str()) != 0) {
        return FailWithErrno();
    }
    m_aside.reset();
    // The new content is already in place, so a failure here concerns only whether the name
    // outlasts a power cut.
    return SyncFolder(HostFolderOf(m_target));
}

bool StagedFile::Note(bool succeeded)
{
    if (!succeeded)
        m_error = GetLastError();
    return succeeded;
}

} // namespace platform
