// How the main window follows what other programs do to the browsed folder.
#include "shell/MainWnd.h"

#include "media/common/Log.h"
#include "media/common/Paths.h"
#include "shell/FolderWatcher.h"
#include "shell/browser/PathMenu.h"
#include "shell/browser/ThumbnailView.h"
#include "shell/properties/PropertiesView.h"
#include "views/QMVConnector.h"
#include "views/setas/SetAs.h"
#include "views/slideshow/SlideshowView.h"
#include "views/viewer/ImageView.h"

namespace {

// The name under which a record speaks of the watched folder itself.
constexpr std::u16string_view kWatchedFolder = u"\\";

} // namespace

void CMainWnd::OnFolderChanges()
{
    // A command that is under way must find the items as it left them. The changes will be announced again.
    if (IsInModalLoop())
        return;
    const std::vector<FolderChange> changes = m_ptFolderWatcher->TakeChanges();
    if (changes.empty())
        return;

    OutputDebugStringW(u"FolderChangeNoti - Enter\r\n");
    try {
        for (const FolderChange& change : changes) {
            if (change.generation == m_ptMediaContainer->GetGeneration())
                OnFolderChange(change);
        }
    } catch (const std::exception&) {
        OutputDebugStringW(u"FolderChangeNoti - wrong CRITICAL_SECTION handle\r\n");
    }
    OutputDebugStringW(u"FolderChangeNoti - Leave\r\n");

    m_ptQMVConnector->OnFolderChanged();
    m_ptSlideshowView->OnFolderChanged();
}

void CMainWnd::OnFolderChange(const FolderChange& change)
{
    switch (change.action) {
    case FILE_ACTION_ADDED: OnFileAdded(change.name); break;
    case FILE_ACTION_REMOVED: change.name == kWatchedFolder ? OnRootRemoved() : OnFileRemoved(change.name); break;
    case FILE_ACTION_MODIFIED: m_ptMediaContainer->RefreshItemByName(change.name); break;
    case FILE_ACTION_RENAMED_OLD_NAME: m_szOldName = change.name; break;
    case FILE_ACTION_RENAMED_NEW_NAME: OnFileRenamed(std::exchange(m_szOldName, {}), change.name); break;
    case FILE_ACTION_CHANGE_COMPLETED: OnFileChangeCompleted(change.name); break;
    default: break;
    }
}

void CMainWnd::OnFileAdded(std::u16string_view name)
{
    if (m_ptMediaContainer->AddMedia(name))
        UpdatePage(PAGEOP_ADDED, INVALID_MEDIA_INDEX);
    else
        RedrawItem(name); // it may have replaced a listed file
}

void CMainWnd::OnFileRemoved(std::u16string_view name)
{
    if (IsShownInView(name))
        return;
    const int index = m_ptMediaContainer->DeleteMedia(name).index;
    if (index == INVALID_MEDIA_INDEX)
        return;
    g_ptLogger->Trace(u"CMainWnd::OnFileRemoved - DeleteMedia completed\r\n");
    UpdatePage(PAGEOP_REMOVED, index);
}

void CMainWnd::OnFileRenamed(std::u16string_view oldName, std::u16string_view newName)
{
    // Of two items that become one, a view keeps its own.
    if (IsShownInView(oldName) && !IsShownInView(newName))
        OnFileRemoved(newName);

    if (m_ptMediaContainer->RenameMedia(oldName, newName)) {
        RedrawItem(newName);
    } else {
        OnFileRemoved(oldName);
        OnFileAdded(newName);
    }
}

void CMainWnd::OnFileChangeCompleted(std::u16string_view name)
{
    if (m_ptMediaContainer->RefreshItemByName(name))
        RedrawItem(name);
}

void CMainWnd::OnRootRemoved()
{
    CBrowser* browser = m_ptActiveBrowser;
    m_ptSlideshowView->OnClose();
    m_ptPropertiesView->Close();
    m_ptSetAs->Close();
    CloseViews();
    m_ptActiveBrowser = browser;
    UpdateOrientation();

    const WaitCursor wait;
    if (m_ptPathMenu->GetRootId() == ROOT_CARD)
        m_ptPathMenu->SwitchRoot(false);
    else
        m_ptPathMenu->Rebuild({});
    m_ptMediaContainer->ScanFolder(m_ptPathMenu->GetPath());
    m_ptMediaContainer->ApplyFilter();
    m_ptMediaContainer->SortMedia();
    UpdateUpSoftKey();
    if (browser) {
        browser->SetPageInfoAndScroll(PAGEOP_FIRST);
        browser->RefreshView(true);
    }
}

bool CMainWnd::IsShownInView(std::u16string_view name) const
{
    const CMediaItem* current = m_ptMediaContainer->GetCurrentItem();
    return m_nViewMode == VIEW_MODE_EXPAND && current && current->GetFileName() == name;
}

void CMainWnd::OnViewerSteppedFrom(const CMediaItem& item)
{
    if (SettleHeldItem(item)) {
        m_ptQMVConnector->OnFolderChanged();
        m_ptSlideshowView->OnFolderChanged();
    }
}

// The records of a file on display were put off, and some may have been missed while a picture was being saved, so
// the item that a view lets go of is compared with what is on disk: a file that has gone, or that has become a
// folder or the other way round, is taken out of the list and added again as it is now. True when the list changed.
bool CMainWnd::SettleHeldItem(const CMediaItem& item)
{
    // A file opened by itself is watched by nobody, and leaves with the view.
    if (!m_ptMediaContainer->GetChangeHandle() || IsShownInView(item.GetFileName()))
        return false;
    const std::u16string path = item.GetFullPath(); // it outlives the item
    const std::optional<FIND_DATA> entry = GetFileAttributesExW(path);
    if (entry && entry->IsFolder() == (item.GetMediaType() == MEDIA_TYPE_FOLDER))
        return false;

    OnFileRemoved(NameOf(path));
    if (entry)
        OnFileAdded(NameOf(path));
    return true;
}

void CMainWnd::UpdatePage(BrowserPageOp op, int index)
{
    if (m_ptActiveBrowser && m_ptActiveBrowser->SetPageInfoAndScroll(op, index) && IsBrowsing())
        m_ptActiveBrowser->RefreshView();
}

void CMainWnd::RedrawItem(std::u16string_view name)
{
    if (IsShownInView(name))
        InvalidateRect(m_ptImageView->GetHwnd(), nullptr, false);
    else if (IsBrowsing() && m_ptThumbnailView->RefreshThumbnail(name))
        InvalidateRect(m_ptThumbnailView->GetHwnd(), nullptr, false);
}
