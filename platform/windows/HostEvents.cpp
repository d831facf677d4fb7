/*
 * Filters events on their way to the host's windows and turns them into pen, wheel and key input
 * for the phone. A true result uses an event up; false lets Qt deliver it. A mouse press is first
 * classed by OnPress as a first, second or stray click, and OnMouse then starts a pen touch or
 * leaves the press to a Qt control. With a popup open, a key is offered as a shortcut before it is
 * pressed, and the decision made at the offer is kept for the press.
 */
#include "platform/windows/HostEvents.h"

#include "platform/windows/Activation.h"
#include "platform/windows/ControlClasses.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <cmath>
#include <utility>

using namespace platform;

namespace {

// In milliseconds, the unit of Qt's event timestamps.
constexpr quint64 kDoubleTapTime = 400;
constexpr int kDoubleTapSlack = 20; // how far apart the two taps may lie, in pixels

// Several host keys share one phone key. Backtab becomes a plain VK_TAB here; its direction is
// read later from the host's event.
constexpr std::pair<int, WPARAM> kKeys[] = {
    {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},        {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Back, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_F1, VK_F1},
    {Qt::Key_F2, VK_F2},         {Qt::Key_F6, VK_F6},
};

WPARAM PhoneKey(int hostKey)
{
    const auto* found = std::ranges::find(kKeys, hostKey, &std::pair<int, WPARAM>::first);
    return found != std::end(kKeys) ? found->second : kOtherKey;
}

POINT PhonePoint(QPointF position)
{
    position /= HostScale();
    // Rounds down rather than towards zero: at a scale of 2, x = -1 gives -0.5 and then -1, which
    // stays off the screen instead of landing in column 0.
    return {static_cast<LONG>(std::floor(position.x())), static_cast<LONG>(std::floor(position.y()))};
}

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

// True for a widget of the host window that is neither the phone's screen nor inside it. The
// position is relative to the host window.
bool IsOnBar(QPointF position)
{
    const QWidget* widget = HostWindow()->childAt(position.toPoint());
    return widget && widget != ScreenWidget() && !ScreenWidget()->isAncestorOf(widget);
}

} // namespace

void platform::ClosePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

bool HostEvents::eventFilter(QObject* watched, QEvent* event)
{
    // An event reaches a QWindow first and its widgets afterwards. Looking only at windows keeps
    // it from being handled a second time on its way down.
    if (!watched->isWindowType() || !HostWindow())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        m_keyOfferedToPopup = QApplication::activePopupWidget() != nullptr;
        m_popupTakesKey =
            m_keyOfferedToPopup ? std::optional(PopupTakesKey(static_cast<QKeyEvent&>(*event))) : std::nullopt;
        // An empty decision is not equal to false, so without a popup the offer goes on as usual.
        if (m_popupTakesKey == false)
            return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return OnKey(static_cast<QKeyEvent&>(*event));
    // Has to run before the stray test below, which reads the flag that it sets.
    if (event->type() == QEvent::MouseButtonPress)
        OnPress(static_cast<QMouseEvent&>(*event));
    if (m_isStrayClick && IsMouseEvent(event->type())) {
        // The release is swallowed as well, and the flag then falls, so the next press is heard
        // again.
        m_isStrayClick = event->type() != QEvent::MouseButtonRelease;
        return true;
    }
    // The popup has the mouse from here on, so later moves and releases must not be taken for the
    // touch that was under way.
    if (QApplication::activePopupWidget())
        m_penButton = Qt::NoButton;
    if (watched != HostWindow()->windowHandle() || QApplication::activePopupWidget())
        return false;
    if (IsMouseEvent(event->type()))
        return OnMouse(static_cast<QMouseEvent&>(*event));
    return event->type() == QEvent::Wheel && OnWheel(static_cast<QWheelEvent&>(*event));
}

// The second half of a double click is not meant for what the first half has brought under the pointer: it must not
// say "Yes" to a question that nobody has read.
void HostEvents::OnPress(const QMouseEvent& event)
{
    const WindowPtr front = FrontWindow();
    const Click click{PhonePoint(event.globalPosition()), event.timestamp(), front ? front->handle : nullptr,
                      QApplication::activePopupWidget()};
    // Each press uses up the remembered click, and a second click is not remembered in turn. Left
    // clicks on one spot at 0, 300 and 600 ms are therefore first, second and first again.
    const std::optional<Click> first = std::exchange(m_firstClick, std::nullopt);
    const bool isLeft = event.button() == Qt::LeftButton;
    m_isSecondClick = isLeft && first && click.time - first->time <= kDoubleTapTime &&
                      IsWithin(click.point, first->point, kDoubleTapSlack);
    // The window and the popup are only compared with those of the first click, never used, so it
    // does not matter if they are gone by now.
    m_isStrayClick = m_isSecondClick && (click.front != first->front || click.popup != first->popup);
    if (isLeft && !m_isSecondClick)
        m_firstClick = click;
}

