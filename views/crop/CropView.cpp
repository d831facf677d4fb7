/*
 * Runs the crop window, from loading the container's current item to replacing its file with the
 * selected part. The window is created on the first opening and afterwards only hidden and shown
 * again; a non-null m_ptMediaItem marks the time in which the tool is in use. The selection is
 * kept in pixels of the reduced picture on the screen: pen points are converted to these, and Save
 * scales the result to the file's pixels. Changes to the selection pass through Select, which
 * keeps it ordered and inside the picture and asks for a repaint.
 */
#include "views/crop/CropView.h"

#include "media/common/WindowObject.h"
#include "media/imaging/ImageCtrl.h"
#include "resources/ResourceIds.h"
#include "views/ExpandView.h"
#include "views/PictureReplacement.h"
#include "views/crop/CropImage.h"

namespace {

constexpr std::u16string_view kClassName = u"CropView";
constexpr COLORREF kSelectionColor = RGB(155, 155, 155);
constexpr int kCornerMarkGap = 2;

} // namespace

CropView::~CropView()
{
    DestroyWindow(m_hWnd);
}

void CropView::Show(bool show, HWND parent)
{
    show ? Open(parent) : Hide();
}

void CropView::OnFreeingItem(const CMediaItem* item)
{
    // The first test keeps a tool that is already hidden from being hidden again when every item
    // is freed.
    if (m_ptMediaItem && (!item || item == m_ptMediaItem))
        Hide();
}

