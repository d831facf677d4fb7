// The shell's file operation: copies, moves, deletes or renames one file, link or whole folder.
#pragma once

#include "platform/Errors.h"

namespace platform {
class ProgressBox;
}

// One box, with a title, a bar and "Cancel", for a whole series of operations. It comes up once they take a while.
class FileProgress {
public:
    FileProgress(HWND owner, std::u16string_view title, std::size_t operations);
    ~FileProgress();

    // Shows how far the present operation has come, from 0 to 1. False once the user has cancelled.
    [[nodiscard]] bool Advance(double fraction);
    void NextOperation() { ++m_done; }

    // Makes way for another box, until the next operation has taken a while.
    void Hide();

private:
    HWND m_owner;
    std::u16string m_title;
    std::size_t m_operations;
    std::size_t m_done = 0;
    std::unique_ptr<platform::ProgressBox> m_box;
};

enum FileFunction { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };

// Lets a copy or a move replace what has exactly the target's name: a file by a file, a folder by a folder.
constexpr WORD FOF_NOCONFIRMATION = 0x10;

struct SHFILEOPSTRUCT {
    HWND hwnd = nullptr;
    FileFunction wFunc = FO_COPY;
    std::u16string pFrom; // spelt exactly as GetLongPathNameW gives it
    std::u16string pTo;   // the whole new path
    WORD fFlags = 0;
    FileProgress* pProgress = nullptr;
};

// Gives ERROR_SUCCESS, ERROR_CANCELLED or another error code, which is also the last error.
//
// A copy or a move is all or nothing, and keeps the times. What it replaces, and the source of a move, go only once
// the new one is whole and synced. No link is followed. A file copied onto itself becomes "Copy of " and its name.
// A delete refuses whatever is or holds a read-only file, and a rename never overwrites; both say why they failed.
DWORD SHFileOperationW(const SHFILEOPSTRUCT& operation);
