// The panel of buttons in the slide show's top-right corner.
#include "views/slideshow/SlideshowView.h"

#include "media/common/CommonUtils.h"
#include "media/common/WindowObject.h"
#include "resources/ResourceIds.h"
#include "views/ExpandView.h"

#include <array>
#include <utility>

namespace {

constexpr SIZE kPanelSize{167, 43};
constexpr int kButtonSide = 38;
constexpr int kButtonGap = 3;
constexpr UINT kHideTimer = 1;
constexpr UINT kHideDelay = 3000;

struct Face {
    UINT normal;
    UINT pressed;
};

constexpr std::array<Face, 4> kFaces{{
    {IDB_SHOW_CLOSE, IDB_SHOW_CLOSE_PRESSED},
    {IDB_SHOW_PREVIOUS, IDB_SHOW_PREVIOUS_PRESSED},
    {IDB_SHOW_PLAY, IDB_SHOW_PLAY_PRESSED},
    {IDB_SHOW_NEXT, IDB_SHOW_NEXT_PRESSED},
}};
constexpr Face kPauseFace{IDB_SHOW_PAUSE, IDB_SHOW_PAUSE_PRESSED};

constexpr RECT ButtonRect(int index)
{
    return RECT::At({kButtonGap + index * (kButtonSide + kButtonGap), kButtonGap}, {kButtonSide, kButtonSide});
}

constexpr std::array kButtonRects{ButtonRect(0), ButtonRect(1), ButtonRect(2), ButtonRect(3)};

RECT PanelRect()
{
    return RECT::At({GetScreenSize().cx - kPanelSize.cx, 0}, kPanelSize);
}

} // namespace

LRESULT CSlideshowView::ButtonsWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& show = WindowObject<CSlideshowView>(hwnd, message, lParam);
    switch (message) {
    case WM_PAINT: show.OnPaintButtons(); break;
    case WM_ERASEBKGND: break;
    case WM_TIMER: show.ShowButtons(false); break;
    case WM_LBUTTONDOWN: show.OnButtonDown(PenPoint(lParam)); break;
    case WM_LBUTTONUP: show.OnButtonUp(PenPoint(lParam)); break;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

void CSlideshowView::CreateButtons()
{
    m_hButtonWnd = CreateWindowExW(0, kButtonsClass, kButtonsClass, WS_CHILD, PanelRect(), m_hWnd, 0, this);
}

void CSlideshowView::LayoutButtons() const
{
    MoveWindow(m_hButtonWnd, PanelRect(), true);
}

void CSlideshowView::ShowButtons(bool show)
{
    ShowWindow(m_hButtonWnd, show ? SW_SHOW : SW_HIDE);
    InvalidateRect(m_hButtonWnd, nullptr, false);
    if (show && m_bPlaying) // a paused show keeps its panel
        SetTimer(m_hButtonWnd, kHideTimer, kHideDelay);
    else
        KillTimer(m_hButtonWnd, kHideTimer);
}

bool CSlideshowView::IsAvailable(Button button) const
{
    return (button != BUTTON_PREVIOUS || CanGoPrevious()) && (button != BUTTON_NEXT || CanGoNext());
}

void CSlideshowView::OnButtonDown(POINT point)
{
    KillTimer(m_hButtonWnd, kHideTimer);
    SetCapture(m_hButtonWnd);
    m_nPressedButton = HitTestRects(kButtonRects, point);
    InvalidateRect(m_hButtonWnd, nullptr, false);
}

void CSlideshowView::OnButtonUp(POINT point)
{
    ReleaseCapture();
    ShowButtons(m_bShow);
    const auto pressed = std::exchange(m_nPressedButton, std::nullopt);
    if (pressed && pressed == HitTestRects(kButtonRects, point))
        PressButton(static_cast<Button>(*pressed));
}

void CSlideshowView::PressButton(Button button)
{
    if (button == BUTTON_CLOSE) {
        Show(false, nullptr);
    } else if (button == BUTTON_PLAY) {
        PostMessage(m_hWnd, WM_TIMER, TIMER_PICTURE); // a show that resumes steps at once
        Play(!m_bPlaying);
    } else if (button == BUTTON_NEXT ? GoNext() : GoPrevious()) {
        Invalidate();
    }
}

void CSlideshowView::OnPaintButtons() const
{
    DrawButtons(BufferedPaint(m_hButtonWnd).Dc());
}

void CSlideshowView::DrawButtons(HDC dc) const
{
    for (const Button button : {BUTTON_CLOSE, BUTTON_PREVIOUS, BUTTON_PLAY, BUTTON_NEXT}) {
        const Face face = button == BUTTON_PLAY && m_bPlaying ? kPauseFace : kFaces[button];
        if (IsAvailable(button))
            DrawTransparentBitmap(dc, button == m_nPressedButton ? face.pressed : face.normal,
                                  kButtonRects[button].Origin());
    }
}
