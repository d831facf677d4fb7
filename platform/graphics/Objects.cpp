/*
 * Makes bitmaps, brushes, pens and fonts, gives them out as handles and counts those that are
 * alive. A created object holds a share in itself that stands for its handle; DeleteObject drops
 * that share, and the object ends once no device context holds another. Stock objects belong to
 * statics instead, so they have no such share and are not counted. Bitmaps get their memory from
 * BlackImage and become objects in AdoptImage, through which a failure passes as an empty image
 * and comes out as a null handle.
 */
#include "platform/graphics/Objects.h"

#include "platform/graphics/Surfaces.h"

#include <atomic>
#include <climits>
#include <cstdlib>

using namespace platform;

namespace {

std::atomic<int> g_objectCount;

// Makes an object that lives until DeleteObject.
template <typename Object>
Object* Create()
{
    const auto object = std::make_shared<Object>();
    // The object now keeps itself alive after the local share is gone, which is what makes the
    // bare pointer returned below valid.
    object->handleShare = object;
    // The count is tied to the object's life, not to its handle, so one that is deleted while
    // selected still counts until it is replaced there.
    object->counted.emplace();
    return object.get();
}

std::shared_ptr<Brush> StockBrushOf(std::optional<COLORREF> color)
{
    auto brush = std::make_shared<Brush>();
    brush->color = color;
    return brush;
}

QImage::Format FormatOfDepth(int bits)
{
    switch (bits) {
    case 16: return QImage::Format_RGB16;
    // Blue comes first in memory, as in Windows bitmaps of 24 bits.
    case 24: return QImage::Format_BGR888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

} // namespace

namespace platform {

Counted::Counted()
{
    ++g_objectCount;
}

Counted::~Counted()
{
    --g_objectCount;
}

int DrawingObjectCount()
{
    return g_objectCount;
}

// calloc leaves a large picture's pages untouched until they are drawn on.
QImage BlackImage(std::int64_t width, std::int64_t height, int bits)
{
    const QImage::Format format = FormatOfDepth(bits);
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits need 15 bytes and get 16.
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    // The width is checked before the division, as a width of 0 would give a stride of 0. The last
    // test keeps the whole size within an int, and with it the width and height that are cast
    // below.
    if (format == QImage::Format_Invalid || width <= 0 || height <= 0 || height > INT_MAX / stride)
        return {};
    auto* pixels = static_cast<uchar*>(std::calloc(height, stride));
    if (!pixels)
        return {};
    QImage image(pixels, static_cast<int>(width), static_cast<int>(height), stride, format, std::free, pixels);
    // An image that could not be made does not take over the memory. Otherwise QImage calls
    // std::free itself when its last copy goes.
    if (image.isNull())
        std::free(pixels);
    return image;
}

HBITMAP AdoptImage(QImage image)
{
    if (image.isNull())
        return nullptr;
    auto* bitmap = Create<Bitmap>();
    bitmap->image = std::move(image);
    return ToHandle<HBITMAP>(bitmap);
}

HBITMAP StockBitmap()
{
    static const auto bitmap = std::make_shared<Bitmap>();
    return ToHandle<HBITMAP>(bitmap.get());
}

} // namespace platform

bool DeleteObject(HGDIOBJ object)
{
    if (!object)
        return false;
    // The share is moved out first, so that the object, if this was its last, is destroyed when
    // the function returns and not while its own member is being reset. For a stock object the
    // share is empty and nothing happens, yet the result is true.
    const auto lastShare = std::move(static_cast<DrawingObject*>(object)->handleShare);
    return true;
}

HBRUSH GetStockObject(StockBrush brush)
{
    static const auto white = StockBrushOf(RGB(255, 255, 255));
    static const auto darkGray = StockBrushOf(RGB(64, 64, 64));
    static const auto black = StockBrushOf(RGB(0, 0, 0));
    static const auto none = StockBrushOf(std::nullopt);
    switch (brush) {
    case WHITE_BRUSH: return ToHandle<HBRUSH>(white.get());
    case DKGRAY_BRUSH: return ToHandle<HBRUSH>(darkGray.get());
    case BLACK_BRUSH: return ToHandle<HBRUSH>(black.get());
    case NULL_BRUSH: return ToHandle<HBRUSH>(none.get());
    }
    return nullptr;
}

HPEN GetStockObject(StockPen /*pen*/)
{
    // One default Pen serves for whichever stock pen is asked for.
    static const auto black = std::make_shared<Pen>();
    return ToHandle<HPEN>(black.get());
}

HFONT GetStockObject(StockFont /*font*/)
{
    static const auto system = std::make_shared<Font>();
    return ToHandle<HFONT>(system.get());
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* brush = Create<Brush>();
    brush->color = color;
    return ToHandle<HBRUSH>(brush);
}

HPEN CreatePen(int /*style*/, int width, COLORREF color)
{
    auto* pen = Create<Pen>();
    // A width of 0 or less becomes 1.
    pen->look = {std::max(width, 1), color};
    return ToHandle<HPEN>(pen);
}

HFONT CreateFontIndirectW(const LOGFONT& font)
{
    auto* made = Create<Font>();
    made->look = font;
    return ToHandle<HFONT>(made);
}

HBITMAP CreateCompatibleBitmap(HDC /*dc*/, SIZE size)
{
    return AdoptImage(BlackImage(size.cx, size.cy, GetDeviceCaps(nullptr, BITSPIXEL)));
}

HBITMAP CreateDIBSection(const BITMAPINFOHEADER& header, void** bits)
{
    // Widened before abs, because the lowest 32-bit height has no positive counterpart. A height
    // of -240 gives 240 rows stored from the top down, and 240 gives them from the bottom up.
    HBITMAP handle = AdoptImage(BlackImage(header.biWidth, std::abs(std::int64_t{header.biHeight}), header.biBitCount));
    if (auto* bitmap = FromHandle<Bitmap>(handle)) {
        bitmap->bottomUp = header.biHeight > 0;
        bitmap->isSection = true;
    }
    // Written after a failure too: GetObject then gives an empty BITMAP, whose pointer is null.
    if (bits)
        *bits = GetObject(handle).bmBits;
    return handle;
}

LOGPEN GetObject(HPEN pen)
{
    const auto* object = FromHandle<Pen>(pen);
    return object ? object->look : LOGPEN{};
}

LOGFONT GetObject(HFONT font)
{
    const auto* object = FromHandle<Font>(font);
    return object ? object->look : LOGFONT{};
}

BITMAP GetObject(HBITMAP bitmap)
{
    auto* object = FromHandle<Bitmap>(bitmap);
    if (!object)
        return {};
    QImage& image = object->image;
    // Only a section gives out its pixels. The bitmap is the sole holder of its image after
    // AdoptImage, so bits() has no need to detach and points at the memory that is drawn on; a
    // lasting second copy of the QImage would break that.
    return {image.width(), image.height(), static_cast<LONG>(image.bytesPerLine()), static_cast<WORD>(image.depth()),
            object->isSection ? image.bits() : nullptr};
}
