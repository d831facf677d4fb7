// The host's mouse, touch screen and keyboard, turned into the phone's pen and keys.
#pragma once

#include "platform/Types.h"

#include <QObject>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace platform {

// Sees events as they reach the host window, before any widget. What is meant for one of Qt's controls goes on to it.
class HostEvents : public QObject {
    struct Click {
        POINT point;
        quint64 time; // the host's, so that a busy program does not part a double click
        HWND front;
        const QWidget* popup;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnPress(const QMouseEvent& event);
    bool OnMouse(const QMouseEvent& event);
    bool OnWheel(const QWheelEvent& event);
    bool OnKey(const QKeyEvent& event);
    static bool PopupTakesKey(const QKeyEvent& event);

    std::optional<Click> m_firstClick;
    bool m_isSecondClick = false;
    bool m_isStrayClick = false; // nothing hears of it, from its press to its release
    Qt::MouseButton m_penButton = Qt::NoButton;
    int m_wheelRest = 0;
    bool m_keyOfferedToPopup = false;
    std::optional<bool> m_popupTakesKey; // for the key that is on its way
};

// Closes the open menu or dropped list.
void ClosePopups();

} // namespace platform
