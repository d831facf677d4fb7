#include "shell/properties/PropertiesView.h"

#include "media/common/CommonUtils.h"
#include "media/common/WindowObject.h"
#include "media/imaging/ImageCtrl.h"
#include "platform/Menus.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "shell/properties/PropertiesLayout.h"
#include "shell/properties/PropertyRows.h"
#include "views/QMVConnector.h"

namespace {

constexpr std::u16string_view kClassName = u"PropertiesView";
constexpr int kTextPoints = 12;
constexpr WPARAM kOkKey = 0xC4; // the phone's hardware OK key

SIZE PictureBoxSize()
{
    return {g_nThumbWidth, g_nThumbHeight};
}

Thumbnail CenteredIcon(MediaType type)
{
    UINT id = IDB_PROPERTIES_FOLDER;
    switch (type) {
    case MEDIA_TYPE_IMAGE: id = IDB_GENERIC_PICTURE; break;
    case MEDIA_TYPE_VIDEO: id = IDB_GENERIC_VIDEO; break;
    case MEDIA_TYPE_DOCUMENT: id = IDB_PROPERTIES_DOCUMENT; break;
    case MEDIA_TYPE_MUSIC: id = IDB_PROPERTIES_MUSIC; break;
    default: break;
    }
    const RECT icon = GetBitmapRect(id);
    return {LoadResourceBitmap(id), GetCenteredRect(PictureBoxSize(), icon.Size()).value_or(icon)};
}

void DrawRows(HDC dc, const std::vector<PropertyRow>& rows, const PropertiesLayout& layout)
{
    const SelectedFont font(dc, CreatePointFont(dc, kTextPoints, kFace, FW_NORMAL));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        DrawLine(dc, rows[i].label, layout.labels[i]);
        if (rows[i].wraps)
            DrawTextW(dc, rows[i].value, layout.position, DT_END_ELLIPSIS | DT_WORDBREAK);
        else
            DrawLine(dc, rows[i].value, layout.values[i]);
    }
}

} // namespace

CPropertiesView::CPropertiesView() : m_ptImageCtrl(CImageCtrl::getInstance()) {}

void CPropertiesView::RegisterWndClass(HINSTANCE instance)
{
    RegisterClassW(
        {CS_HREDRAW | CS_VREDRAW, WndProc, LoadIcon(instance, IDI_APP), GetStockObject(BLACK_BRUSH), kClassName});
}