bool HostEvents::OnMouse(const QMouseEvent& event)
{
    const POINT point = PhonePoint(event.position());
    if (m_penButton != Qt::NoButton) {
        // A new press of the button that is already down means that its release was missed. The
        // old touch is lifted first and a new one begins below.
        const bool pressedAnew = event.type() == QEvent::MouseButtonPress && event.button() == m_penButton;
        // The buttons are those after the event, so the release of the pen's own button falls
        // through to the lift, while other buttons are swallowed during a touch.
        if (!pressedAnew && (event.buttons() & m_penButton)) {
            if (event.type() == QEvent::MouseMove)
                MovePen(point);
            return true;
        }
        m_penButton = Qt::NoButton;
        LiftPen(point);
        if (!pressedAnew)
            return true;
    }
    if (event.type() != QEvent::MouseButtonPress || IsOnBar(event.position()))
        return false;

    const WindowPtr window = WindowAt(point);
    if (window && window->IsControl()) {
        // Qt must not work a control behind a modal window, or with another button than the left.
        // The flag makes the filter swallow the rest of the click too.
        m_isStrayClick = IsBlocked(window->handle) || event.button() != Qt::LeftButton;
        // The task carries the handle and not the window, since it may run when the control is
        // already gone.
        if (!m_isStrayClick && TakesFocus(*window))
            PostTask([hwnd = window->handle] { SetFocus(hwnd); });
        return m_isStrayClick;
    }
    if (event.button() == Qt::LeftButton || event.button() == Qt::RightButton) {
        m_penButton = event.button();
        const TouchKind tap = m_isSecondClick ? TouchKind::Second : TouchKind::Plain;
        // The right button stands for tap and hold, so nobody has to wait with the mouse held
        // still.
        PutPenDown(point, m_penButton == Qt::RightButton ? TouchKind::Held : tap);
    }
    return true;
}

bool HostEvents::OnWheel(const QWheelEvent& event)
{
    const WindowPtr window = WindowAt(PhonePoint(event.position()));
    if (!window || IsBlocked(window->handle))
        return true;
    // Qt's list scrolls its own rows.
    if (window->kind.name == u"listbox")
        return false;
    // Fine wheels and touch pads send parts of a notch, so the remainder is kept. Three events of
    // 50 add up to 150: one notch of 120 is scrolled and 30 stay for the next event.
    m_wheelRest += event.angleDelta().y();
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest %= QWheelEvent::DefaultDeltasPerStep;
    // Turning the wheel away gives a positive delta but must scroll up, hence the sign. A control
    // has its parent scrolled.
    ScrollByWheel(window->IsControl() ? window->parent : window->handle, -notches);
    return true;
}

// A dropped list's window procedure decides which keys reach its rows, once for each key: when it is offered as a
// shortcut, which is when the rows act on some, or else when it is pressed. The back key and the soft keys close
// every popup.
bool HostEvents::PopupTakesKey(const QKeyEvent& event)
{
    const WPARAM key = PhoneKey(event.key());
    // Asking the rows sends the list's procedure a message, so it comes last and is skipped for
    // the three keys that are already settled.
    return key == VK_ESCAPE || key == VK_F1 || key == VK_F2 || RowsTakeKey(*QApplication::activePopupWidget(), key);
}

bool HostEvents::OnKey(const QKeyEvent& event)
{
    const bool down = event.type() == QEvent::KeyPress;
    const bool firstDown = down && !event.isAutoRepeat();
    // Read and cleared at once, so an offer counts only for the key event that follows it.
    const bool offeredToPopup = std::exchange(m_keyOfferedToPopup, false);
    const WPARAM key = PhoneKey(event.key());
    if (event.key() == Qt::Key_R && event.modifiers() == Qt::ControlModifier) {
        // Holding Ctrl+R turns the screen once, not with each repeat.
        if (firstDown)
            PostTask(TurnScreen);
        return true;
    }
    if (QApplication::activePopupWidget()) {
        const std::optional<bool> decided = std::exchange(m_popupTakesKey, std::nullopt);
        if (firstDown && (key == VK_F1 || key == VK_F2))
            ClosePopups();
        // Uses the decision from the offer if there is one, so the list's procedure does not hear
        // the key twice. F1 and F2 are settled before the popup is looked at, which matters as it
        // has just been closed. Releases go on to Qt.
        return down && !(decided ? *decided : PopupTakesKey(event));
    }
    // A dropped list closes as soon as Enter or Esc is offered to it as a shortcut; the press that follows is used up.
    if (down && offeredToPopup)
        return true;
    // A key that is held must not also answer the question that it has just raised.
    const bool repeats = key == kOtherKey || (key >= VK_SPACE && key <= VK_DOWN);
    // A held arrow key is pressed again and again, a held Enter only once. Automatic releases are
    // dropped, so the phone sees one release for a held key.
    if (firstDown || (down && repeats))
        PressKey(key, event);
    else if (!event.isAutoRepeat())
        ReleaseKey(key);
    return true;
}
