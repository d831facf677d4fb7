// Which window is in front, which is active and which has the keyboard.
#pragma once

#include "platform/windows/Window.h"

namespace platform {

// Sent in place of raising it to a window that stands for one of another process.
constexpr UINT WM_RAISEFOREIGN = WM_USER - 1;

// The top-level window in front, whether or not another application is in front of it.
WindowPtr FrontWindow();
// The foremost top-level window at a point of the screen, or the child of it that is there.
WindowPtr WindowAt(POINT point);
// Whether a box or dialog keeps the user from the window.
bool IsBlocked(HWND hwnd);

void OnWindowShown(Window& window);
void OnWindowHidden(Window& window);

// Another application has come to the front, or gone. GetForegroundWindow knows at once; the messages are queued.
void SetApplicationActive(bool active);

} // namespace platform
