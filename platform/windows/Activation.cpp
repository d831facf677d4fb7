/*
 * Keeps the order of the shown top-level windows and derives the active window and the keyboard
 * focus from it. Showing, hiding and raising change the stack; ActivateFront then compares its
 * last entry with the active window and sends the messages. A message may lead back into these
 * functions, so the active window and the focus are changed before their messages go out and
 * compared again afterwards.
 */
#include "platform/windows/Activation.h"

#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

#include <algorithm>

using namespace platform;

namespace {

std::vector<HWND> stack; // the shown top-level windows, back to front
HWND active = nullptr;
// May still lie in a window that is no longer in front; GetFocus allows for that.
HWND focus = nullptr;
bool applicationActive = true;

// Both groups keep their own order: with A, B, C in the stack, moving A gives B, C, A.
void MoveToFront(const auto& isMoved)
{
    std::stable_partition(stack.begin(), stack.end(), [&](HWND hwnd) { return !isMoved(hwnd); });
}

// A window stays behind those that it owns, and every window behind the boxes and dialogs.
void Raise(HWND hwnd)
{
    MoveToFront([=](HWND other) { return BelongsTo(other, hwnd); });
    // Must follow the first move, to put the modal windows back on top: main, dialog, tool becomes
    // main, tool, dialog when the tool window is raised.
    if (!Lookup(hwnd)->modal)
        MoveToFront([](HWND other) { return Lookup(other)->modal; });
    // Going from back to front leaves the last widget on top, so Qt's order matches the stack.
    for (HWND other : stack) {
        if (QWidget* widget = Lookup(other)->widget)
            widget->raise();
    }
}

void RestoreFocus(const Window& window)
{
    // A focus that is already inside the window stays. Otherwise it returns to where it last was,
    // or to the window itself if that place is no longer visible.
    const WindowPtr top = TopLevelOf(focus);
    if (!top || top->handle != window.handle)
        SetFocus(IsWindowVisible(window.lastFocus) ? window.lastFocus : window.handle);
}

// A window may answer a message by rearranging the windows; that nested call then has the last word.
void ActivateFront()
{
    // With the application in the back there is no front window, so the active one is deactivated
    // and nothing takes its place.
    const WindowPtr front = applicationActive ? FrontWindow() : nullptr;
    const HWND next = front ? front->handle : nullptr;
    // Comes before the early return because the bars can need a change while the same window stays
    // active.
    RefreshBars();
    if (next == active)
        return;
    CancelTouch();
    const HWND previous = std::exchange(active, next);
    SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    if (active == next)
        SendMessage(next, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    if (active == next && front)
        RestoreFocus(*front);
}

// Goes down to the innermost shown child at the point. Where children overlap, the first that
// ChildrenOf lists wins.
WindowPtr ChildAt(const WindowPtr& window, POINT point)
{
    for (const WindowPtr& child : ChildrenOf(window->handle)) {
        if (child->shown && PtInRect(VisibleRect(*child), point))
            return ChildAt(child, point);
    }
    return window;
}

} // namespace

WindowPtr platform::FrontWindow()
{
    return stack.empty() ? nullptr : Lookup(stack.back());
}

WindowPtr platform::WindowAt(POINT point)
{
    // Searched from the end, where the foremost window is.
    const auto found =
        std::find_if(stack.rbegin(), stack.rend(), [=](HWND hwnd) { return PtInRect(GetWindowRect(hwnd), point); });
    return found != stack.rend() ? ChildAt(Lookup(*found), point) : nullptr;
}

// Windows that show around the edges of the one in front are not for use either.
bool platform::IsBlocked(HWND hwnd)
{
    return TopLevelOf(hwnd) != FrontWindow();
}

void platform::OnWindowShown(Window& window)
{
    if (window.IsChild())
        return;
    // The window has to be in the stack before Raise can move it to its place, which is below any
    // modal window unless it is modal itself.
    stack.push_back(window.handle);
    Raise(window.handle);
    ActivateFront();
    ShowScreen();
}

void platform::OnWindowHidden(Window& window)
{
    if (!window.IsChild()) {
        std::erase(stack, window.handle);
        ActivateFront();
    } else if (BelongsTo(focus, window.handle)) {
        // A hidden child must not keep the keyboard, nor may anything inside it, so its top-level
        // window takes over.
        SetFocus(TopLevelOf(window.handle)->handle);
    }
}

void platform::SetApplicationActive(bool isActive)
{
    applicationActive = isActive;
    // ActivateFront reads the flag when it runs. If the application goes and comes back before
    // that, the active window is unchanged and no message is sent.
    PostTask(ActivateFront);
}

HWND GetForegroundWindow()
{
    return applicationActive && !stack.empty() ? stack.back() : nullptr;
}

bool SetForegroundWindow(HWND hwnd)
{
    const WindowPtr window = TopLevelOf(hwnd);
    if (!window)
        return false;
    if (!ScreenWidget()) {
        SendMessage(hwnd, WM_RAISEFOREIGN);
    } else if (window->shown) {
        Raise(window->handle);
        ActivateFront();
    }
    // True says only that the window exists; a hidden one is not raised.
    return true;
}

HWND SetFocus(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    const HWND previous = focus;
    if (!window || hwnd == previous)
        return previous;
    const WindowPtr top = TopLevelOf(hwnd);
    // Remembered even for a window in the back, since RestoreFocus reads it when that window is
    // activated.
    top->lastFocus = hwnd;
    if (top != FrontWindow())
        return previous; // it gets the focus when it comes to the front

    focus = hwnd;
    // A control has a Qt widget to take the keys; for any other window the screen's widget takes
    // them.
    if (QWidget* widget = window->IsControl() ? window->widget.data() : ScreenWidget())
        widget->setFocus();
    SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
    // The window that lost the focus may have moved it elsewhere in answer, and then this message
    // would be out of date.
    if (focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous));
    return previous;
}

HWND GetFocus()
{
    const WindowPtr front = FrontWindow();
    if (!front)
        return nullptr;
    return TopLevelOf(focus) == front ? focus : front->handle;
}
