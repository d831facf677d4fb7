// The viewer's menu and its commands.
#include "views/viewer/ImageView.h"

#include "media/common/CommonUtils.h"
#include "media/common/Log.h"
#include "platform/Menus.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "shell/browser/Browser.h"
#include "shell/files/FileOperation.h"
#include "views/QMVConnector.h"
#include "views/crop/CropView.h"

namespace {

constexpr UINT kSendPosition = 1;
constexpr UINT kSetAsPosition = 2;
constexpr DWORD kEditorNeedsMB = 1;

} // namespace

void CImageView::SetupMenu()
{
    if (m_bFullScreen)
        return;
    HWND bar = CreateMenuBarEx(m_hWnd, IDR_BAR_VIEWER);
    GreyCommands(reinterpret_cast<HMENU>(SendMessage(bar, SHCMBM_GETSUBMENU, 0, IDM_MENU)));
}

void CImageView::OnInitMenuPopup(HMENU menu, UINT position)
{
    StopSliding();
    switch (position) {
    case IDM_MENU: GreyCommands(menu); break;
    case kSendPosition: CMainWnd::getInstance()->OnInitSendMenu(menu); break;
    case kSetAsPosition: CMainWnd::getInstance()->OnInitSetAsMenu(menu); break;
    }
}

void CImageView::GreyCommands(HMENU menu) const
{
    EnableEditCommands(menu, !m_bAnimated && IsLoaded() && m_ptCurrentItem && m_ptCurrentItem->CanEdit());
    if (IsOpenedExternally()) {
        EnableMenuItem(menu, IDM_DELETE, MF_GRAYED);
        EnableMenuItem(menu, IDM_PLAY_SLIDESHOW, MF_GRAYED);
    }
}

void CImageView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDOK: OnOk(); break;
    case IDM_CROP: m_ptCropView->Show(true, m_hWnd); break;
    case IDM_DELETE: OnDeleteImage(); break;
    case IDM_EDIT_IMAGE: OnEditImage(); break;
    case IDM_SEND_MESSAGE:
    case IDM_SEND_BLUETOOTH:
    case IDM_PROPERTIES:
    case IDM_SLIDESHOW_OPTIONS:
    case IDM_PLAY_SLIDESHOW:
    case IDM_SET_TODAY_BACKGROUND:
    case IDM_SET_CALLER_ID:
    case IDM_UPLOAD_TO_WEB: SendMessage(m_hMainWnd, WM_COMMAND, wParam, lParam); break;
    }
}

void CImageView::OnOk()
{
    if (IsDecoding())
        g_ptLogger->Trace(u"ImageView : OnOK : IsDecoding!!");
    else if (m_bFullScreen)
        ExitFullScreen();
    else
        CloseView();
}

void CImageView::OnDeleteImage()
{
    CFileOperation* files = CFileOperation::getInstance();
    if (!files->ConfirmDelete(m_hWnd))
        return;
    const bool wasLast = m_ptMediaContainer->GetCurrent() == m_ptMediaContainer->FindLastOfType(MEDIA_TYPE_IMAGE);

    const bool deleted = files->DeleteFiles(m_hWnd);
    if (!m_bCreated) // the program was closed meanwhile
        return;
    if (!deleted) {
        Reload();
    } else if (!wasLast) {
        ShowItemAtCursor();
    } else {
        CBrowser* browser = CMainWnd::getInstance()->GetActiveBrowser();
        if (browser && m_ptMediaContainer->Items().empty())
            browser->SetPageInfoAndScroll(PAGEOP_REMOVED, 0);
        CloseView();
        g_ptLogger->Trace(u"OnDeleteImage: The last image deleted");
    }
}

void CImageView::OnEditImage()
{
    if (CheckFreeStore(m_hWnd, kEditorNeedsMB, IDS_ERROR, IDS_NO_MEMORY_TO_LOAD))
        return;
    if (HWND editor = m_QMVConnector->LoadCurrent(m_ptCurrentItem, EXPAND_VIEW_EDIT)) {
        m_QMVConnector->RefreshExpandView(EXPAND_VIEW_EDIT);
        CreateMenuBarEx(editor, IDR_BAR_EDITOR);
    }
}
