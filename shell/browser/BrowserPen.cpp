// What the pen does in the browser: marks, context menus, opening items and moving between folders.
#include "shell/browser/Browser.h"

#include "media/common/CommonUtils.h"
#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/Programs.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "shell/browser/PathMenu.h"
#include "views/QMVConnector.h"

namespace {

// In the context menu of a file.
constexpr int kSendPosition = 8;
// Positions count from 0, as WM_INITMENUPOPUP reports them. Adding or removing an entry above
// these two in the menu resource means changing both numbers.
constexpr int kSetAsPosition = 9;

void OpenWithShell(const CMediaItem& item)
{
    // This governs the debug output only. ShellExecuteEx stands left of the && below so that
    // documents are launched too; the other way round they would never open.
    const bool traced = item.GetMediaType() != MEDIA_TYPE_DOCUMENT;
    if (!IsAPIReady(SH_SHELL)) {
        if (traced)
            OutputDebugStringW(u"[Test] IsAPIReady(SH_SHELL) Failed...Not Ready\r\n");
    } else if (ShellExecuteEx({SEE_MASK_FLAG_NO_UI, u"open", item.GetFullPath(), SW_SHOW}) && traced) {
        OutputDebugStringW(u"[Test] IsAPIReady(SH_SHELL) ShellExecuteEx SUCCESS..\r\n");
    }
}

// The popup still belongs to `menu`, so callers show it but must not destroy it.
HMENU PreparePopup(const UniqueMenu& menu, std::initializer_list<UINT> commands)
{
    HMENU popup = GetSubMenu(menu.get(), 0);
    CMainWnd::getInstance()->EnableCommands(popup, commands);
    return popup;
}

} // namespace

void CBrowser::OnLButtonDown(POINT point)
{
    // The window procedure calls this for WM_LBUTTONDOWN only, so a flag set by the first release
    // of a double tap still holds at the second.
    m_bTapOpened = false;
    if (SHRecognizeGesture(m_hWnd, point) == GN_CONTEXTMENU)
        ShowContextMenu(point);
}

// A double tap has one WM_LBUTTONDOWN. It opens one item, and not also what has come to lie in that item's place.
void CBrowser::OnLButtonUp(POINT point)
{
    if (m_bTapOpened || SHRecognizeGesture(m_hWnd, point) == GN_CONTEXTMENU)
        return;
    // The check box goes first: HitTestCell counts it as part of the cell, and a tap meant for the
    // mark would otherwise open the item.
    if (const int cell = HitTestCheckBox(point); cell != kNoCell)
        return ToggleCell(cell);
    // Set even when the tap hits no cell. OpenItem then gets kNoCell and counts on ItemIn to give
    // null for it.
    m_bTapOpened = true;
    OpenItem(HitTestCell(point));
}

// The whole cell counts, with its check box.
int CBrowser::HitTestCell(POINT point) const
{
    // Rectangles exist for all kMaxCells cells, also those past the end of the page, so a cell
    // counts only when it holds an item.
    for (int cell = 0; cell < kMaxCells; ++cell) {
        if (ItemIn(cell) && PtInRect(m_rcCells[cell], point))
            return cell;
    }
    return kNoCell;
}

int CBrowser::HitTestCheckBox(POINT point) const
{
    const int cell = HitTestCell(point);
    // Folders have no check box. A tap in that corner of a folder gives kNoCell here, and
    // OnLButtonUp goes on to open the folder.
    const bool hit =
        cell != kNoCell && ItemIn(cell)->GetMediaType() != MEDIA_TYPE_FOLDER && PtInRect(m_rcCheckBoxes[cell], point);
    return hit ? cell : kNoCell;
}

// The context menus

void CBrowser::ShowContextMenu(POINT point)
{
    // The pen on a check box counts as beside the items: it clears the marks and brings up the
    // margin menu.
    const int cell = HitTestCheckBox(point) == kNoCell ? HitTestCell(point) : kNoCell;
    const CMediaItem* item = ItemIn(cell);

    // The commands act on the marked items, so the marks stay only when the pen is on one of them.
    if (!item || !item->IsSelected())
        SendMessage(m_hParent, WM_COMMAND, IDM_SELECT_NONE);

    HMENU menu = nullptr;
    if (item) {
        FocusCell(cell);
        menu = item->GetMediaType() == MEDIA_TYPE_FOLDER ? OnInitFolderMenu() : OnInitMediaMenu();
    } else {
        menu = OnInitMarginMenu();
    }
    // The pen's point is relative to this window, while the menu is placed in screen coordinates.
    TrackPopupMenuEx(menu, ClientToScreen(m_hWnd, point), m_hWnd);
}

