#include "views/setas/SetAs.h"

#include "media/common/Log.h"
#include "media/imaging/ImageCtrl.h"
#include "resources/ResourceIds.h"
#include "views/QMVConnector.h"
#include "views/setas/TodayScreen.h"

namespace {

constexpr int kMostTransparent = 10;

} // namespace

void CSetAs::LoadTodayBackground(CMediaItem* item)
{
    m_ptCurrentItem = item;
    if (const CExpandView* viewer = m_QMVConnector->GetExpandView(EXPAND_VIEW_IMAGE))
        SendMessage(viewer->GetHwnd(), WM_EV_FREEIMAGES);
    PreparePreview();
}

void CSetAs::Close()
{
    SendMessage(m_hWnd, WM_CLOSE);
}

// The window

LRESULT CSetAs::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& view = ViewObject<CSetAs>(hwnd, message, lParam);
    switch (message) {
    case WM_CREATE: view.OnCreate(); break;
    case WM_DESTROY: view.Finalize(); break;
    case WM_SIZE: return view.OnSizeView();
    case WM_SETTINGCHANGE: view.OnSettingChange(wParam); break;
    case WM_EV_FOREGROUND: SetForegroundWindow(hwnd); break;
    case WM_ERASEBKGND: break;
    case WM_PAINT: view.OnPaint(); break;
    case WM_DRAWITEM: view.OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); break;
    case WM_COMMAND: view.OnDoneFileSave(LOWORD(wParam)); break;
    case WM_KEYDOWN: view.OnKeyDown(wParam); break;
    case WM_LBUTTONDOWN: view.OnLButtonDown(PenPoint(lParam)); break;
    case WM_MOUSEMOVE: view.OnMouseMove(PenPoint(lParam)); break;
    case WM_LBUTTONUP: view.OnLButtonUp(); break;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

void CSetAs::OnCreate()
{
    m_nTransparency = 0;
    m_nSelectedButton = STEP_RESET;
    CreateMenuBarEx(m_hWnd, IDR_BAR_DONE_CANCEL);
    CreateButtons();
    g_ptLogger->Trace(u" CSetAs::WndProc==>Complete to create Set As Viewer");
}

void CSetAs::CreateButtons()
{
    m_ptMinusButton = CCeBitBT::Make(m_hWnd, IDC_TRANSPARENCY_MINUS, IDB_MINUS, IDB_MINUS_PRESSED);
    m_ptPlusButton = CCeBitBT::Make(m_hWnd, IDC_TRANSPARENCY_PLUS, IDB_PLUS, IDB_PLUS_PRESSED);
}

void CSetAs::Finalize()
{
    m_rcPicture = m_rcSelection = {};
    m_LastPen.reset();
    m_ptMinusButton.reset();
    m_ptPlusButton.reset();
    m_hPreviewBmp.reset();
    m_QMVConnector->ReleaseEditPicture();
    m_QMVConnector->ReleaseEditBitmap();
    CExpandView::Finalize();
}

// Layout and preview

RECT CSetAs::GetViewSize()
{
    const RECT view = CExpandView::GetViewSize();
    g_ptLogger->Trace(u"CSetAs::GetViewSize(==>ImageView Size : left=[%d], top=[%d], width='[%d], "
                      u"height=[%d]",
                      view.left, view.top, view.right, view.bottom);
    return view;
}

RECT CSetAs::SetQMVViewSize()
{
    CalcLayout();
    return m_Layout.m_rcArea;
}

void CSetAs::Relayout(bool /*full*/)
{
    CalcLayout();
    MoveButtons();
}

LRESULT CSetAs::OnSizeView()
{
    Relayout(false);
    return 0;
}

void CSetAs::CalcLayout()
{
    const SIZE client = GetClientRect(m_hWnd).Size();
    m_Layout = LayOutToday({}, client, GetBannerRect(client.cx).Height(), GetBitmapRect(IDB_MINUS).Size(),
                           GetBitmapRect(IDB_SLIDER).Size());
}

void CSetAs::MoveButtons() const
{
    m_ptMinusButton->Move(m_Layout.m_rcMinusButton);
    m_ptPlusButton->Move(m_Layout.m_rcPlusButton);
}

void CSetAs::OnSettingChange(WPARAM change)
{
    if (change == SETTINGCHANGE_RESET)
        AfterRotate();
}

void CSetAs::AfterRotate()
{
    m_LastPen.reset();
    PreparePreview();
}

void CSetAs::PreparePreview()
{
    if (!m_ptCurrentItem)
        return;
    const std::optional<SIZE> size = CImageCtrl::getInstance()->GetImageSize(m_ptCurrentItem->GetFullPath());
    m_ImageSize = size.value_or(SIZE{});
    m_rcPicture = size ? CImageCtrl::CalcFitRect(m_Layout.m_rcArea.Size(), *size) : RECT{};
    m_rcSelection = PlaceFrame(GetScreenSize(), m_ImageSize, m_rcPicture.Size());
    m_hPreviewBmp.reset();
    ApplyTransparency(STEP_RESET);
}

void CSetAs::ApplyTransparency(TransparencyStep step)
{
    const int change = step == STEP_MORE ? 1 : -1;
    m_nTransparency = step == STEP_RESET ? 0 : std::clamp(m_nTransparency + change, 0, kMostTransparent);
    RenderPreview();
    InvalidateRect(m_hWnd, nullptr, false);
}

