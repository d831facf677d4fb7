/*
 * Deletes files in two steps: ConfirmDelete asks the user and keeps the agreed entries in
 * m_confirmed, and DeleteFiles takes them from there. Each entry is removed from the disk first
 * and from the media list after that, so a failed deletion leaves its item listed. The browser's
 * page is adjusted after each removal, not once at the end.
 */
#include "shell/files/FileOperation.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "media/common/Log.h"
#include "platform/Controls.h"
#include "platform/FileOperation.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "shell/browser/Browser.h"

#include <utility>

namespace {

// The entry of exactly this name; one that differs in case is another file.
std::optional<FIND_DATA> FindExactly(const std::u16string& path)
{
    // GetLongPathNameW gives the name as the disk spells it. If a.jpg is asked for and A.jpg is
    // there, the two differ, and the error set below makes it look like a missing file to
    // DeleteFileEx.
    if (GetLongPathNameW(path) == path)
        return GetFileAttributesExW(path);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

bool Ask(HWND owner, UINT captionId, const std::u16string& text)
{
    return MessageBoxW(owner, text, LoadText(captionId), MB_ICONWARNING | MB_YESNO) == IDYES;
}

} // namespace

bool CFileOperation::ConfirmDelete(HWND owner)
{
    m_hOwnerWnd = owner;
    // Cleared before asking, so a refusal or an empty selection leaves nothing for DeleteFiles to
    // act on.
    m_confirmed.clear();
    // In the expanded view the marks are ignored and only the current item is deleted.
    Entries subjects = GetSubjects(m_nSelectedCount != 0 && CMainWnd::getInstance()->GetViewMode() != VIEW_MODE_EXPAND);
    if (subjects.empty())
        return false;
    const ClipboardEntry& first = subjects.front();
    bool agreed = false;
    if (subjects.size() > 1)
        agreed = Ask(owner, IDS_CONFIRM_MULTIPLE_DELETE, Format(LoadText(IDS_DELETE_ITEMS), subjects.size()));
    else if (first.IsFolder())
        agreed = Ask(owner, IDS_CONFIRM_FOLDER_DELETE, Format(LoadText(IDS_DELETE_FOLDER), first.name));
    else
        agreed = Ask(owner, IDS_CONFIRM_FILE_DELETE, Format(LoadText(IDS_DELETE_FILE), first.name));
    if (agreed)
        m_confirmed = std::move(subjects);
    return agreed;
}

bool CFileOperation::DeleteFiles(HWND owner)
{
    m_hOwnerWnd = owner;
    // Taking the entries out makes an agreement good for one run; a second call without a new
    // question finds nothing.
    const Entries entries = std::exchange(m_confirmed, {});
    const WaitCursor waiting;
    FileProgress progress(owner, LoadText(IDS_DELETING_FILE), entries.size());
    bool hasDeleted = false;
    for (const ClipboardEntry& entry : entries) {
        // The first failure ends the run. With three entries and a failure at the second, the
        // first stays deleted and the third is not tried.
        if (!DeleteFileEx(entry, progress))
            break;
        progress.NextOperation();
        // The index is the place the item had in the list, and the browser needs it to adjust its
        // page. Without a valid one there is no item to account for.
        const int index = m_ptMediaContainer->DeleteMedia(entry.name).index;
        if (index == INVALID_MEDIA_INDEX) {
            g_ptLogger->Trace(u"DeleteFiles - File was already deleted.\r\n");
            continue;
        }
        hasDeleted = true;
        if (CBrowser* browser = CMainWnd::getInstance()->GetActiveBrowser())
            browser->SetPageInfoAndScroll(PAGEOP_REMOVED, index);
    }
    // True as soon as one item has left the list, even if the run stopped early.
    return hasDeleted;
}

bool CFileOperation::DeleteFileEx(const ClipboardEntry& entry, FileProgress& progress) const
{
    const std::u16string path = entry.Path();
    const auto found = FindExactly(path);
    // A file already gone counts as deleted, so the run goes on and its item is still taken out of
    // the list.
    if (!found && GetLastError() == ERROR_FILE_NOT_FOUND)
        return true; // another program was quicker
    // A folder that now bears a file's name, or the reverse, is not deleted. When the entry could
    // not be read for some other reason, the deletion is still tried.
    const bool isWhatWasNamed = !found || found->IsFolder() == entry.IsFolder();
    if (!isWhatWasNamed ||
        SHFileOperationW({.hwnd = m_hOwnerWnd, .wFunc = FO_DELETE, .pFrom = path, .pProgress = &progress}) !=
            ERROR_SUCCESS) {
        g_ptLogger->Trace(u"DeleteFileEx - File Deleting failed.\r\n");
        return false;
    }
    // An entry that is still there counts as a failure even after ERROR_SUCCESS, and so its item
    // stays in the list.
    if (FindExactly(path)) {
        g_ptLogger->Trace(u"DeleteFileEx - File Exist after deleting file.\r\n");
        return false;
    }
    return true;
}
