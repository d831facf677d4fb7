// The host's mouse, touch screen and keyboard, turned into the phone's pen and keys.
#pragma once

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace platform {

// Sees events as they reach the host window, before any widget. What is meant for one of Qt's controls goes on to it.
class HostEvents : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool OnMouse(const QMouseEvent& event);
    bool OnWheel(const QWheelEvent& event);
    static bool OnKey(const QKeyEvent& event);

    Qt::MouseButton m_penButton = Qt::NoButton;
    int m_wheelRest = 0;
};

// Closes the open menu or dropped list.
void ClosePopups();

} // namespace platform
