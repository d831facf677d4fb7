// The file commands: the marks, the program's own clipboard, paste, delete, rename and new folder.
#pragma once

#include "media/library/MediaItem.h"
#include "platform/Files.h"

#include <vector>

class CMediaContainer;
class FileProgress;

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

    bool HasClipboard() const { return !m_pClipboard.empty(); }
    bool CanCopy() const;
    void ClearClipboard() { m_pClipboard.clear(); }
    void CopyToClipboard(HWND owner, bool cut);

    // False when the clipboard is empty or the paste is refused. The page learns of new files by change records.
    bool Paste(HWND owner);

    // DeleteFiles takes exactly what the last ConfirmDelete named, and tells whether anything went.
    bool ConfirmDelete(HWND owner);
    bool DeleteFiles(HWND owner);

    void NewFolder(HWND owner);
    void Rename(HWND owner);

private:
    // An item by its path, so that it outlives the container's.
    struct ClipboardEntry {
        std::u16string folder; // as it is truly spelt
        std::u16string name;
        MediaType type;

        std::u16string Path() const;
        bool IsFolder() const { return type == MEDIA_TYPE_FOLDER; }
    };
    using Entries = std::vector<ClipboardEntry>;

    CFileOperation();

    // The marked items, or the current one.
    Entries GetSubjects(bool marked) const;

    // Paste. Each step gives false to end it.
    bool CheckPaste(const std::u16string& folder) const;
    bool PasteEntry(const ClipboardEntry& entry, const std::u16string& folder, FileProgress& progress) const;
    bool Replace(const ClipboardEntry& entry, const std::u16string& folder, const FIND_DATA& old,
                 FileProgress& progress) const;
    bool CopyOrMoveFile(const std::u16string& target, const ClipboardEntry& entry, WORD flags,
                        FileProgress& progress) const;
    std::optional<FIND_DATA> FindClash(const ClipboardEntry& entry, const std::u16string& folder) const;
    int ConfirmReplace(std::u16string_view name, bool isFolder) const;
    int ShowBox(UINT captionId, UINT textId, std::u16string_view name, UINT type) const;

    bool DeleteFileEx(const ClipboardEntry& entry, FileProgress& progress) const;

    // What OK does in the name dialogs. Each gives true when the dialog may close.
    bool OnNewFolderCommand(HWND dialog, const std::u16string& name) const;
    static bool RenameItem(const ClipboardEntry& item, HWND dialog, const std::u16string& name);

    CMediaContainer* m_ptMediaContainer;
    bool m_bCut = false;
    int m_nSelectedCount = 0;
    Entries m_pClipboard;
    Entries m_confirmed; // for deletion
    HWND m_hOwnerWnd = nullptr;
};
