// The viewer's window.
#include "views/viewer/ImageView.h"

#include "media/common/CommonUtils.h"
#include "media/common/Log.h"
#include "media/imaging/DecodedImage.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "views/crop/CropView.h"

namespace {

constexpr int kNameFontHeight = 15;

} // namespace

CImageView::CImageView(HINSTANCE instance, CQMVConnector* connector)
    : CExpandView(instance, connector), m_ptCropView(std::make_unique<CropView>())
{
}

CImageView::~CImageView() = default;

LRESULT CImageView::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& view = ViewObject<CImageView>(hwnd, message, lParam);
    switch (message) {
    case WM_CREATE: view.OnCreate(); break;
    case WM_DESTROY: view.Finalize(); break;
    case WM_SIZE: return view.OnSizeView();
    case WM_ACTIVATE: return view.OnActivateView(wParam);
    case WM_WININICHANGE: return view.OnWinIniChange();
    case WM_PAINT: view.OnPaint(); break;
    case WM_ERASEBKGND: break;
    case WM_KEYDOWN: view.OnKeyDown(wParam); break;
    case WM_KEYUP: view.OnKeyUp(wParam); break;
    case WM_COMMAND: view.OnCommand(wParam, lParam); break;
    case WM_TIMER: view.OnTimer(static_cast<UINT>(wParam)); break;
    case WM_INITMENUPOPUP: view.OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam)); break;
    case WM_LBUTTONDOWN: view.OnLButtonDown(PenPoint(lParam)); break;
    case WM_MOUSEMOVE: view.OnMouseMove(PenPoint(lParam)); break;
    case WM_LBUTTONUP: view.OnLButtonUp(); break;
    case WM_LBUTTONDBLCLK: view.OnLButtonDblClk(PenPoint(lParam)); break;
    case WM_EV_INVALIDATE: view.Invalidate(); break;
    case WM_EV_FOREGROUND: SetForegroundWindow(hwnd); break;
    case WM_EV_FREEIMAGES: view.FreeImages(); break;
    case WM_EV_RELOAD: view.Reload(); break;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

void CImageView::OnCreate()
{
    NotifyChangeView(VIEW_MODE_EXPAND);
    CDecodedImage::InitializeShared(LoadText(IDS_UNABLE_TO_LOAD));
    m_hNameFont = CreateBoldFont(kNameFontHeight);
}

void CImageView::Finalize()
{
    SetForegroundWindow(m_hMainWnd);
    m_tvOut.Set(false);
    CExpandView::Finalize();
    FreeImages();
    DecodeAhead(DecodeFor::Viewing, {}, {});
    m_hNameFont.reset();
    m_pen = {};
    m_motion = {};
    m_nOverlayAlpha = 0;
    m_bNavigator = m_bAnimating = m_bBackKeyDown = false;
    NotifyChangeView(VIEW_MODE_NONE);
    m_ptCropView->Show(false);
}

LRESULT CImageView::OnActivateView(WPARAM state)
{
    const bool active = LOWORD(state) == WA_ACTIVE;
    m_tvOut.Set(active && m_bFullScreen);
    if (!active) {
        LiftPen();
        StopSliding();
    }
    return OnActivate(state);
}

RECT CImageView::SetQMVViewSize()
{
    const auto [width, height] = GetScreenSize();
    const RECT layout = m_bFullScreen ? RECT{0, 0, width, height - 2 * kShellBarHeight}
                                      : RECT{0, kShellBarHeight + 1, width, height - 3 * kShellBarHeight};
    g_ptLogger->Trace(u"CImageView::SetQMVViewSize==> [%d, %d, %d, %d]", layout.left, layout.top, layout.right,
                      layout.bottom);
    return layout;
}

void CImageView::EnterFullScreen()
{
    // The window's top rises under the pen, which must not count as the pen's own move.
    const int rise = GetWindowRect(m_hWnd).top;
    m_pen.down.y += rise;
    m_pen.at.y += rise;

    DestroyWindow(SHFindMenuBar(m_hWnd));
    SetFullScreen(m_hWnd, true, true);
    m_bFullScreen = true;
    m_tvOut.Set(true);
    IgnoreMsg(m_hWnd, WM_KEYUP);
}

void CImageView::ExitFullScreen()
{
    m_bFullScreen = false;
    SetupMenu();
    SetFullScreen(m_hWnd, false, false);
    m_tvOut.Set(false);
}
