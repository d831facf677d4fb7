// The main window's commands, and the greying of the menus that offer them.
#include "shell/MainWnd.h"

#include "media/common/CommonUtils.h"
#include "platform/Controls.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "shell/MenuRules.h"
#include "shell/browser/Browser.h"
#include "shell/files/FileOperation.h"
#include "shell/files/SendService.h"
#include "shell/properties/PropertiesView.h"
#include "shell/slideshow/SlideShowOptionsDlg.h"
#include "views/QMVConnector.h"
#include "views/setas/SetAs.h"
#include "views/slideshow/SlideshowView.h"
#include "views/viewer/ImageView.h"

namespace {

// Where the submenus stand in a menu that has "Set as".
enum SubmenuPosition : UINT { SUBMENU_SEND = 0, SUBMENU_SET_AS = 1, SUBMENU_EDIT = 3, SUBMENU_SORT = 4 };

} // namespace

void CMainWnd::OnCommand(UINT command)
{
    switch (command) {
    case IDOK: return LayoutTabBar();
    case IDM_UP: return OnUpCommand();
    case IDM_DELETE: return OnDeleteCommand();
    case IDM_PASTE: m_ptFileOperation->Paste(GetOwner()); return;
    case IDM_NEW_FOLDER: return m_ptFileOperation->NewFolder(GetOwner());
    case IDM_SELECT_ALL: return OnSelectCommand(SELECT_ALL);
    case IDM_SELECT_NONE: return OnSelectCommand(SELECT_NONE);
    case IDM_SORT_NAME: return OnSortCommand(SORT_BY_NAME);
    case IDM_SORT_DATE: return OnSortCommand(SORT_BY_DATE);
    case IDM_SORT_SIZE: return OnSortCommand(SORT_BY_SIZE);
    case IDM_PLAY_SLIDESHOW: return m_ptSlideshowView->Show(true, m_hWnd);
    case IDM_SLIDESHOW_OPTIONS: return m_ptSlideShowOptions->Show(true, GetOwner());
    default:
        if (CMediaItem* item = m_ptMediaContainer->GetCurrentItem())
            OnItemCommand(command, *item);
    }
}

void CMainWnd::OnItemCommand(UINT command, CMediaItem& item)
{
    switch (command) {
    case IDM_SEND_MESSAGE: m_ptSendService->SendAsMessage(item); break;
    case IDM_SEND_BLUETOOTH: m_ptSendService->SendViaBluetooth(item); break;
    case IDM_UPLOAD_TO_WEB: m_ptSendService->UploadToWeb(item); break;
    case IDM_CUT: m_ptFileOperation->CopyToClipboard(GetOwner(), true); break;
    case IDM_COPY: m_ptFileOperation->CopyToClipboard(GetOwner(), false); break;
    case IDM_RENAME: m_ptFileOperation->Rename(GetOwner()); break;
    case IDM_SELECT: OnSelectCommand(SELECT_TOGGLE); break;
    case IDM_PROPERTIES: m_ptPropertiesView->Show(m_hWnd, item); break;
    case IDM_SET_TODAY_BACKGROUND: OnTodayCommand(item); break;
    case IDM_SET_CALLER_ID: m_ptSetAs->SetAsCallerId(GetOwner(), item); break;
    case IDM_SET_RINGTONE: m_ptSetAs->SetAsRingtone(GetOwner(), item); break;
    case IDM_ADD_TO_NOW_PLAYING: m_ptSetAs->AddToNowPlaying(item); break;
    default: break;
    }
}

HWND CMainWnd::GetOwner() const
{
    return m_nViewMode == VIEW_MODE_EXPAND ? m_ptImageView->GetHwnd() : m_hWnd;
}

void CMainWnd::OnUpCommand()
{
    if (IsBrowsing())
        m_ptActiveBrowser->GoUp();
}

void CMainWnd::OnDeleteCommand()
{
    HWND owner = GetOwner();
    if (!m_ptFileOperation->ConfirmDelete(owner) || !m_ptActiveBrowser || !m_ptFileOperation->DeleteFiles(owner))
        return;
    if (m_ptMediaContainer->GetCount() == 0)
        m_ptActiveBrowser->SetPageInfoAndScroll(PAGEOP_REMOVED, 0);
    m_ptActiveBrowser->RefreshView();
}

