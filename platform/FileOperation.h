// The shell's file operation: copies, moves, deletes or renames one file, link or whole folder.
#pragma once

#include "platform/Errors.h"

enum FileFunction { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };

// Lets a copy or a move replace what has exactly the target's name: a file by a file, a folder by a folder.
constexpr WORD FOF_NOCONFIRMATION = 0x10;

struct SHFILEOPSTRUCT {
    HWND hwnd = nullptr;
    FileFunction wFunc = FO_COPY;
    std::u16string pFrom; // spelt exactly as GetLongPathNameW gives it
    std::u16string pTo;   // the whole new path
    WORD fFlags = 0;
    std::u16string lpszProgressTitle; // of the box that a long operation shows; none without a title
};

// Gives ERROR_SUCCESS, ERROR_CANCELLED or another error code, which is also the last error.
//
// A copy or a move is all or nothing, and keeps the times. What it replaces, and the source of a move, go only once
// the new one is whole and synced. No link is followed. A file copied onto itself becomes "Copy of " and its name.
// A refused delete or rename tells the user why; a rename never overwrites.
DWORD SHFileOperationW(const SHFILEOPSTRUCT& operation);
