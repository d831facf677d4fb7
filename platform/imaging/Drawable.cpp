/*
 * Draws a picture from the smallest halved copy that still covers the drawn size. Each copy is
 * made from the one before it when first needed, and all are kept until Change() hands out the
 * pixels. Draw() then scales just the visible part itself or leaves the scaling to the painter.
 */
#include "platform/imaging/Drawable.h"

#include "platform/base/QtTypes.h"
#include "platform/graphics/Surfaces.h"
#include "platform/imaging/Bilinear.h"
#include "platform/imaging/Transforms.h"

#include <QPainter>

namespace platform {

Pixels& Drawable::Change()
{
    // The halves show the old pixels. Call this anew for each change: a Draw() in between makes
    // halves that writes through an earlier reference do not reach.
    m_halves.clear();
    return m_pixels;
}

HRESULT Drawable::Draw(HDC dc, const RECT& target)
{
    const SIZE size = DrawnSize(target);
    if (Area(size) == 0)
        return S_OK;
    const Pixels& level = LevelFor(size);
    const QRect bounds(std::min(target.left, target.right), std::min(target.top, target.bottom), size.cx, size.cy);
    const bool drawn = PaintOn(dc, bounds, [&](QPainter& painter) {
        // The painter's own smooth scaling of these pixels takes several times as long.
        if (level.Format() == PixelFormat16bppRGB565 && level.Size() != target.Size()) {
            const QRect part = painter.clipBoundingRect().toRect();
            if (const Pixels scaled = ScaleBilinear(level, target, FromQt(part)))
                painter.drawImage(part.topLeft(), scaled.View());
            return;
        }
        const QImage image = level.View();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, image.size() != bounds.size());
        painter.translate(target.left, target.top);
        // Exchanged edges make a factor negative, which mirrors the picture.
        painter.scale(qreal(target.Width()) / image.width(), qreal(target.Height()) / image.height());
        painter.drawImage(0, 0, image);
    });
    return drawn ? S_OK : E_INVALIDARG;
}

const Pixels& Drawable::LevelFor(SIZE size)
{
    const Pixels* level = &m_pixels;
    // For 240 x 200, a picture of 1000 x 800 goes to 500 x 400 and 250 x 200, then stops, as 125 x
    // 100 is too small.
    for (std::size_t index = 0; Covers({level->Size().cx / 2, level->Size().cy / 2}, size); ++index) {
        if (index == m_halves.size()) {
            Pixels half;
            // Without memory for a half, the larger level still serves.
            if (FAILED(Halve(*level, half)))
                break;
            m_halves.push_back(std::move(half));
        }
        level = &m_halves[index];
    }
    return *level;
}

} // namespace platform
