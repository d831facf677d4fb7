// Fills, outlines and single pixels.
#include "platform/base/QtTypes.h"
#include "platform/graphics/Objects.h"
#include "platform/graphics/Pixels.h"
#include "platform/graphics/Surfaces.h"

#include <QPainter>
#include <QPolygon>

using namespace platform;

namespace {

// Corners may come in any order: {10, 20, 5, 8} becomes {5, 8, 10, 20}.
RECT Ordered(const RECT& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

// The part of a rectangle that the context may change.
QRect Visible(HDC dc, const RECT& rect)
{
    return rect.IsEmpty() ? QRect() : ToQt(rect) & dc->Clip();
}

// Stores the first visible row pixel by pixel, then copies its bytes to the rows below, which
// works for each layout and row order. The context must not be null; the callers check it.
void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    const QRect area = Visible(dc, rect);
    if (area.isEmpty())
        return;
    // Taking a writable row detaches pixels that the image shares with a copy, such as a
    // resource's cached picture, so that the copy keeps its look.
    const Rows<uchar> rows(dc->Image(), dc->IsBottomUp());
    WithLayout(dc->Image().depth(), [&](auto layout) {
        const int offset = area.left() * layout.kBytes;
        uchar* first = rows[area.top()] + offset;
        for (int x = 0; x < area.width(); ++x)
            layout.Store(first + x * layout.kBytes, ToQRgb(color));
        for (int y = area.top() + 1; y <= area.bottom(); ++y)
            std::memcpy(rows[y] + offset, first, area.width() * layout.kBytes);
    });
    dc->NoteChange(area);
}

// Lets `draw` use the context's pen and brush around `bounds`.
bool PaintShape(HDC dc, const QRect& bounds, const std::function<void(QPainter&)>& draw)
{
    if (!dc)
        return false;
    // The bounds hold only the shape's geometry, so they grow by the pen's width to take in the
    // outline around it.
    const int width = dc->pen->look.lopnWidth;
    return PaintOn(dc, bounds.adjusted(-width, -width, width, width), [&](QPainter& painter) {
        painter.setPen(QPen(ToQColor(dc->pen->look.lopnColor), width, Qt::SolidLine, Qt::FlatCap));
        if (dc->brush->color)
            painter.setBrush(ToQColor(*dc->brush->color));
        // A line takes the pixels that follow it in memory, which there are those above it.
        if (dc->IsBottomUp())
            painter.translate(0, 1);
        draw(painter);
    });
}

QPolygon ToQPolygon(std::span<const POINT> points)
{
    QPolygon polygon;
    for (const POINT& point : points)
        polygon.append({point.x, point.y});
    return polygon;
}

} // namespace

bool FillRect(HDC dc, const RECT& rect, HBRUSH brush)
{
    const auto* object = FromHandle<Brush>(brush);
    if (!dc || !object)
        return false;
    // A brush without a colour paints nothing and still counts as success.
    if (object->color)
        Fill(dc, rect, *object->color);
    return true;
}

bool Rectangle(HDC dc, const RECT& rect)
{
    if (!dc)
        return false;
    const RECT shape = Ordered(rect);
    if (shape.IsEmpty())
        return true;
    if (dc->brush->color)
        Fill(dc, shape, *dc->brush->color);

    const int width = dc->pen->look.lopnWidth;
    // A pen of width 3 grows {10, 10, 20, 20} to {9, 9, 21, 21}, and the left side takes columns 9
    // to 11, centred on the edge column 10. With width 1 nothing grows. The sides come after the
    // fill, which would otherwise cover their inner part.
    const auto [left, top, right, bottom] = shape.Grown(width / 2, width / 2);
    for (const RECT& side : {RECT{left, top, right, top + width}, RECT{left, bottom - width, right, bottom},
                             RECT{left, top, left + width, bottom}, RECT{right - width, top, right, bottom}})
        Fill(dc, side, dc->pen->look.lopnColor);
    return true;
}

bool Ellipse(HDC dc, const RECT& rect)
{
    const QRect shape = ToQt(Ordered(rect));
    // Nothing to draw is a success, but a null context still fails.
    if (shape.isEmpty())
        return dc != nullptr;
    // The outline runs through the last column and the last row, not beyond them.
    return PaintShape(dc, shape, [&](QPainter& painter) { painter.drawEllipse(shape.adjusted(0, 0, -1, -1)); });
}

bool Polygon(HDC dc, std::span<const POINT> points)
{
    const QPolygon shape = ToQPolygon(points);
    return shape.size() >= 2 &&
           PaintShape(dc, shape.boundingRect(), [&](QPainter& painter) { painter.drawPolygon(shape); });
}

// Unlike Polygon, leaves the shape open and unfilled, whatever brush is selected.
bool Polyline(HDC dc, std::span<const POINT> points)
{
    const QPolygon line = ToQPolygon(points);
    return line.size() >= 2 &&
           PaintShape(dc, line.boundingRect(), [&](QPainter& painter) { painter.drawPolyline(line); });
}

// Inverts every second pixel of a frame one pixel wide, so a second call with the same rectangle
// and clip restores the picture. This holds in RGB565 too: red 5 loads as 41, flips to 214 and is
// stored as 26, which is 31 - 5.
bool DrawFocusRect(HDC dc, const RECT& rect)
{
    if (!dc)
        return false;
    const QRect area = Visible(dc, rect);
    if (area.isEmpty())
        return true;
    const Rows<uchar> rows(dc->Image(), dc->IsBottomUp());
    // Made from the whole rectangle, not its visible part, so that no line appears where the clip
    // cuts the frame.
    const RECT inside = rect.Grown(-1, -1);
    WithLayout(dc->Image().depth(), [&](auto layout) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                uchar* pixel = rows[y] + x * layout.kBytes;
                if ((x + y) % 2 == 0 && !PtInRect(inside, {x, y}))
                    layout.Store(pixel, layout.Load(pixel) ^ ~kOpaque);
            }
        }
    });
    dc->NoteChange(area);
    return true;
}

COLORREF GetPixel(HDC dc, POINT point)
{
    if (!dc || !dc->Image().valid(point.x, point.y))
        return CLR_INVALID;
    const Rows<const uchar> rows(dc->Image(), dc->IsBottomUp());
    const QRgb color = WithLayout(dc->Image().depth(),
                                  [&](auto layout) { return layout.Load(rows[point.y] + point.x * layout.kBytes); });
    // A 16-bit pixel comes back widened: red 200 is stored as 25 and read as 206.
    return RGB(qRed(color), qGreen(color), qBlue(color));
}