LRESULT CPropertiesView::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& self = WindowObject<CPropertiesView>(hwnd, message, lParam);
    switch (message) {
    case WM_DESTROY: self.Forget(); return 0;
    case WM_ACTIVATE: SHHandleWMActivate(hwnd, wParam, self.m_activateInfo); return 0;
    case WM_WININICHANGE: self.FitToScreen(); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_PAINT: self.OnPaint(); return 0;
    case WM_KEYUP: self.OnKeyUp(wParam); return 0;
    case WM_COMMAND: self.OnCommand(LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: CheckMenuItem(reinterpret_cast<HMENU>(wParam), IDM_BASIC_INFO, MF_CHECKED); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Showing and hiding

bool CPropertiesView::Create(HWND parent)
{
    m_hWnd = CreateWindowExW(WS_EX_CAPTIONOKBTN, kClassName, kClassName, WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX, RECT(),
                             parent, 0, this);
    return m_hWnd != nullptr;
}

void CPropertiesView::Destroy()
{
    DestroyWindow(std::exchange(m_hWnd, nullptr));
}

void CPropertiesView::FitToScreen() const
{
    MoveWindow(m_hWnd, RECT::At({0, kShellBarHeight}, GetScreenSize()), true);
}

void CPropertiesView::Show(HWND parent, CMediaItem& item)
{
    if (!IsWindow(m_hWnd) && !Create(parent))
        return;
    m_ptMediaItem = &item;
    m_icon = {};
    m_bThumbnailOk = false;
    FitToScreen();
    m_hMenuBar = CreateMenuBarEx(m_hWnd, IDR_BAR_PROPERTIES);
    SHFullScreen(m_hWnd, SHFS_SHOWTASKBAR | SHFS_SHOWSTARTICON);
    ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);

    // A picture's rows need not wait for its thumbnail; those of a video depend on it.
    if (item.GetMediaType() == MEDIA_TYPE_IMAGE) {
        InvalidateRect(m_hWnd, nullptr, true);
        UpdateWindow(m_hWnd);
    }
    PrepareIcon();
    InvalidateRect(m_hWnd, nullptr, true);
}

void CPropertiesView::Hide()
{
    if (!m_ptMediaItem)
        return;
    const CMainWnd& main = *CMainWnd::getInstance();
    if (main.GetViewMode() == VIEW_MODE_EXPAND)
        main.GetQMVConnector()->ShowCurrentExpandView();
    ShowWindow(m_hWnd, SW_HIDE);
    Forget();
    if (main.GetViewMode() == VIEW_MODE_BROWSER)
        SetForegroundWindow(main.GetHwnd());
}

void CPropertiesView::Close()
{
    if (m_ptMediaItem)
        SendMessage(m_hWnd, WM_CLOSE);
}

void CPropertiesView::OnFreeingItem(const CMediaItem* item)
{
    if (!item || item == m_ptMediaItem)
        Close();
}

void CPropertiesView::Forget()
{
    DestroyWindow(m_hMenuBar);
    m_ptMediaItem = nullptr;
    m_icon = {};
}

void CPropertiesView::OnKeyUp(WPARAM key)
{
    if (key == kOkKey || key == VK_ESCAPE)
        Hide();
}

void CPropertiesView::OnCommand(UINT command)
{
    if (command == IDOK || command == IDM_DONE)
        Hide();
    else if (command == IDM_BASIC_INFO)
        InvalidateRect(m_hWnd, nullptr, true);
}

// Painting

void CPropertiesView::PrepareIcon()
{
    const WaitCursor wait;
    const MediaType type = m_ptMediaItem->GetMediaType();
    if (type == MEDIA_TYPE_IMAGE)
        m_icon = m_ptImageCtrl->CreateThumbnail(m_ptMediaItem->GetFullPath(), PictureBoxSize());
    else if (type == MEDIA_TYPE_VIDEO)
        m_icon = m_ptImageCtrl->CreateVideoThumbnail(m_ptMediaItem->GetFullPath(), PictureBoxSize());

    m_bThumbnailOk = m_icon.bitmap != nullptr;
    if (!m_bThumbnailOk)
        m_icon = CenteredIcon(type);
}

void CPropertiesView::OnPaint() const
{
    const BufferedPaint paint(m_hWnd);
    if (!m_ptMediaItem)
        return;
    HDC dc = paint.Dc();
    const PropertiesLayout layout = LayoutProperties(GetScreenSize(), GetLogPixelsX());
    const SelectedFont title(dc, CreatePointFont(dc, kTextPoints, kFace, FW_SEMIBOLD));
    DrawLine(dc, LoadText(IDS_PROPERTIES), layout.title);
    DrawHeaderLine(dc);
    DrawIconBox(dc, layout.pictureBox);
    DrawRows(dc, DescribeItem(*m_ptMediaItem, m_bThumbnailOk), layout);
}

void CPropertiesView::DrawIconBox(HDC dc, POINT place) const
{
    DrawBox(dc, RECT::At(place, PictureBoxSize()).Grown(1, 1), kFrameColor, kBlack);
    const RECT area = m_icon.rect.Moved(place.x, place.y);
    if (m_bThumbnailOk)
        DrawStretchedBitmap(dc, m_icon.bitmap.get(), area);
    else
        DrawTransparentBitmap(dc, m_icon.bitmap.get(), area.Origin());
}
