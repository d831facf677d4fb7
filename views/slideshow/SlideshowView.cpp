// The slide show's window: starting, playing and stopping.
#include "views/slideshow/SlideshowView.h"

#include "media/common/CommonUtils.h"
#include "media/common/WindowObject.h"
#include "media/imaging/DecodedImage.h"
#include "platform/Debug.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "shell/slideshow/SlideShowSettings.h"
#include "views/QMVConnector.h"
#include "views/slideshow/Transitions.h"

namespace {

constexpr std::u16string_view kViewClass = u"SlideshowView";
constexpr UINT kKeepAwakeInterval = 57'000;
constexpr UINT kMillisecondsPerSecond = 1000;
constexpr WPARAM kDoneKey = 0xC4;

} // namespace

CSlideshowView::CSlideshowView()
    : m_ptMediaContainer(CMediaContainer::getInstance()), m_ptSettings(CSlideShowSettings::getInstance())
{
}

CSlideshowView::~CSlideshowView()
{
    DestroyWindow(m_hWnd);
}

void CSlideshowView::RegisterWindowClasses(HINSTANCE instance)
{
    for (const auto& [name, procedure] : {std::pair{kViewClass, &ViewWndProc}, {kButtonsClass, &ButtonsWndProc}}) {
        RegisterClassW({.style = CS_HREDRAW | CS_VREDRAW,
                        .lpfnWndProc = procedure,
                        .hIcon = LoadIcon(instance, IDI_APP),
                        .hbrBackground = GetStockObject(DKGRAY_BRUSH),
                        .lpszClassName = name});
    }
}

