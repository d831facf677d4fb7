// The file commands: the marks, the program's own clipboard, paste, delete, rename and new folder.
#pragma once

#include "media/library/MediaItem.h"
#include "platform/Types.h"

#include <vector>

class CMediaContainer;

enum SelectMode { SELECT_TOGGLE = 0, SELECT_ALL = 1, SELECT_NONE = 2 };

// Every command takes the window that owns its boxes and dialogs.
class CFileOperation {
public:
    static CFileOperation* getInstance();
    static void releaseInstance();

    // How many items of the filtered list are marked. The main window passes the container's changes on.
    int GetSelectedCount() const { return m_nSelectedCount; }
    void AddSelectedCount(int count) { m_nSelectedCount += count; }
    void ResetSelectedCount() { m_nSelectedCount = 0; }

    // Folders never carry a mark, so toggling one gives false.
    bool Select(SelectMode mode, CMediaItem* item = nullptr);

    bool HasClipboard() const { return !m_clipboard.empty(); }
    bool CanCopy() const;
    void ClearClipboard() { m_clipboard.clear(); }
    void CopyToClipboard(HWND owner, bool cut);

    // False when the clipboard is empty or the paste is refused. The page learns of new files by change records.
    bool Paste(HWND owner);

    // DeleteFiles takes exactly what the last ConfirmDelete named, and tells whether anything went.
    bool ConfirmDelete(HWND owner);
    bool DeleteFiles(HWND owner);

    void NewFolder(HWND owner);
    void Rename(HWND owner);

private:
    CMediaContainer* m_ptMediaContainer = nullptr;
    bool m_bCut = false;
    int m_nSelectedCount = 0;
    std::vector<std::u16string> m_clipboard;
    HWND m_hOwnerWnd = nullptr;
};
