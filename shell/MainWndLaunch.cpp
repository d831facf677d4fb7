// How the main window applies a launch request, its own or one that a second start hands over.
#include "shell/MainWnd.h"

#include "media/common/Log.h"
#include "media/common/Paths.h"
#include "shell/browser/PathMenu.h"
#include "shell/browser/ThumbnailView.h"
#include "shell/properties/PropertiesView.h"
#include "views/QMVConnector.h"
#include "views/editor/ImageEditView.h"
#include "views/setas/SetAs.h"
#include "views/slideshow/SlideshowView.h"
#include "views/viewer/ImageView.h"

#include <cstring>

namespace {

// As the container spells a folder: with a backslash before each name and none at the end, so the root is empty.
std::u16string NormalizeFolder(std::u16string_view path)
{
    while (path.ends_with(kPathSeparator))
        path.remove_suffix(1);
    return path.empty() || path.starts_with(kPathSeparator) ? std::u16string(path) : JoinPath({}, path);
}

} // namespace

void CMainWnd::OnCopyData(const COPYDATASTRUCT& data)
{
    LaunchRequest request;
    if (data.dwData != COPYDATA_LAUNCH_REQUEST || data.cbData != sizeof request)
        return;
    std::memcpy(&request, data.lpData, sizeof request);
    m_keptLaunch = {request, m_ptImageEditView->IsAskingToUndo()};
    // The second start waits for the end of this message, so a question comes only after it.
    if (ThrowsAwayChanges(request))
        return KeepLaunch();
    OnKeptLaunch();
}

// "Loading" is cleared meanwhile, so that a later start is heard too, and the last wins.
void CMainWnd::KeepLaunch()
{
    PostMessageAfterModalLoop(m_hWnd, WM_KEPTLAUNCH);
    SetLoading(false);
}

// An open menu, box or dialog is about the items as they are now, and what the user does in it is not to be lost: the
// request waits for it to end. The editor's changes go only on the user's "Yes", as at the back key, to which a request
// that came under that key's question is held too. After "No" the user goes on editing, and the request is dropped
// with any that came while they were asked.
void CMainWnd::OnKeptLaunch()
{
    if (m_keptLaunch && IsInModalLoop())
        return KeepLaunch();
    const std::optional<KeptLaunch> kept = std::exchange(m_keptLaunch, std::nullopt);
    if (!kept)
        return;
    if (ThrowsAwayChanges(kept->request) && (kept->answered || !m_ptImageEditView->MayUndoAllChanges()))
        return m_keptLaunch.reset();
    Launch(std::exchange(m_keptLaunch, std::nullopt).value_or(*kept).request);
}

// A start that asks for nothing in particular leaves the user where they are.
bool CMainWnd::AsksForNothing(const LaunchRequest& request) const
{
    const bool inFolder =
        m_nViewMode == VIEW_MODE_BROWSER || (m_nViewMode == VIEW_MODE_EXPAND && !m_ptImageView->IsOpenedExternally());
    return !request.bParsed && inFolder;
}

// Only a request to browse or to open a file closes the views, and the editor with them.
bool CMainWnd::ThrowsAwayChanges(const LaunchRequest& request) const
{
    const bool closesViews =
        (request.nMode == LAUNCH_MODE_PATH || request.nMode == LAUNCH_MODE_FILE) && !AsksForNothing(request);
    return closesViews && m_ptImageEditView->HasUnsavedChanges();
}

void CMainWnd::Launch(const LaunchRequest& request)
{
    m_ptMediaContainer->ResetSortType();
    g_ptLogger->Trace(u"Main : WM_COPYDATA : context setting \n");
    if (AsksForNothing(request))
        return SetLoading(false);

    m_nLaunchFrom = request.nFrom;
    Initialize(request);
    g_ptLogger->Trace(u"Main : WM_COPYDATA : Initialize() \n");
}

bool CMainWnd::Initialize(const LaunchRequest& request)
{
    m_ptSlideshowView->Show(false, nullptr);
    m_ptPropertiesView->Hide();
    m_ptSetAs->Close();

    bool shown = true;
    if (request.nMode == LAUNCH_MODE_PATH)
        BrowseFolder(NormalizeFolder(request.Path()), request.nTypeMask);
    else if (request.nMode == LAUNCH_MODE_FILE)
        shown = LoadExpandViewDirect(request.Path());
    SetLoading(false);
    return shown;
}

// With no browser active, a closing view does not bring back the page that is about to be replaced.
void CMainWnd::CloseViews()
{
    m_ptActiveBrowser = nullptr;
    m_ptQMVConnector->CloseAllExpandViews();
}

void CMainWnd::BrowseFolder(const std::u16string& path, int typeMask)
{
    CloseViews();
    if (typeMask != m_nTypeTab)
        CreateSoftKeyBar(typeMask);
    m_nTypeTab = typeMask;
    m_nViewMode = VIEW_MODE_BROWSER;
    m_ptActiveBrowser = m_ptThumbnailView.get();
    UpdateOrientation();
    ShowWindow(m_hWnd, SW_SHOW);
    if (m_nLaunchFrom != LAUNCH_FROM_NONE)
        SHDoneButton(m_hWnd, SHDB_SHOW);

    // Only a folder that is being watched is up to date. A file opened by itself leaves none.
    if (path != m_ptMediaContainer->GetPath() || !m_ptMediaContainer->GetChangeHandle()) {
        m_ptMediaContainer->ScanFolder(path);
        m_ptPathMenu->Rebuild(path);
    }
    m_ptMediaContainer->ApplyFilter(typeMask);
    m_ptMediaContainer->SortMedia();
    UpdateUpSoftKey();
    InvalidateRect(m_hWnd, nullptr, true);
    m_ptActiveBrowser->Show(m_hWnd);
}

// The window comes up only for a file that a view takes, so that a start that shows nothing leaves nothing on screen.
bool CMainWnd::LoadExpandViewDirect(std::u16string_view path)
{
    CloseViews();
    m_nViewMode = VIEW_MODE_EXPAND;

    CMediaItem* item = m_ptMediaContainer->LoadSingleMedia(path);
    if (m_ptQMVConnector->CanOpenFromExternal(item)) {
        ShowWindow(m_hWnd, SW_SHOW);
        if (m_ptQMVConnector->OpenMediaFromExternal(item))
            return true;
    }
    g_ptLogger->Trace(u"LoadExpandViewDirect: Not supported or Open failed");
    SendMessage(m_hWnd, WM_CLOSE);
    return false;
}
