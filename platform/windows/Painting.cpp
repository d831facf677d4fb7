/*
 * Gives each window an image to draw on and brings it to the screen. Drawing goes through a
 * context on that surface, each change asks Qt to update the widget, and the later paint event
 * enlarges the changed part to host pixels. InvalidateRect only gathers an area. NextPaintMessage
 * or UpdateWindow turns it into WM_PAINT, and BeginPaint uses it up as the clip of its context.
 */
#include "platform/windows/Painting.h"

#include "platform/Graphics.h"
#include "platform/base/QtTypes.h"
#include "platform/graphics/Pixels.h"
#include "platform/graphics/Surfaces.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

#include <QPaintEvent>
#include <QPainter>

#include <atomic>

using namespace platform;

namespace {

constexpr int kBandHeight = 16; // so many rows stay in the cache

// A part of a surface in the host's pixels. The painter would do this too, but slowly, and on a pool of threads.
QImage ToHostPixels(const QImage& surface, const QRect& part)
{
    const int scale = HostScale();
    QImage host(part.size() * scale, QImage::Format_RGB32);
    for (int y = 0; y < host.height(); y += scale) {
        const uchar* from = surface.constScanLine(part.top() + y / scale) + part.left() * Rgb565::kBytes;
        auto* row = reinterpret_cast<QRgb*>(host.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            row[x] = Rgb565::Load(from + x * Rgb565::kBytes);
        // Widens the row in place, from the right so that no pixel is overwritten before it is
        // read. At scale 2 the row a b c first fills 4 and 5 with c, then 2 and 3 with b, then 0
        // and 1 with a.
        for (int x = scale > 1 ? part.width() : 0; x-- > 0;)
            std::fill_n(row + x * scale, scale, QRgb{row[x]});
        for (int again = 1; again < scale; ++again)
            std::memcpy(host.scanLine(y + again), row, host.bytesPerLine());
    }
    return host;
}

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(const Window& window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        // Qt need not clear the widget first, since frame and surface cover it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

private:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect client = ToQt(m_window.ClientArea());
        // The client area starts away from the corner only when there is a frame to draw.
        if (!client.topLeft().isNull())
            look::DrawFrame(painter, rect(), ToQt(m_window.title));
        const QRect part = FromHost(event->rect()) & client;
        for (int top = part.top(); top <= part.bottom(); top += kBandHeight) {
            const QRect band = part & QRect(part.left(), top, part.width(), kBandHeight);
            // Bands are in the widget's coordinates, but the surface begins at the client area.
            // With a client top of 20, the band at 36 reads the surface from row 16.
            painter.drawImage(ToHost(band).topLeft(),
                              ToHostPixels(*m_window.surface, band.translated(-client.topLeft())));
        }
    }

    const Window& m_window;
};

// Atomic because other threads may set it as well. Only the UI thread touches the widget.
std::atomic<HCURSOR> currentCursor = IDC_ARROW;

HDC OpenDC(Window& window, const QRect& clip)
{
    // From here on the surface may hold a picture, so FitSurface copies it instead of starting
    // black.
    window.isBlank = false;
    const QPoint origin = ToQt(window.ClientArea()).topLeft();
    // The context can outlive the widget, so the callback checks for it each time.
    return CreateSurfaceDC(window.surface, clip, [widget = window.widget, origin](const QRect& changed) {
        if (widget)
            widget->update(ToHost(changed.translated(origin)));
    });
}

bool NeedsPainting(const Window& window)
{
    return !window.invalid.isEmpty() && IsWindowVisible(window.handle);
}

// Parents paint before their children, and the children are looked up only after the parent's
// procedure has run.
void PaintWithChildren(const Window& window)
{
    if (NeedsPainting(window))
        SendMessage(window.handle, WM_PAINT);
    for (const WindowPtr& child : ChildrenOf(window.handle))
        PaintWithChildren(*child);
}

} // namespace

QWidget* platform::MakeSurfaceWidget(Window& window, QWidget* parent)
{
    window.surface = std::make_shared<QImage>();
    return new SurfaceWidget(window, parent);
}

void platform::FitSurface(Window& window)
{
    // At least one pixel each way, so that a window with no client area still has a real image.
    const QSize size = ToQt(window.ClientArea()).size().expandedTo({1, 1});
    if (window.surface->size() == size)
        return;
    // A context that is open keeps the old surface; what is new in the copy is black.
    window.surface = std::make_shared<QImage>(
        window.isBlank ? BlackImage(size.width(), size.height(), GetDeviceCaps(nullptr, BITSPIXEL))
                       : window.surface->copy({{}, size}));
    InvalidateRect(window.handle, nullptr, true);
}

// Leaves the area invalid. The same window is named again until BeginPaint, or SendMessage on its
// behalf, clears it.
std::optional<MSG> platform::NextPaintMessage(HWND only)
{
    for (const WindowPtr& window : AllWindows()) {
        if ((!only || window->handle == only) && NeedsPainting(*window))
            return MSG{window->handle, WM_PAINT};
    }
    return std::nullopt;
}

void platform::PaintBackgroundOnly(HWND hwnd)
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, paint);
    EndPaint(hwnd, paint);
}

// False when the window's class has no background brush.
bool platform::EraseBackground(HWND hwnd, HDC dc)
{
    const WindowPtr window = Lookup(hwnd);
    return window && window->kind.background && FillRect(dc, GetClientRect(hwnd), window->kind.background);
}

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window || !window->surface)
        return false;
    // No rectangle means the whole surface. Areas add up, and a request to erase stays until
    // BeginPaint even if later calls do not ask for it.
    window->invalid |= rect ? ToQt(*rect) & window->surface->rect() : window->surface->rect();
    window->needsErasing |= erase;
    return true;
}

bool UpdateWindow(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return false;
    // Paints without waiting for the queue, and Present then lets Qt show it before the caller
    // goes on.
    PaintWithChildren(*window);
    Present();
    return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT& paint)
{
    paint = {};
    const WindowPtr window = Lookup(hwnd);
    if (!window || !window->surface)
        return nullptr;
    ++window->paints;
    // Cleared before any drawing, so that what is invalidated during the paint leads to another
    // WM_PAINT.
    const QRect invalid = std::exchange(window->invalid, {});
    paint = {OpenDC(*window, invalid), FromQt(invalid)};
    if (std::exchange(window->needsErasing, false))
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint.hdc));
    return paint.hdc;
}

void EndPaint(HWND, const PAINTSTRUCT& paint)
{
    DeleteDC(paint.hdc);
}

// Covers the whole surface and leaves the invalid area as it was. Without a window it gives a
// memory context.
HDC GetDC(HWND hwnd)
{
    if (!hwnd)
        return CreateCompatibleDC(nullptr);
    const WindowPtr window = Lookup(hwnd);
    return window && window->surface ? OpenDC(*window, window->surface->rect()) : nullptr;
}

void ReleaseDC(HWND hwnd, HDC dc)
{
    DeleteDC(dc);
    // Drawing done outside WM_PAINT shows up at once, even if the program is busy afterwards.
    if (hwnd)
        Present();
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = currentCursor.exchange(cursor);
    // On another thread the cursor is only noted.
    if (cursor != previous && IsUiThread() && ScreenWidget()) {
        if (cursor == IDC_WAIT)
            ScreenWidget()->setCursor(Qt::WaitCursor);
        else
            ScreenWidget()->unsetCursor();
    }
    return previous;
}