HMENU CBrowser::OnInitMarginMenu() const
{
    return PreparePopup(m_hMenuMargin, {IDM_PASTE});
}

HMENU CBrowser::OnInitFolderMenu() const
{
    return PreparePopup(m_hMenuFolder, {IDM_RENAME});
}

HMENU CBrowser::OnInitMediaMenu() const
{
    return PreparePopup(m_hMenuMedia, {IDM_COPY, IDM_SELECT_NONE, IDM_RENAME});
}

void CBrowser::OnInitMenuPopup(HMENU menu, int position)
{
    if (position == kSendPosition)
        CMainWnd::getInstance()->OnInitSendMenu(menu);
    else if (position == kSetAsPosition)
        CMainWnd::getInstance()->OnInitSetAsMenu(menu);
}

// Only the context menus send the browser commands, and the main window carries all of them out.
void CBrowser::OnCommand(WPARAM wParam) const
{
    // The lParam carries this window's handle, so the receiver can tell which browser passed the
    // command on.
    SendMessage(m_hParent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

// Opening

void CBrowser::OpenItem(int cell)
{
    CMediaItem* item = ItemIn(cell);
    if (!item)
        return;
    // An exception from opening ends here with a trace, so it does not travel out through the
    // window procedure.
    try {
        FocusCell(cell);
        // The type is what justifies each static_cast, so an item's media type and its class have
        // to agree. Whatever is neither folder nor image goes to the shell.
        if (item->GetMediaType() == MEDIA_TYPE_FOLDER)
            OpenFolder(static_cast<CFolderItem&>(*item));
        else if (item->GetMediaType() == MEDIA_TYPE_IMAGE)
            OpenImage(static_cast<CImageItem&>(*item));
        else
            OpenWithShell(*item);
    } catch (const std::exception&) {
        OutputDebugStringW(u"OnMedia failed\r\n");
    }
}

void CBrowser::OpenFolder(const CFolderItem& folder)
{
    // The card is a change of root and not a step down: SwitchRoot remembers the present folder
    // for the way back, which PushFolder would not do.
    if (folder.IsStorageCard())
        m_ptPathMenu->SwitchRoot(true);
    else
        m_ptPathMenu->PushFolder(folder.GetFileName());
    ChangeFolder(folder.GetFullPath());
}

void CBrowser::OpenImage(CImageItem& image) const
{
    // The browser hides only after the viewer has taken the image. When LoadCurrent fails, it
    // stays visible.
    if (!image.IsDecodable())
        MessageBoxW(m_hWnd, LoadText(IDS_UNABLE_TO_LOAD), LoadText(IDS_ALERT), MB_ICONERROR);
    else if (CMainWnd::getInstance()->GetQMVConnector()->LoadCurrent(&image, EXPAND_VIEW_IMAGE))
        ShowWindow(m_hWnd, SW_HIDE);
}

void CBrowser::GoUp()
{
    // No value means there is nowhere to go up to. An empty string is a real answer, the device's
    // root.
    const auto parent = m_ptMediaContainer->GetParentPath();
    if (!parent)
        return;
    // An empty parent while the root is the card means that this step leaves the card. Any other
    // step just drops the last folder from the path.
    if (m_ptPathMenu->GetRootId() == ROOT_CARD && parent->empty())
        m_ptPathMenu->ResetToDevice();
    else
        m_ptPathMenu->PopFolder();
    ChangeFolder(*parent);
}

void CBrowser::ChangeFolder(std::u16string_view path)
{
    // The parent is told first, while the old list still stands. The first page is worked out only
    // after scanning, filtering and sorting, because it depends on the final count and order.
    SendMessage(m_hParent, WM_CHANGEFOLDER);
    m_ptMediaContainer->ScanFolder(path);
    m_ptMediaContainer->ApplyFilter();
    m_ptMediaContainer->SortMedia();
    CMainWnd::getInstance()->UpdateUpSoftKey();
    SetPageInfoAndScroll(PAGEOP_FIRST);
    RefreshView();
}
