// The host window that is the phone's screen.
#pragma once

#include "platform/graphics/Surfaces.h"
#include "platform/windows/Window.h"

namespace platform {

// While it exists there is a screen; it comes into sight with the first window. It needs a QApplication.
class Screen {
public:
    // `scale` is the host pixels for each phone pixel; 0 takes what suits the display.
    Screen(ScreenMode mode, int scale);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// The host window, and the widget in it that holds the top-level windows. Null without a screen.
QWidget* HostWindow();
QWidget* ScreenWidget();

void ShowScreen();
void RaiseScreen();
void TurnScreen();
// Makes the title bar and the soft-key bar those of the window in front.
void RefreshBars();

RECT ScreenRect();
RECT WorkArea();
RECT AreaBetweenBars();
// Where a window's widget is on the screen; for a drop-down list that is less than its place.
RECT VisibleRect(const Window& window);
// The rectangle, moved as little as it takes; its top-left corner is inside in any case.
RECT MovedInside(const RECT& rect, const RECT& area);
// Moves a menu or a dropped list so that it does not leave the screen.
void KeepOnScreen(QWidget& popup);

int HostScale();
QRect ToHost(const QRect& phone);
// The smallest rectangle of phone pixels that covers a host rectangle.
QRect FromHost(const QRect& area);

} // namespace platform
