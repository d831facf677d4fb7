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

using namespace platform;

namespace {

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
    return {static_cast<LONG>(std::floor(position.x())), static_cast<LONG>(std::floor(position.y()))};
}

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
    if (!watched->isWindowType() || !HostWindow())
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return OnKey(static_cast<QKeyEvent&>(*event));
    if (QApplication::activePopupWidget())
        m_penButton = Qt::NoButton;
    if (watched != HostWindow()->windowHandle() || QApplication::activePopupWidget())
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: return OnMouse(static_cast<QMouseEvent&>(*event));
    case QEvent::Wheel: return OnWheel(static_cast<QWheelEvent&>(*event));
    default: return false;
    }
}

bool HostEvents::OnMouse(const QMouseEvent& event)
{
    const POINT point = PhonePoint(event.position());
    if (m_penButton != Qt::NoButton) {
        const bool pressedAnew = event.type() == QEvent::MouseButtonPress && event.button() == m_penButton;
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
        if (IsBlocked(window->handle) || event.button() != Qt::LeftButton)
            return true;
        if (TakesFocus(*window))
            PostTask([hwnd = window->handle] { SetFocus(hwnd); });
        return false;
    }
    if (event.button() == Qt::LeftButton || event.button() == Qt::RightButton) {
        m_penButton = event.button();
        PutPenDown(point, m_penButton == Qt::RightButton);
    }
    return true;
}

bool HostEvents::OnWheel(const QWheelEvent& event)
{
    const WindowPtr window = WindowAt(PhonePoint(event.position()));
    if (!window || IsBlocked(window->handle))
        return true;
    if (window->kind.name == u"listbox")
        return false;
    m_wheelRest += event.angleDelta().y();
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest %= QWheelEvent::DefaultDeltasPerStep;
    ScrollByWheel(window->IsControl() ? window->parent : window->handle, -notches);
    return true;
}

bool HostEvents::OnKey(const QKeyEvent& event)
{
    const bool down = event.type() == QEvent::KeyPress;
    const bool firstDown = down && !event.isAutoRepeat();
    const WPARAM key = PhoneKey(event.key());
    if (event.key() == Qt::Key_R && event.modifiers() == Qt::ControlModifier) {
        if (firstDown)
            PostTask(TurnScreen);
        return true;
    }
    if (QApplication::activePopupWidget()) {
        if (firstDown && (key == VK_F1 || key == VK_F2))
            ClosePopups();
        return false;
    }
    // A key that is held must not also answer the question that it has just raised.
    const bool repeats = key == kOtherKey || (key >= VK_SPACE && key <= VK_DOWN);
    if (firstDown || (down && repeats))
        PressKey(key, event);
    else if (!event.isAutoRepeat())
        ReleaseKey(key);
    return true;
}