void CMainWnd::OnSelectCommand(SelectMode mode)
{
    if (!m_ptActiveBrowser)
        return;
    m_ptFileOperation->Select(mode, m_ptMediaContainer->GetCurrentItem());
    InvalidateRect(m_ptActiveBrowser->GetHwnd(), nullptr, false);
}

void CMainWnd::OnSortCommand(MediaSortType type)
{
    if (!IsBrowsing())
        return;
    m_ptActiveBrowser->ReleaseThumbnails();
    m_ptMediaContainer->SortMedia(type);
    m_ptActiveBrowser->SetPageInfoAndScroll(PAGEOP_FIRST);
    m_ptActiveBrowser->RefreshView();
}

void CMainWnd::OnTodayCommand(CMediaItem& item)
{
    if (GetFreeStoreMB() == 0) {
        const std::u16string text =
            Format(u"%s.\r\n%s.", LoadText(IDS_UNABLE_TO_SET_TODAY), LoadText(IDS_NOT_ENOUGH_MEMORY));
        MessageBoxW(GetOwner(), text, LoadText(IDS_ERROR), MB_ICONWARNING);
    } else if (m_ptQMVConnector->LoadCurrent(&item, EXPAND_VIEW_SETAS)) {
        m_ptSetAs->LoadTodayBackground(&item);
    }
}

// The menus

void CMainWnd::EnableCommands(HMENU menu, std::initializer_list<UINT> commands) const
{
    MenuState state{
        .typeTab = m_nTypeTab,
        .inView = m_nViewMode == VIEW_MODE_EXPAND,
        .hasFiles = m_ptMediaContainer->GetCount() != m_ptMediaContainer->GetCount(MEDIA_TYPE_FOLDER),
        .hasSelection = m_ptFileOperation->GetSelectedCount() != 0,
        .canCopy = m_ptFileOperation->CanCopy(),
        .hasClipboard = m_ptFileOperation->HasClipboard(),
    };
    if (CMediaItem* item = m_ptMediaContainer->GetCurrentItem()) {
        state.current = item->GetMediaType();
        state.canSetAs = item->CanSetAs();
        state.thumbnailFailed = item->IsThumbnailFailed();
    }
    // This may open many files, so it is found out only for the command that needs it.
    if (std::ranges::count(commands, IDM_PLAY_SLIDESHOW) != 0)
        state.hasShowableImage = m_ptMediaContainer->HasItemsOfType(MEDIA_TYPE_IMAGE, false);

    for (const UINT command : commands)
        EnableMenuItem(menu, command, IsCommandEnabled(command, state) ? MF_ENABLED : MF_GRAYED);
}

void CMainWnd::OnInitMenuPopup(HMENU menu, UINT position)
{
    if (position == IDM_MENU)
        return OnInitMainMenu(menu);

    const bool hasSetAs = (m_nTypeTab & (MEDIA_TYPE_IMAGE | MEDIA_TYPE_MUSIC)) != 0;
    switch (hasSetAs || position < SUBMENU_SET_AS ? position : position + 1) {
    case SUBMENU_SEND: return OnInitSendMenu(menu);
    case SUBMENU_SET_AS: return OnInitSetAsMenu(menu);
    case SUBMENU_EDIT: return OnInitEditMenu(menu);
    case SUBMENU_SORT: return OnInitSortMenu(menu);
    default: return;
    }
}

void CMainWnd::OnInitMainMenu(HMENU menu)
{
    EnableCommands(menu, {IDM_DELETE, IDM_PLAY_SLIDESHOW, IDM_ADD_TO_NOW_PLAYING, IDM_PROPERTIES});
}

void CMainWnd::OnInitSendMenu(HMENU menu)
{
    EnableCommands(menu, {IDM_SEND_MESSAGE, IDM_SEND_BLUETOOTH});
}

void CMainWnd::OnInitSetAsMenu(HMENU menu)
{
    EnableCommands(menu, {IDM_SET_TODAY_BACKGROUND, IDM_SET_CALLER_ID, IDM_SET_RINGTONE});
}

void CMainWnd::OnInitEditMenu(HMENU menu)
{
    EnableCommands(menu, {IDM_CUT, IDM_COPY, IDM_PASTE, IDM_SELECT, IDM_SELECT_ALL, IDM_SELECT_NONE, IDM_RENAME});
}

void CMainWnd::OnInitSortMenu(HMENU menu)
{
    CheckMenuRadioItem(menu, 0, SORT_BY_SIZE - SORT_BY_NAME, m_ptMediaContainer->GetSortType() - SORT_BY_NAME);
}
