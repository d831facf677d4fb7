// Device contexts and what is selected into them.
#include "platform/graphics/Objects.h"
#include "platform/graphics/Surfaces.h"

#include <QPainter>

using namespace platform;

namespace {

// Puts the object into the slot when it is of the slot's kind, and gives what was there.
template <typename Object>
HGDIOBJ Exchange(std::shared_ptr<Object>& slot, HGDIOBJ handle)
{
    // A handle of another kind gives null and leaves the slot as it was.
    auto* object = FromHandle<Object>(handle);
    if (!object)
        return nullptr;
    // An object that was deleted while selected ends here, so its handle is of no use.
    const bool outlivesSlot = slot.use_count() > 1;
    // Must be worked out before the slot is overwritten, since that destroys an object of which
    // the slot holds the last share. An empty slot, as in a new context, also gives null.
    HGDIOBJ previous = outlivesSlot ? ToHandle(slot.get()) : nullptr;
    slot = std::static_pointer_cast<Object>(object->shared_from_this());
    return previous;
}

} // namespace

DeviceContext::DeviceContext()
{
    // The stock objects are also held by their statics, so the first SelectObject of each kind
    // gives back a usable handle.
    Exchange(bitmap, StockBitmap());
    Exchange(brush, GetStockObject(WHITE_BRUSH));
    Exchange(pen, GetStockObject(BLACK_PEN));
    Exchange(font, GetStockObject(SYSTEM_FONT));
}

HDC platform::CreateSurfaceDC(std::shared_ptr<QImage> pixels, const QRect& clip,
                              std::function<void(const QRect&)> changed)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // From here on SelectObject refuses bitmaps, so drawing cannot be turned away from the
    // surface.
    dc->surface = std::move(pixels);
    dc->surfaceClip = clip;
    dc->changed = std::move(changed);
    return dc;
}

bool platform::PaintOn(HDC dc, const QRect& bounds, const std::function<void(QPainter&)>& paint)
{
    if (!dc)
        return false;
    const QRect area = bounds & dc->Clip();
    // Fully clipped drawing succeeds without calling `paint`.
    if (area.isEmpty())
        return true;

    QPainter painter;
    if (!painter.begin(&dc->Image()))
        return false;
    // Turns y into height - y, so at a height of 10 the top edge lands at 10. It has to precede
    // the clip, which is then given in the same top-down coordinates.
    if (dc->IsBottomUp())
        painter.setTransform(QTransform(1, 0, 0, -1, 0, dc->Image().height()));
    painter.setClipRect(area);
    paint(painter);
    // Drawing must be finished before the change is announced.
    painter.end();
    dc->NoteChange(area);
    return true;
}

HDC CreateCompatibleDC(HDC /*dc*/)
{
    // The caller owns the context until DeleteDC.
    return std::make_unique<DeviceContext>().release();
}

bool DeleteDC(HDC dc)
{
    // The temporary owner destroys the context, and with it its shares in the selected objects, as
    // the statement ends. Null gives false.
    return std::unique_ptr<DeviceContext>(dc) != nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc)
        return nullptr;
    if (FromHandle<Bitmap>(object))
        return dc->surface ? nullptr : Exchange(dc->bitmap, object);
    if (FromHandle<Brush>(object))
        return Exchange(dc->brush, object);
    if (FromHandle<Pen>(object))
        return Exchange(dc->pen, object);
    // What is none of the other kinds is tried as a font, and Exchange gives null if it is not one
    // either.
    return Exchange(dc->font, object);
}

HGDIOBJ GetCurrentObject(HDC dc, int kind)
{
    // Only the pen can be asked for; other kinds give null.
    return dc && kind == OBJ_PEN ? ToHandle(dc->pen.get()) : nullptr;
}

void SetBkMode(HDC dc, int mode)
{
    if (dc)
        dc->backgroundMode = mode;
}

void SetBkColor(HDC dc, COLORREF color)
{
    if (dc)
        dc->backgroundColor = color;
}

void SetTextColor(HDC dc, COLORREF color)
{
    if (dc)
        dc->textColor = color;
}
