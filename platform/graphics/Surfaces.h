// What the windows and the picture codecs need of the drawing layer.
#pragma once

#include "platform/Types.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <memory>

class QPainter;
struct PictureResource;

namespace platform {

struct ScreenMode {
    SIZE size{240, 400};
    int dpi = 96;
};

// The screen as GetSystemMetrics and GetDeviceCaps report it. Any thread may ask.
ScreenMode CurrentScreenMode();
void SetScreenMode(ScreenMode mode);

// Null when the size or the depth is impossible, or memory is short.
QImage BlackImage(std::int64_t width, std::int64_t height, int bits);

// Each picture is decoded once; its copies share the pixels until one of them is drawn on.
QImage ToQImage(const PictureResource& picture);

// A context that draws on a window's RGB565 pixels inside `clip` and reports each area that it changed.
// DeleteDC closes it.
HDC CreateSurfaceDC(std::shared_ptr<QImage> pixels, const QRect& clip, std::function<void(const QRect&)> changed);

// Lets `paint` draw on a context in the context's own coordinates; `bounds` holds all that it draws.
bool PaintOn(HDC dc, const QRect& bounds, const std::function<void(QPainter&)>& paint);

// The font behind a handle, sized in phone pixels; the system font for null.
QFont ToQFont(HFONT font);

// Reads the host's list of fonts, which would otherwise hold up the first text. Any thread may do it.
void PrepareFonts();

// How many contexts and drawing objects exist, for finding leaks.
int DrawingObjectCount();

} // namespace platform
