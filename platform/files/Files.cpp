#include "platform/Files.h"

#include "platform/base/LastError.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"

#include <sys/statvfs.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr mode_t kWritePermissions = S_IWUSR | S_IWGRP | S_IWOTH;

bool Succeeded(int result)
{
    return result == 0 || FailWithErrno();
}

} // namespace

bool SetFileAttributesW(std::u16string_view path, DWORD attributes)
{
    const auto hostPath = ToHostPath(path, Spelling::Exact);
    const auto status = hostPath ? LinkStatusOf(*hostPath) : std::nullopt;
    if (!hostPath || !status)
        return false;
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (!S_ISREG(status->st_mode) || readOnly == IsReadOnly(*status))
        return true;
    return Succeeded(
        chmod(hostPath->c_str(), readOnly ? status->st_mode & ~kWritePermissions : status->st_mode | S_IWUSR));
}

bool CreateDirectoryW(std::u16string_view path)
{
    const auto hostPath = ToHostPath(path);
    return hostPath && Succeeded(mkdir(hostPath->c_str(), ACCESSPERMS));
}

bool RemoveDirectoryW(std::u16string_view path)
{
    const auto hostPath = ToHostPath(path, Spelling::Exact);
    return hostPath && MayRemove(*hostPath) && Succeeded(rmdir(hostPath->c_str()));
}

bool DeleteFileW(std::u16string_view path)
{
    const auto hostPath = ToHostPath(path, Spelling::Exact);
    const auto status = hostPath ? LinkStatusOf(*hostPath) : std::nullopt;
    if (!hostPath || !status)
        return false;
    return IsReadOnly(*status) ? Fail(ERROR_ACCESS_DENIED) : Succeeded(unlink(hostPath->c_str()));
}

bool CopyFileW(std::u16string_view source, std::u16string_view target, bool failIfExists)
{
    const Descriptor from = OpenForReading(source);
    if (!from)
        return false;
    StagedFile to(target, failIfExists ? IfExists::Fail : IfExists::Replace);
    return to.IsGood() && CopyContents(from.Get(), to.FileDescriptor(), {}) && to.Commit();
}

bool MoveFileW(std::u16string_view source, std::u16string_view target)
{
    const auto from = ToHostPath(source, Spelling::Exact);
    auto to = ToHostPath(target);
    if (from && to == from) // only the spelling changes
        to = ToHostPath(target, Spelling::Exact);
    return from && to && MayRemove(*from) && RenameWithoutReplacing(*from, *to);
}

std::optional<STORE_INFORMATION> GetStoreInformation()
{
    struct statvfs store {};
    if (!Succeeded(statvfs(DeviceFolder().c_str(), &store)))
        return std::nullopt;
    return STORE_INFORMATION{store.f_bavail * store.f_frsize};
}

std::u16string SHGetSpecialFolderPathW(int folder, bool create)
{
    const std::u16string path = folder == CSIDL_APPDATA ? u"\\Application Data" : u"\\My Documents\\My Pictures";
    for (std::size_t end = 0; create && end != std::u16string::npos;) {
        end = path.find(u'\\', end + 1);
        CreateDirectoryW(path.substr(0, end));
    }
    return GetLongPathNameW(path);
}