LRESULT CropView::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& view = WindowObject<CropView>(hwnd, message, lParam);
    switch (message) {
    // The handle is stored here and not after CreateWindowExW returns, because messages sent
    // during creation, such as WM_SIZE, already need it.
    case WM_CREATE: view.m_hWnd = hwnd; break;
    case WM_DESTROY: view.m_hWnd = nullptr; break;
    case WM_SIZE: view.Layout(); break;
    case WM_ACTIVATE: view.OnActivate(wParam, lParam); break;
    case WM_WININICHANGE: view.OnSettingChange(wParam); break;
    // Swallowed so that the background doesn't flash up before the buffered painting.
    case WM_ERASEBKGND: break;
    case WM_PAINT: view.OnPaint(); break;
    case WM_COMMAND: view.OnCommand(LOWORD(wParam)); break;
    case WM_KEYDOWN: view.OnKeyDown(wParam); break;
    case WM_LBUTTONDOWN: view.OnLButtonDown(PenPoint(lParam)); break;
    case WM_MOUSEMOVE: view.OnMouseMove(PenPoint(lParam)); break;
    case WM_LBUTTONUP: view.OnLButtonUp(); break;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

bool CropView::Create(HWND parent)
{
    RegisterClassW({.style = CS_HREDRAW | CS_VREDRAW,
                    .lpfnWndProc = WndProc,
                    .hIcon = LoadIcon(g_hInstance, IDI_APP),
                    .hbrBackground = GetStockObject(BLACK_BRUSH),
                    .lpszClassName = kClassName});
    // The last argument reaches WndProc with the creation message, which is how the static
    // procedure can find its object.
    return CreateWindowExW(WS_EX_CAPTIONOKBTN, kClassName, kClassName, WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX,
                           GetRectBetweenBars(), parent, 0, this) != nullptr;
}

void CropView::Open(HWND parent)
{
    // The window has to exist before the picture is loaded, since the thumbnail's size follows
    // from the client area.
    if (!m_hWnd && !Create(parent))
        return;
    m_ptMediaItem = CMediaContainer::getInstance()->GetCurrentItem();
    if (!m_ptMediaItem || !LoadPicture()) {
        Hide();
        return;
    }
    m_nCorner = HANDLE_TOP_LEFT;
    Select(RECT::Of(m_rcPlacement.Size()));

    SHFullScreen(m_hWnd, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON);
    ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
    CreateMenuBarEx(m_hWnd, IDR_BAR_CROP);
}

// Also the way out of a failed opening, so it must cope with there being no drag, picture or
// window.
void CropView::Hide()
{
    EndDrag();
    m_ptMediaItem = nullptr;
    m_hPicture.reset();
    if (m_hWnd) {
        ShowWindow(m_hWnd, SW_HIDE);
        // Open makes a new menu bar each time, so the old one is destroyed and not just hidden.
        DestroyWindow(SHFindMenuBar(m_hWnd));
    }
}

void CropView::Layout()
{
    const SIZE client = GetClientRect(m_hWnd).Size();
    // The empty braces build a new ScreenMetrics, which reads the screen's size and resolution
    // now, so a rotated screen gets the right layout.
    m_Layout = LayOutCrop({}, client, GetBannerRect(client.cx).Height(), GetBitmapRect(IDB_CROP_TOP_LEFT).Size());
}

// Fits the window to the screen as it is now, and the picture to the window.
bool CropView::LoadPicture()
{
    MoveWindow(m_hWnd, GetRectBetweenBars(), false);
    Layout();

    Thumbnail picture =
        CImageCtrl::getInstance()->CreateThumbnail(m_ptMediaItem->GetFullPath(), m_Layout.m_rcArea.Size());
    // Until a new thumbnail exists, the old picture and its placement are left alone.
    if (!picture.bitmap)
        return false;
    m_hPicture = std::move(picture.bitmap);
    m_rcPlacement = picture.rect;
    return true;
}

void CropView::OnSettingChange(WPARAM change)
{
    if (change != SETTINGCHANGE_RESET || !m_ptMediaItem)
        return;
    EndDrag();
    // LoadPicture overwrites the placement, so the old size is kept to scale the selection by. If
    // the shown width goes from 150 to 210, a selection from 20 to 100 becomes 28 to 140.
    const SIZE before = m_rcPlacement.Size();
    if (LoadPicture())
        Select(ScaleSelection(m_rcSelection, before, m_rcPlacement.Size()));
    else
        Hide();
}

void CropView::OnActivate(WPARAM state, LPARAM other)
{
    // While the tool is in front the viewer isn't the active window, so it is told here of the
    // deactivation.
    if (LOWORD(state) == WA_INACTIVE)
        SendMessage(GetParent(m_hWnd), WM_ACTIVATE, state, other);
    SHHandleWMActivate(m_hWnd, state, m_ActivateInfo);
}

void CropView::OnCommand(UINT command)
{
    if (command == IDOK || command == IDM_SAVE)
        Save();
    else if (command == IDM_CANCEL)
        Hide();
}

void CropView::Save()
{
    if (!m_ptMediaItem)
        return;
    const HWND viewer = GetParent(m_hWnd);
    // Sent, so the viewer has dealt with it before the file is decoded and replaced.
    SendMessage(viewer, WM_EV_FREEIMAGES);

    EndDrag();
    const std::u16string path = m_ptMediaItem->GetFullPath();
    const SIZE pixels = CImageCtrl::getInstance()->GetImageSize(path).value_or(SIZE{});
    // With a shown width of 150 and a file width of 1500, a selection from 20 to 100 becomes 200
    // to 1000.
    const RECT part = ScaleSelection(m_rcSelection, m_rcPlacement.Size(), pixels);
    PictureReplacement replacement(*m_ptMediaItem);
    // CropImage runs first, as an argument, and writes to the temporary path; Finish then acts on
    // its result.
    replacement.Finish(m_hWnd, CropImage(path, replacement.GetTempPath(), part));

    // Sent after a failure too, because the viewer was asked to give up its pictures in either
    // case.
    SendMessage(viewer, WM_EV_RELOAD);
    Hide();
}

// The pen and the keys

void CropView::Select(const RECT& selection)
{
    m_rcSelection = Normalised(selection, m_rcPlacement.Size());
    InvalidateRect(m_hWnd, nullptr, false);
}

POINT CropView::PictureOrigin() const
{
    // The placement is relative to the picture area, so adding the area's corner gives window
    // coordinates.
    return m_rcPlacement.Moved(m_Layout.m_rcArea.left, m_Layout.m_rcArea.top).Origin();
}

// The result can be negative or beyond the picture; Select limits it later. With the origin at x
// 54, a pen at 74 gives 20.
POINT CropView::ToPicture(POINT pen) const
{
    const POINT origin = PictureOrigin();
    return {pen.x - origin.x, pen.y - origin.y};
}

void CropView::OnLButtonDown(POINT pen)
{
    // The pen may be lifted over one of the bars.
    SetCapture(m_hWnd);
    // A handle takes precedence; anywhere else the pen starts a new selection, which is empty at
    // first.
    m_DraggedHandle = HandleAt(m_rcSelection, ToPicture(pen));
    if (!m_DraggedHandle) {
        m_Anchor = ToPicture(pen);
        OnMouseMove(pen);
    }
}

void CropView::OnMouseMove(POINT pen)
{
    const POINT point = ToPicture(pen);
    if (m_DraggedHandle)
        Select(DragHandle(m_rcSelection, *m_DraggedHandle, point));
    else if (m_Anchor)
        Select({m_Anchor->x, m_Anchor->y, point.x, point.y});
}

void CropView::OnLButtonUp()
{
    // The capture is released before the warning can open, because its message box needs the pen.
    if (!EndDrag())
        return;
    // The handles are left out while a selection is being drawn, so this repaint brings them back.
    InvalidateRect(m_hWnd, nullptr, false);
    // Checked only when the pen is lifted, as a selection being drawn starts out too small.
    if (!IsLargeEnough(m_rcSelection, m_rcPlacement.Size())) {
        ShowWarning(m_hWnd, IDS_ERROR_SELECTING_AREA, IDS_NO_PIXELS_SELECTED);
        Select(RECT::Of(m_rcPlacement.Size()));
    }
}

// Hide and others call this at any time; the capture is released only if a drag was under way.
bool CropView::EndDrag()
{
    if (!m_DraggedHandle && !m_Anchor)
        return false;
    m_DraggedHandle.reset();
    m_Anchor.reset();
    ReleaseCapture();
    return true;
}

void CropView::OnKeyDown(WPARAM key)
{
    if (key == VK_ESCAPE) {
        Hide();
        return;
    }
    if (key == VK_RETURN)
        m_nCorner = m_nCorner == HANDLE_TOP_LEFT ? HANDLE_BOTTOM_RIGHT : HANDLE_TOP_LEFT;
    // For a key that isn't an arrow the selection comes back unchanged, but Select still repaints,
    // which after Return shows the other corner as the active one.
    Select(NudgeCorner(m_rcSelection, m_nCorner, key, m_rcPlacement.Size()));
}

// Painting

void CropView::OnPaint() const
{
    const BufferedPaint paint(m_hWnd);
    const HDC dc = paint.Dc();
    DrawBanner(dc, m_Layout.m_rcBanner, LoadText(IDS_CROP));
    DrawBox(dc, m_Layout.m_rcArea.Grown(1, 1), kFrameColor);

    const POINT origin = PictureOrigin();
    const RECT selection = m_rcSelection.Moved(origin.x, origin.y);
    // The picture's selection is passed in picture coordinates along with the origin, while the
    // boxes need it in window coordinates.
    DrawDimmedPicture(dc, m_hPicture.get(), origin, m_rcSelection);
    DrawBox(dc, selection, kSelectionColor);
    if (!m_Anchor)
        DrawHandles(dc, selection);
    DrawBitmap(dc, m_nCorner == HANDLE_TOP_LEFT ? IDB_CROP_TOP_LEFT : IDB_CROP_BOTTOM_RIGHT,
               m_Layout.m_rcIndicator.Origin());
}

void CropView::DrawHandles(HDC dc, const RECT& selection) const
{
    const auto points = HandlePoints(selection);
    for (const POINT point : points)
        FillSolidRect(dc, RECT::At(point, kHandleSize), kSelectionColor);
    DrawBox(dc, RECT::At(points[HANDLE_TOP_LEFT], kHandleSize), kBlack);
    DrawBox(dc, RECT::At(points[m_nCorner], kHandleSize).Grown(kCornerMarkGap, kCornerMarkGap), kBlack);
}
