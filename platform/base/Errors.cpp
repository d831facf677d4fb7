/*
 * Keeps an error code for each thread, turns the host's errno into such a code, and turns a code
 * into an English sentence. A failing call goes through Fail or FailWithErrno, which store the
 * code and give false, so it can return their result directly. The caller then reads the code with
 * GetLastError on the same thread. Success does not reset the code by itself, so it tells
 * something only right after a failure.
 */
#include "platform/Errors.h"

#include "platform/base/LastError.h"

#include <algorithm>
#include <cerrno>

namespace {

// Starts as ERROR_SUCCESS in each thread. As no thread sees another's code, it needs no lock.
thread_local DWORD t_lastError = ERROR_SUCCESS;

struct Message {
    DWORD error;
    std::u16string_view text;
};

// Searched from the front, so the order does not matter as long as no code stands here twice.
constexpr Message kMessages[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, u"The file cannot be found."},
    {ERROR_PATH_NOT_FOUND, u"The folder cannot be found."},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open."},
    {ERROR_ACCESS_DENIED, u"Access is denied. The file or folder is protected."},
    {ERROR_INVALID_HANDLE, u"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory."},
    {ERROR_OUTOFMEMORY, u"There is not enough memory."},
    {ERROR_NOT_SAME_DEVICE, u"The file cannot be moved to another storage."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_WRITE_PROTECT, u"The storage is write-protected."},
    {ERROR_GEN_FAILURE, u"The operation failed."},
    {ERROR_SHARING_VIOLATION, u"The file is in use by another program."},
    {ERROR_NOT_SUPPORTED, u"The operation is not supported."},
    {ERROR_FILE_EXISTS, u"A file of that name already exists."},
    {ERROR_INVALID_PARAMETER, u"The request is not valid."},
    {ERROR_DISK_FULL, u"There is not enough space on the storage."},
    {ERROR_INVALID_NAME, u"The name is not valid."},
    {ERROR_DIR_NOT_EMPTY, u"The folder is not empty."},
    {ERROR_ALREADY_EXISTS, u"A file or folder of that name already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The name is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_IO_DEVICE, u"The storage cannot be read or written."},
    {ERROR_CANCELLED, u"The operation was cancelled."},
    {ERROR_FILE_READ_ONLY, u"It is, or holds, a read-only file."},
};

// Several errno values share a code, so the way back is lost: ENOSPC, EDQUOT and EFBIG all give
// ERROR_DISK_FULL. What is not listed, even 0, gives ERROR_GEN_FAILURE, so a failure is never
// reported as ERROR_SUCCESS.
DWORD ErrorFromErrno(int code)
{
    switch (code) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EILSEQ: return ERROR_INVALID_NAME;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EIO: return ERROR_IO_DEVICE;
    default: return ERROR_GEN_FAILURE;
    }
}

} // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

std::u16string FormatMessageW(DWORD error)
{
    // A code without an entry gives an empty text, which callers must be ready for.
    const auto* message = std::ranges::find(kMessages, error, &Message::error);
    return message == std::end(kMessages) ? std::u16string() : std::u16string(message->text);
}

bool platform::Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

bool platform::FailWithErrno()
{
    // Call this directly after the host's call that failed, since another call in between may
    // change errno.
    return Fail(ErrorFromErrno(errno));
}
