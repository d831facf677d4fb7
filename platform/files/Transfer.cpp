#include "platform/files/Transfer.h"

#include "platform/base/LastError.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>

namespace platform {

namespace {

// Leaves room in a name for what NameBeside puts before it.
constexpr std::size_t kLongestKeptName = 230;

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
    // The source may be, or hold, a link to what it would replace.
    if (IsSameFile(source.RootStatus(), *old) || LeadsInto(HostFolderOf(source.Root()), *old) ||
        source.HoldsLinkInto(*old))
        return Fail(ERROR_INVALID_PARAMETER);
    if (IsReadOnly(*old) || LeadsToFolder(target) != LeadsToFolder(source.Root()))
        return Fail(ERROR_ACCESS_DENIED);
    return MayRemove(target);
}

// A free name, for a folder that the user must be able to find and tell from the real one after a kill.
std::string NameBeside(const std::string& path, const std::string& word)
{
    const std::string name = HostNameOf(path);
    const std::string start = HostFolderOf(path) + '/' + word;
    const std::string end = name.size() <= kLongestKeptName ? ' ' + name : " folder";
    std::string candidate = start + end;
    for (int number = 2; LinkStatusOf(candidate); ++number)
        candidate = (start + " (").append(std::to_string(number)).append(")").append(end);
    return candidate;
}

bool ReplaceFolderInTwoSteps(const std::string& fresh, const std::string& target)
{
    const std::string old = NameBeside(target, "Replaced");
    if (!RenameWithoutReplacing(target, old))
        return false;
    if (!RenameWithoutReplacing(fresh, target)) {
        std::rename(old.c_str(), target.c_str());
        return false;
    }
    if (!SyncFolder(HostFolderOf(target)))
        return false;
    if (const Aside aside(HostFolderOf(target)); !RenameWithoutReplacing(old, aside.Path()))
        Discard(old);
    return true;
}

// Only what lies aside is exchanged with the old folder: under a source's name, the old one would pass for the new.
bool ReplaceFolder(const std::string& fresh, const std::string& target)
{
    if (!IsAsideName(HostNameOf(fresh)))
        return ReplaceFolderInTwoSteps(fresh, target);
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return SyncFolder(HostFolderOf(target));
    return errno == EINVAL || errno == ENOSYS ? ReplaceFolderInTwoSteps(fresh, target) : FailWithErrno();
}

bool PutInPlace(const std::string& fresh, const std::string& target, IfExists ifExists)
{
    if (ifExists == IfExists::Fail || !LinkStatusOf(target))
        return RenameWithoutReplacing(fresh, target) && SyncFolder(HostFolderOf(target));
    if (LeadsToFolder(target))
        return ReplaceFolder(fresh, target);
    return (std::rename(fresh.c_str(), target.c_str()) == 0 || FailWithErrno()) && SyncFolder(HostFolderOf(target));
}

// A folder gives up its name first. Half emptied under that name, it would be moved again, over its whole copy.
bool RemoveSource(const Tree& source)
{
    if (!S_ISDIR(source.RootStatus().st_mode))
        return source.RemoveCopied(source.Root());
    const std::string moved = NameBeside(source.Root(), "Moved");
    if (!RenameWithoutReplacing(source.Root(), moved) || !source.RemoveCopied(moved))
        return false;
    return !LinkStatusOf(moved) || RenameWithoutReplacing(moved, source.Root()); // with what was not copied
}

bool SharesFileSystem(const Tree& source, const std::string& target)
{
    const auto from = StatusOf(HostFolderOf(source.Root()));
    const auto to = StatusOf(HostFolderOf(target));
    return !from || !to || from->st_dev == to->st_dev || Fail(ERROR_NOT_SAME_DEVICE);
}

// A name may keep its trailing dots here and lose them there, and then the next listing sweeps it away as unfinished
// work.
bool MayCarryNames(const Tree& source, const std::string& target)
{
    return !source.HoldsAsideLookalike() || SharesFileSystem(source, target) || Fail(ERROR_INVALID_NAME);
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
    if (!MayTransfer(source, target, ifExists) || !MayCarryNames(source, target))
        return false;
    if (S_ISREG(source.RootStatus().st_mode))
        return CopyOneFile(source.Root(), target, ifExists, progress);
    const Aside aside(HostFolderOf(target));
    return source.CopyTo(aside.Path(), progress) && PutInPlace(aside.Path(), target, ifExists);
}

bool MoveTree(const Tree& source, const std::string& target, IfExists ifExists, const Progress& progress)
{
    if (!MayRemove(source.Root()) || !MayTransfer(source, target, ifExists))
        return false;
    if (SharesFileSystem(source, target) && PutInPlace(source.Root(), target, ifExists))
        return true;
    return GetLastError() == ERROR_NOT_SAME_DEVICE && CopyTree(source, target, ifExists, progress) &&
           RemoveSource(source);
}

} // namespace platform