// A failure leaves the earlier preview.
void CSetAs::RenderPreview()
{
    IBitmapImage* picture = m_QMVConnector->GetEditBitmap();
    const auto copy = picture ? CImageLib::CloneBitmap(*picture) : nullptr;
    if (!copy || m_rcPicture.IsEmpty())
        return;
    const auto faded = CImageLib::AdjustGamma(copy, CImageLib::GammaOfLevel(m_nTransparency)).As<IImage>();
    UniqueBitmap preview;
    if (faded && SUCCEEDED(m_QMVConnector->GetImageLib()->CreateHBitmapFromImage(*faded, preview, m_rcPicture.Size())))
        m_hPreviewBmp = std::move(preview);
}

POINT CSetAs::PictureOrigin() const
{
    return m_rcPicture.Moved(m_Layout.m_rcArea.left, m_Layout.m_rcArea.top).Origin();
}

RECT CSetAs::FrameInWindow() const
{
    const POINT origin = PictureOrigin();
    return m_rcSelection.Moved(origin.x, origin.y);
}

void CSetAs::OnPaint() const
{
    const BufferedPaint paint(m_hWnd);
    const HDC dc = paint.Dc();
    DrawBanner(dc, m_Layout.m_rcBanner, LoadText(IDS_SET_AS_TODAY));
    DrawBox(dc, m_Layout.m_rcArea.Grown(1, 1), kFrameColor);
    DrawSlider(dc, m_Layout.m_rcBar, m_nTransparency, kMostTransparent);
    DrawDimmedPicture(dc, m_hPreviewBmp.get(), PictureOrigin(), m_rcSelection);
    DrawBox(dc, FrameInWindow(), kFrameColor);
}

void CSetAs::OnDrawItem(const DRAWITEMSTRUCT& item) const
{
    if (const auto& button = item.CtlID == IDC_TRANSPARENCY_MINUS ? m_ptMinusButton : m_ptPlusButton)
        button->OnDrawItem(item);
}

// The pen and the keys

void CSetAs::OnLButtonDown(POINT pen)
{
    SetCapture(m_hWnd);
    if (PtInRect(m_Layout.m_rcArea, pen) && PtInRect(FrameInWindow(), pen))
        m_LastPen = pen;
}

void CSetAs::OnMouseMove(POINT pen)
{
    if (!m_LastPen)
        return;
    m_rcSelection = MoveFrame(m_rcSelection, pen.x - m_LastPen->x, pen.y - m_LastPen->y, m_rcPicture.Size());
    m_LastPen = pen;
    InvalidateRect(m_hWnd, nullptr, false);
}

void CSetAs::OnLButtonUp()
{
    ReleaseCapture();
    m_LastPen.reset();
    SelectButton(STEP_RESET);
}

void CSetAs::OnKeyDown(WPARAM key)
{
    switch (key) {
    case VK_RETURN: ApplyTransparency(m_nSelectedButton); break;
    case VK_LEFT:
    case VK_RIGHT: SelectButton(m_nSelectedButton == STEP_LESS ? STEP_MORE : STEP_LESS); break;
    case VK_ESCAPE: OnCancel(); break;
    default: break;
    }
}

// The focus frame shows which button the action key will press.
void CSetAs::SelectButton(TransparencyStep button)
{
    m_nSelectedButton = button;
    if (button == STEP_RESET)
        SetFocus(m_hWnd);
    else
        (button == STEP_MORE ? m_ptPlusButton : m_ptMinusButton)->SetFocus();
}

void CSetAs::OnTransparencyButton(TransparencyStep button)
{
    SelectButton(button);
    ApplyTransparency(button);
}

// Commands

void CSetAs::OnDoneFileSave(UINT command)
{
    switch (command) {
    case IDOK:
    case IDM_DONE: OnDone(); break;
    case IDM_CANCEL: OnCancel(); break;
    case IDC_TRANSPARENCY_MINUS: OnTransparencyButton(STEP_LESS); break;
    case IDC_TRANSPARENCY_PLUS: OnTransparencyButton(STEP_MORE); break;
    default: break;
    }
}

void CSetAs::OnDone()
{
    if (!m_ptCurrentItem)
        return;
    const std::u16string path = m_ptCurrentItem->GetFullPath();
    const RECT part = GetSelectionInImage(m_rcSelection, GetScreenSize(), m_ImageSize, m_rcPicture.Size());
    if (SaveTodayImage(path, part, m_nTransparency) == S_OK)
        WriteTodayRegistry(path);
    else
        MessageBoxW(m_hWnd, LoadText(IDS_NO_MEMORY_FOR_TODAY), LoadText(IDS_ERROR), MB_OK);
    Leave();
}

void CSetAs::OnCancel()
{
    g_ptLogger->Trace(u"CSetAs::OnDoneFileSave==> try to open image ");
    Leave();
}

// A viewer that lies underneath has given up its pictures, and gets them back.
void CSetAs::Leave()
{
    const CExpandView* viewer = m_QMVConnector->GetExpandView(EXPAND_VIEW_IMAGE);
    if (viewer && viewer->IsCreated()) {
        m_QMVConnector->ReopenCurrentMedia();
        m_QMVConnector->RefreshExpandView(EXPAND_VIEW_IMAGE);
    }
    CloseView();
}
