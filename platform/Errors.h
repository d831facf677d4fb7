// Error codes, each thread's last error, and their texts.
#pragma once

#include "platform/Types.h"

// Two numberings of outcomes meet here: plain error codes, where zero is success, and signed
// HRESULTs, where the sign tells failure from success. HResultFromError leads from the first to
// the second, so a caller can turn what GetLastError gives into a result that FAILED recognises.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_IO_DEVICE = 1117;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_FILE_READ_ONLY = 6009;

DWORD GetLastError();
void SetLastError(DWORD error);

// One sentence for the user, without a line break; empty for an unknown code.
std::u16string FormatMessageW(DWORD error);

constexpr HRESULT S_OK = 0;
// Not negative, so SUCCEEDED accepts it too; only a comparison with S_OK tells the two apart.
constexpr HRESULT S_FALSE = 1;
// The top bit is set in each E_ value, so the cast makes it negative, which SUCCEEDED and FAILED
// rely on.
constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000A);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}

constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}

// The failure that stands for an error code. It is a failure even when the code is ERROR_SUCCESS.
constexpr HRESULT HResultFromError(DWORD error)
{
    constexpr DWORD kSystemFailure = 0x80070000;
    // ERROR_OUTOFMEMORY, 14, becomes 0x8007000E, which equals E_OUTOFMEMORY, but
    // ERROR_NOT_ENOUGH_MEMORY, 8, becomes 0x80070008 and does not. Likewise ERROR_CANCELLED gives
    // 0x800704C7, not E_ABORT. Only the low 16 bits of the code are kept.
    return error == ERROR_SUCCESS ? E_FAIL : static_cast<HRESULT>(kSystemFailure | LOWORD(error));
}
