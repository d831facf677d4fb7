#include "platform/files/Transfer.h"

#include "platform/base/LastError.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {

bool LeadsToFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool MayTransfer(const Tree& source, const std::string& target, IfExists ifExists)
{
    if (LeadsInto(HostFolderOf(target), source.RootStatus()))
        return Fail(ERROR_INVALID_PARAMETER);
    const auto old = LinkStatusOf(target);
    if (!old)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    if (ifExists == IfExists::Fail)
        return Fail(ERROR_ALREADY_EXISTS);
    // The source may be a link to what it would replace.
    if (IsSameFile(source.RootStatus(), *old) || LeadsInto(HostFolderOf(source.Root()), *old) ||
        LeadsInto(source.Root(), *old))
        return Fail(ERROR_INVALID_PARAMETER);
    if (IsReadOnly(*old) || LeadsToFolder(target) != LeadsToFolder(source.Root()))
        return Fail(ERROR_ACCESS_DENIED);
    return MayRemove(target);
}

// Leaves the last error alone.
void Discard(const std::string& path)
{
    const DWORD error = GetLastError();
    if (const auto tree = Tree::Survey(path))
        tree->Remove();
    SetLastError(error);
}

// Puts `fresh` in the place of `target`, and tells where the old one is now.
std::optional<std::string> Displace(const std::string& fresh, const std::string& target)
{
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return fresh;
    if (errno != EINVAL && errno != ENOSYS) {
        FailWithErrno();
        return std::nullopt;
    }
    // This file system takes two steps. Between them the old one has a name that the user can find.
    std::string old = HostFolderOf(target) + "/Replaced " + std::to_string(getpid());
    if (!RenameWithoutReplacing(target, old))
        return std::nullopt;
    if (RenameWithoutReplacing(fresh, target))
        return old;
    std::rename(old.c_str(), target.c_str());
    return std::nullopt;
}

bool PutInPlace(const std::string& fresh, const std::string& target, IfExists ifExists)
{
    if (ifExists == IfExists::Fail || !LinkStatusOf(target))
        return RenameWithoutReplacing(fresh, target) && SyncFolder(HostFolderOf(target));
    if (!LeadsToFolder(target))
        return (std::rename(fresh.c_str(), target.c_str()) == 0 || FailWithErrno()) && SyncFolder(HostFolderOf(target));

    const auto old = Displace(fresh, target);
    if (!old || !SyncFolder(HostFolderOf(target)))
        return false;
    const std::string aside = AsidePath(*old);
    Discard(RenameWithoutReplacing(*old, aside) ? aside : *old);
    return true;
}

bool CopyOneFile(const std::string& source, const std::string& target, IfExists ifExists, const Progress& progress)
{
    const Descriptor from = OpenHostFile(source);
    if (!from)
        return false;
    StagedFile to(target, ifExists);
    return to.IsGood() && CopyContents(from.Get(), to.FileDescriptor(), progress) && to.Commit();
}

} // namespace

bool CopyTree(const Tree& source, const std::string& target, IfExists ifExists, const Progress& progress)
{
    if (!MayTransfer(source, target, ifExists))
        return false;
    if (S_ISREG(source.RootStatus().st_mode))
        return CopyOneFile(source.Root(), target, ifExists, progress);
    const std::string aside = AsidePath(target);
    if (source.CopyTo(aside, progress) && PutInPlace(aside, target, ifExists))
        return true;
    Discard(aside);
    return false;
}

bool MoveTree(const Tree& source, const std::string& target, IfExists ifExists, const Progress& progress)
{
    if (!MayRemove(source.Root()) || !MayTransfer(source, target, ifExists))
        return false;
    if (PutInPlace(source.Root(), target, ifExists))
        return true;
    return GetLastError() == ERROR_NOT_SAME_DEVICE && CopyTree(source, target, ifExists, progress) &&
           SyncFolder(HostFolderOf(target)) && source.RemoveCopied();
}

} // namespace platform
