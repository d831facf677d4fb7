// Windows' surfaces, and what is invalid in them.
#pragma once

#include "platform/windows/Window.h"

namespace platform {

// Gives the window a surface, and makes the widget that shows it.
QWidget* MakeSurfaceWidget(Window& window, QWidget* parent);
void FitSurface(Window& window);

// WM_PAINT for the first visible window that has something to paint.
std::optional<MSG> NextPaintMessage(HWND only);
void PaintBackgroundOnly(HWND hwnd);
bool EraseBackground(HWND hwnd, HDC dc);

} // namespace platform