LRESULT CSlideshowView::ViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& show = WindowObject<CSlideshowView>(hwnd, message, lParam);
    switch (message) {
    case WM_DESTROY: show.OnDestroy(); break;
    case WM_ACTIVATE: show.OnActivate(wParam, lParam); break;
    case WM_SETFOCUS: SHFullScreen(hwnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON); break;
    case WM_KILLFOCUS: SHFullScreen(hwnd, SHFS_SHOWTASKBAR); break;
    case WM_SETTINGCHANGE: show.OnSettingChange(wParam, lParam); break;
    case WM_PAINT: show.OnPaint(); break;
    case WM_ERASEBKGND: break;
    case WM_KEYDOWN: show.OnKeyDown(wParam); break;
    case WM_KEYUP: show.OnKeyUp(wParam); break;
    case WM_TIMER: show.OnTimer(wParam); break;
    case WM_LBUTTONDOWN: show.ShowButtons(show.m_bShow); break;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

void CSlideshowView::Show(bool on, HWND owner)
{
    if (on && !m_bShow)
        Start(owner);
    else if (!on && m_bShow)
        Stop();
}

void CSlideshowView::OnClose()
{
    if (!m_bShow)
        return;
    NKDbgPrintfW(u"OnClose 1\r\n");
    SendMessage(m_hWnd, WM_CLOSE);
}

bool CSlideshowView::CreateViewWindow(HWND owner)
{
    DestroyWindow(m_hWnd); // that of the last show may still be waiting for its WM_CLOSE
    m_hWnd = CreateWindowExW(0, kViewClass, kViewClass, WS_POPUP | WS_MAXIMIZEBOX, RECT::Of(GetScreenSize()), owner, 0,
                             this);
    if (m_hWnd)
        CreateButtons();
    return m_hWnd != nullptr;
}

void CSlideshowView::Start(HWND owner)
{
    if (!CreateViewWindow(owner))
        return;
    {
        const WaitCursor wait; // this opens every picture of the folder
        ListPictures();
    }
    if (m_pictures.empty() || !CreateCanvas()) {
        Release();
        return;
    }
    m_hPowerReq.reset(SetPowerRequirement(u"BKL1:", D0, POWER_NAME));
    m_nInterval = m_ptSettings->GetDuration() * kMillisecondsPerSecond;
    CDecodedImage::InitializeShared(LoadText(IDS_UNABLE_TO_LOAD));
    SeekFirstPicture();
    PutOnCanvas();

    SHFullScreen(m_hWnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    ShowWindow(m_hWnd, SW_SHOW);
    Play(true);
    m_bShow = true;
}

void CSlideshowView::Stop()
{
    const CMainWnd* mainWindow = CMainWnd::getInstance();
    if (mainWindow->GetViewMode() == VIEW_MODE_EXPAND)
        mainWindow->GetQMVConnector()->ShowCurrentExpandView();
    ShowWindow(m_hWnd, SW_HIDE);
    if (mainWindow->GetViewMode() == VIEW_MODE_BROWSER)
        SetForegroundWindow(GetParent(m_hWnd));
    Release();
    SHFullScreen(m_hWnd, SHFS_SHOWTASKBAR);
}

// Gives up everything that a running show holds.
void CSlideshowView::Release()
{
    if (m_bShow)
        DecodeAhead(DecodeFor::Viewing, {}, {});
    Play(false);
    ShowButtons(false);
    m_canvas.reset();
    m_hPowerReq.reset();
    m_pictures = {};
    m_nPressedButton.reset();
    m_bShow = false;
}

void CSlideshowView::OnDestroy()
{
    Release();
    m_hWnd = m_hButtonWnd = nullptr;
}

void CSlideshowView::Play(bool play)
{
    if (std::exchange(m_bPlaying, play) == play)
        return;
    m_tvOut.Set(play);
    if (play) {
        RestartInterval();
        SetTimer(m_hWnd, TIMER_KEEP_AWAKE, kKeepAwakeInterval);
    } else {
        KillTimer(m_hWnd, TIMER_PICTURE);
        KillTimer(m_hWnd, TIMER_KEEP_AWAKE);
    }
    Invalidate();
    ShowButtons(!play);
}

void CSlideshowView::RestartInterval() const
{
    if (m_bPlaying)
        SetTimer(m_hWnd, TIMER_PICTURE, m_nInterval);
}

void CSlideshowView::OnActivate(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        SendMessage(GetParent(m_hWnd), WM_ACTIVATE, wParam, lParam);
        PostMessage(m_hWnd, WM_CLOSE);
    }
    SHHandleWMActivate(m_hWnd, wParam, m_activateInfo);
}

void CSlideshowView::OnSettingChange(WPARAM wParam, LPARAM lParam)
{
    if (wParam == SETTINGCHANGE_RESET && lParam == 0)
        OnOrientationChange();
    SHHandleWMSettingChange(m_hWnd, wParam, m_activateInfo);
}

void CSlideshowView::OnOrientationChange()
{
    if (!m_canvas || m_canvas->Bounds().Size() == GetScreenSize())
        return;
    if (!CreateCanvas()) {
        Show(false, nullptr);
        return;
    }
    MoveWindow(m_hWnd, RECT::Of(GetScreenSize()), false);
    LayoutButtons();
    PutOnCanvas();
    Invalidate();
}

void CSlideshowView::OnKeyDown(WPARAM key)
{
    if (!m_bShow)
        return;
    switch (key) {
    case VK_RETURN: Play(!m_bPlaying); break;
    case VK_LEFT: PressButton(BUTTON_PREVIOUS); break;
    case VK_RIGHT: PressButton(BUTTON_NEXT); break;
    }
}

void CSlideshowView::OnKeyUp(WPARAM key)
{
    if (key == VK_ESCAPE || key == VK_F6 || key == kDoneKey)
        Show(false, nullptr);
}

void CSlideshowView::OnTimer(WPARAM timer)
{
    if (timer == TIMER_KEEP_AWAKE) {
        SetSystemPowerState(POWER_STATE_ON);
    } else if (m_bPlaying && StepByDirection() && m_canvas) {
        Invalidate();
        const PaintDC paint(m_hWnd);
        DrawTransition(paint.Dc(), GetScreenSize(), m_canvas->Dc(), m_ptSettings->GetTransitionEffect(), m_hWnd);
    }
}

void CSlideshowView::OnPaint() const
{
    const PaintDC paint(m_hWnd);
    if (m_canvas)
        m_canvas->CopyTo(paint.Dc(), m_canvas->Bounds());
}
