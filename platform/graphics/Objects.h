// What stands behind the drawing handles.
#pragma once

#include "platform/Graphics.h"

#include <QImage>

#include <functional>
#include <optional>

namespace platform {

// Counts itself in DrawingObjectCount while it lives.
class Counted {
public:
    Counted();
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted();
};

// Shared by its handle and by the contexts that have it selected.
struct DrawingObject : std::enable_shared_from_this<DrawingObject> {
    virtual ~DrawingObject() = default;

    // Both are empty in a stock object.
    std::shared_ptr<DrawingObject> handleShare;
    std::optional<Counted> counted;
};

struct Bitmap : DrawingObject {
    QImage image; // RGB16, BGR888 or RGB32; a resource's is ARGB32_Premultiplied
    bool bottomUp = false;
    bool isSection = false;
};

struct Brush : DrawingObject {
    std::optional<COLORREF> color;
};

struct Pen : DrawingObject {
    LOGPEN look{1, RGB(0, 0, 0)};
};

struct Font : DrawingObject {
    LOGFONT look;
};

// Null when the handle is null or of another kind.
template <typename Object>
Object* FromHandle(HGDIOBJ handle)
{
    return dynamic_cast<Object*>(static_cast<DrawingObject*>(handle));
}

template <typename Handle = HGDIOBJ>
Handle ToHandle(DrawingObject* object)
{
    return static_cast<Handle>(static_cast<HGDIOBJ>(object));
}

// Null for a null image.
HBITMAP AdoptImage(QImage image);

// What a new memory context has selected: a bitmap without pixels.
HBITMAP StockBitmap();

} // namespace platform

struct DeviceContext {
    DeviceContext();

    // The pixels that it draws on, and the part of them that it may change.
    QImage& Image() const { return surface ? *surface : bitmap->image; }
    QRect Clip() const { return surface ? surfaceClip & surface->rect() : bitmap->image.rect(); }
    bool IsBottomUp() const { return !surface && bitmap->bottomUp; }

    void NoteChange(const QRect& area) const
    {
        if (changed)
            changed(area);
    }

    std::shared_ptr<platform::Bitmap> bitmap;
    std::shared_ptr<platform::Brush> brush;
    std::shared_ptr<platform::Pen> pen;
    std::shared_ptr<platform::Font> font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;

    // Of a window's context only.
    std::shared_ptr<QImage> surface;
    QRect surfaceClip;
    std::function<void(const QRect&)> changed;

    platform::Counted counted;
};
