/*
 * Queues pen and key input as it happens and works out the receiving window only when an item's
 * turn comes. A Touch is shared by both sides: the host side notes at once that the pen has
 * wandered or lifted, while the queued functions fill in the window. SHRecognizeGesture relies on
 * those early notes to tell a tap from a hold while the matching messages still wait. The capture,
 * the pen's state and the keys held follow the order of the queue, not that of the host.
 */
#include "platform/windows/Input.h"

#include "platform/Shell.h"
#include "platform/windows/Activation.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/SoftKeyBar.h"

#include <QKeyEvent>

#include <map>

using namespace platform;

namespace {

constexpr Ticks kHoldTime = 600;
constexpr int kHoldSlack = 8; // how far a held pen may wander, in pixels

// From pen down to pen up. The first five members run ahead of the messages.
struct Touch {
    POINT start;
    Ticks time;
    // Set from the start for TouchKind::Held, or later when SHRecognizeGesture has waited long
    // enough.
    bool held;
    bool wandered = false;
    bool lifted = false;
    // Null until a window accepts the pen, and again after CancelTouch. Without it the touch sends
    // no messages.
    HWND window = nullptr;
};

std::shared_ptr<Touch> onScreen;   // as the host has it
std::shared_ptr<Touch> dispatched; // as the windows have it
bool penIsDown = false;
HWND lastTapped = nullptr;
HWND capture = nullptr;

std::shared_ptr<QKeyEvent> currentKey;
// The window that got each key's WM_KEYDOWN, for ReleaseKey.
std::map<WPARAM, HWND> keysDown;

std::optional<MSG> PenMessage(const Touch& touch, UINT message, POINT point)
{
    const HWND hwnd = IsWindow(capture) ? capture : touch.window;
    if (!touch.window || !IsWindowVisible(hwnd))
        return std::nullopt;
    const POINT origin = ClientToScreen(hwnd, {});
    // Relative to the client area, so a captured pen may give negative values: with the origin at
    // (10, 40), the point (5, 50) becomes (-5, 10).
    return MSG{hwnd, message, 0, MAKELONG(point.x - origin.x, point.y - origin.y)};
}

std::optional<MSG> RoutePenDown(const std::shared_ptr<Touch>& touch, TouchKind kind)
{
    // Recorded before the touch can be refused, so that SHRecognizeGesture does not mistake the
    // previous touch for this one.
    dispatched = touch;
    capture = nullptr;
    const WindowPtr window = WindowAt(touch->start);
    if (!window || window->IsControl() || !window->enabled || IsBlocked(window->handle))
        return std::nullopt;
    touch->window = window->handle;
    penIsDown = true;

    // A double click also needs the same window as the last tap and a class that asks for it;
    // otherwise the second tap is an ordinary one.
    const bool second = kind == TouchKind::Second && lastTapped == touch->window && (window->kind.style & CS_DBLCLKS);
    lastTapped = touch->window;
    return PenMessage(*touch, second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, touch->start);
}

std::optional<MSG> RouteKeyDown(WPARAM key)
{
    const WindowPtr target = Lookup(GetFocus());
    // Keys are dropped while the pen is down in a window, or when nothing has the focus.
    if (!target || penIsDown)
        return std::nullopt;
    if (key == VK_F1 || key == VK_F2) {
        PressSoftKey(key == VK_F1 ? kLeftSoftKey : kRightSoftKey);
        return std::nullopt;
    }
    // Tab and Backtab are the same phone key, so the direction comes from the host's event.
    if (HandleDialogKey(*target, key, currentKey->key() == Qt::Key_Backtab))
        return std::nullopt;
    if (key == kOtherKey && !target->IsControl())
        return std::nullopt;
    keysDown[key] = target->handle;
    return MSG{target->handle, WM_KEYDOWN, key};
}

} // namespace

bool platform::IsWithin(POINT a, POINT b, int distance)
{
    return std::abs(a.x - b.x) <= distance && std::abs(a.y - b.y) <= distance;
}

void platform::PutPenDown(POINT point, TouchKind kind)
{
    onScreen = std::make_shared<Touch>(Touch{point, Now(), kind == TouchKind::Held});
    PostInput([touch = onScreen, kind] { return RoutePenDown(touch, kind); });
}

void platform::MovePen(POINT point)
{
    if (!onScreen)
        return;
    // Once set, it stays set, even if the pen comes back. A move of 8 pixels on either axis is
    // still a hold, one of 9 is not.
    onScreen->wandered |= !IsWithin(onScreen->start, point, kHoldSlack);
    PostInput([touch = onScreen, point] { return PenMessage(*touch, WM_MOUSEMOVE, point); });
}

void platform::LiftPen(POINT point)
{
    if (!onScreen)
        return;
    // Set now and not in the queue, so a wait in SHRecognizeGesture ends as soon as the pen lifts.
    onScreen->lifted = true;
    PostInput([touch = std::exchange(onScreen, nullptr), point] {
        // Cleared only in its turn, so keys queued before the lift are still dropped. A drag does
        // not count as the first half of a double tap.
        penIsDown = false;
        if (touch->wandered)
            lastTapped = nullptr;
        return PenMessage(*touch, WM_LBUTTONUP, point);
    });
}

void platform::CancelTouch()
{
    if (dispatched && std::exchange(penIsDown, false)) {
        // A window that follows the pen is not left waiting for it: it sees the pen lifted where the touch began.
        const std::optional<MSG> up = PenMessage(*dispatched, WM_LBUTTONUP, dispatched->start);
        if (up && capture)
            PostMessage(up->hwnd, up->message, up->wParam, up->lParam);
        // Moves and the lift that are still queued now come to nothing, and a wait in
        // SHRecognizeGesture ends.
        dispatched->window = nullptr;
    }
    lastTapped = nullptr;
}

void platform::PressKey(WPARAM key, const QKeyEvent& event)
{
    // The host's event does not outlive its delivery, so the queue keeps a copy. It becomes the
    // current one before routing, which reads it.
    PostInput([key, copy = std::shared_ptr<QKeyEvent>(event.clone())] {
        currentKey = copy;
        return RouteKeyDown(key);
    });
}

// The release goes only where the press went, so the key that closed one window does not close the next.
void platform::ReleaseKey(WPARAM key)
{
    PostInput([key]() -> std::optional<MSG> {
        // A key that was never passed to a window gives null here, and its release is dropped.
        const HWND pressedIn = std::exchange(keysDown[key], nullptr);
        if (!pressedIn || IsBlocked(pressedIn))
            return std::nullopt;
        return MSG{pressedIn, WM_KEYUP, key};
    });
}

QKeyEvent* platform::CurrentKeyEvent()
{
    return currentKey.get();
}

void SetCapture(HWND hwnd)
{
    capture = hwnd;
}

void ReleaseCapture()
{
    capture = nullptr;
}

DWORD SHRecognizeGesture(HWND hwnd, POINT)
{
    // Held by a pointer of its own, as messages handled during the wait may begin another touch.
    const std::shared_ptr<Touch> touch = dispatched;
    if (!touch || touch->window != hwnd)
        return 0;
    const auto isDecided = [&] { return touch->held || touch->lifted || touch->wandered || !touch->window; };
    // The time runs from pen down, not from this call: for a touch at 1000, a call at 1200 waits
    // until 1600 at most. If nothing was decided by then and the loop was not cancelled, it is a
    // hold.
    ModalLoop::Run(isDecided, touch->time + kHoldTime);
    if (!isDecided() && !ModalLoop::IsCancelled())
        touch->held = true;
    return touch->held ? GN_CONTEXTMENU : 0;
}
