// The button that its parent draws.
#include "platform/windows/ControlClasses.h"

using namespace platform;

namespace {

// The two differ when the pen slides off while held down: pressed goes false but tracking stays,
// so sliding back presses the button again.
struct ButtonState {
    bool tracking = false; // the pen went down on it and is still down
    bool pressed = false;
};

void Draw(const Window& button, const ButtonState& state)
{
    PAINTSTRUCT paint;
    // The list is evaluated in order, so painting begins here. The parent must draw before
    // EndPaint, which deletes the context, and so the message is sent, not posted.
    const DRAWITEMSTRUCT item{button.id,
                              (state.pressed ? ODS_SELECTED : 0) | (GetFocus() == button.handle ? ODS_FOCUS : 0),
                              button.handle, BeginPaint(button.handle, paint), GetClientRect(button.handle)};
    SendMessage(button.parent, WM_DRAWITEM, button.id, reinterpret_cast<LPARAM>(&item));
    EndPaint(button.handle, paint);
}

void Press(HWND hwnd, ButtonState& state, bool pressed)
{
    // Repaints only on a change, and at once, so that a quick tap is seen.
    if (std::exchange(state.pressed, pressed) != pressed) {
        InvalidateRect(hwnd, nullptr, false);
        UpdateWindow(hwnd);
    }
}

void OnPen(HWND hwnd, ButtonState& state, UINT message, POINT point)
{
    if (message == WM_LBUTTONDOWN) {
        state.tracking = true;
        SetCapture(hwnd);
        SetFocus(hwnd);
    }
    // Worked out before a release clears tracking, since the click needs both.
    const bool inside = state.tracking && PtInRect(GetClientRect(hwnd), point);
    if (message == WM_LBUTTONUP) {
        state.tracking = false;
        ReleaseCapture();
        if (inside)
            NotifyParent(hwnd, BN_CLICKED);
    }
    // After a release tracking is false, so the button comes up wherever the pen is.
    Press(hwnd, state, inside && state.tracking);
}

LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowPtr button = Lookup(hwnd);
    // The state must exist before the line below takes a reference to it for any message.
    if (message == WM_CREATE)
        button->state = ButtonState();
    ButtonState& state = *button->As<ButtonState>();
    switch (message) {
    case WM_PAINT: Draw(*button, state); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, false); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: OnPen(hwnd, state, message, PenPoint(lParam)); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

const WindowClass platform::kOwnerDrawnButton{u"button", ButtonProcedure};
