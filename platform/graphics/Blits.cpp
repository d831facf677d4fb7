// Copies between bitmaps. Each costs by the pixels that it changes, however large the source or the stretch.
#include "platform/graphics/Objects.h"
#include "platform/graphics/Pixels.h"

#include <vector>

using namespace platform;

namespace {

// Refers to the image without owning it, so it must not outlive the call. The part may reach
// beyond the image.
struct Source {
    const QImage& image;
    bool bottomUp;
    RECT part;
};

// From `begin` up to `end`.
struct Range {
    std::int64_t begin;
    std::int64_t end;
};

// Along one axis: the target pixels that change, from `first` on, and the source pixel that each shows.
struct Mapping {
    int first = 0;
    std::vector<int> sources;
};

// Takes the source pixel under each target pixel's centre. Stretching 2 pixels to 4 gives a scale
// of 0.5 and the sources 0, 0, 1, 1; shrinking 4 to 2 gives a scale of 2 and the sources 1, 3.
Mapping MapAxis(Range area, Range clip, Range part, int sourceLength)
{
    Mapping mapping;
    const std::int64_t areaLength = area.end - area.begin;
    const std::int64_t partLength = part.end - part.begin;
    const Range visible{std::max(area.begin, clip.begin), std::min(area.end, clip.end)};
    // An empty or reversed area leaves nothing visible, so the division below never meets a zero
    // length. A reversed part draws nothing.
    if (visible.end <= visible.begin || partLength <= 0)
        return mapping;

    mapping.sources.reserve(visible.end - visible.begin);
    const double scale = static_cast<double>(partLength) / static_cast<double>(areaLength);
    for (std::int64_t at = visible.begin; at < visible.end; ++at) {
        const double centre = static_cast<double>(at - area.begin) + 0.5;
        const std::int64_t source = part.begin + static_cast<std::int64_t>(centre * scale);
        // Target pixels whose source lies outside the image stay as they are. Sources never
        // decrease along the axis, so those left out are at the ends and the rest form one
        // unbroken run, which `first` and the count describe fully.
        if (source < 0 || source >= sourceLength)
            continue;
        if (mapping.sources.empty())
            mapping.first = static_cast<int>(at);
        mapping.sources.push_back(static_cast<int>(source));
    }
    return mapping;
}

// Calls `mixRow(from, to, source row, first target pixel, source columns)` for each target row that changes.
template <typename MixRow>
bool Transfer(HDC target, const RECT& area, const Source& source, MixRow mixRow)
{
    if (!target || source.image.isNull())
        return false;
    const QRect clip = target->Clip();
    const RECT& part = source.part;
    // QRect's right and bottom are the last pixels inside, while a Range ends one past them.
    const Mapping columns = MapAxis({area.left, area.right}, {clip.left(), clip.right() + 1}, {part.left, part.right},
                                    source.image.width());
    const Mapping rows = MapAxis({area.top, area.bottom}, {clip.top(), clip.bottom() + 1}, {part.top, part.bottom},
                                 source.image.height());
    // Having nothing to draw is a success. Past this point both lists have a first element, on
    // which copyRow in StretchBlt relies.
    if (columns.sources.empty() || rows.sources.empty())
        return true;

    const Rows<uchar> targetRows(target->Image(), target->IsBottomUp());
    const Rows<const uchar> sourceRows(source.image, source.bottomUp);
    // The two pixel layouts are settled once here, outside the loops, so mixRow is compiled for
    // each pair and need not ask per pixel.
    WithLayout(source.image.depth(), [&](auto from) {
        WithLayout(target->Image().depth(), [&](auto to) {
            int y = rows.first;
            for (const int row : rows.sources)
                mixRow(from, to, sourceRows[row], targetRows[y++] + columns.first * to.kBytes, columns.sources);
        });
    });
    target->NoteChange(
        {columns.first, rows.first, static_cast<int>(columns.sources.size()), static_cast<int>(rows.sources.size())});
    return true;
}

// All four channels times `factor` / 255, two at a time.
QRgb Scaled(QRgb color, QRgb factor)
{
    // Leaves eight empty bits above each channel, so that its product with a factor of up to 255
    // does not spill into the next.
    constexpr QRgb kEverySecond = 0x00FF00FF;
    const auto scalePair = [factor](QRgb pair) {
        // Adding 128, then the product's own high byte, makes the shift by 8 a rounded division by
        // 255. For 200 * 128: 25600 + 128 = 25728, plus 100 is 25828, and the shift gives 100. For
        // 255 * 255 it gives exactly 255.
        const QRgb product = (pair & kEverySecond) * factor + 0x00800080;
        return (product + (product >> 8 & kEverySecond)) >> 8 & kEverySecond;
    };
    return scalePair(color) | scalePair(color >> 8) << 8;
}

// Lays the source over the target. `shade` gives a source pixel's premultiplied colour.
template <typename Shade>
bool Compose(HDC target, const RECT& area, const Source& source, Shade shade)
{
    return Transfer(target, area, source, [&](auto from, auto to, const uchar* in, uchar* out, const auto& columns) {
        for (const int column : columns) {
            const QRgb color = shade(from.Load(in + column * from.kBytes));
            // The source is already multiplied by its alpha, so only the target is weighted: at
            // alpha 128 it keeps 127 / 255 of itself. A pixel of alpha 0 is skipped whatever its
            // colour bits.
            if (qAlpha(color) != 0)
                to.Store(out, color + Scaled(to.Load(out), 255 - qAlpha(color)));
            out += to.kBytes;
        }
    });
}

} // namespace

bool BitBlt(HDC target, const RECT& area, HDC source, POINT origin)
{
    // With both sizes equal the scale is 1, so each target pixel shows exactly one source pixel.
    return StretchBlt(target, area, source, RECT::At(origin, area.Size()));
}

bool StretchBlt(HDC target, const RECT& area, HDC source, const RECT& part)
{
    // Checked here because the source is used before Transfer gets to check the target.
    if (!source)
        return false;
    const bool sameWidth = area.Width() == part.Width();
    const auto copyRow = [sameWidth]<typename From, typename To>(From, To, const uchar* in, uchar* out,
                                                                 const std::vector<int>& columns) {
        constexpr bool kSameLayout = std::is_same_v<From, To>;
        if (kSameLayout && sameWidth) {
            // At equal widths the columns are consecutive, even when clipped, so the first one and
            // the count are enough. It is memmove because a bitmap may be copied onto itself, with
            // the two stretches overlapping.
            std::memmove(out, in + columns.front() * From::kBytes, columns.size() * To::kBytes);
            return;
        }
        for (const int column : columns) {
            if constexpr (kSameLayout)
                std::memmove(out, in + column * From::kBytes, To::kBytes);
            else
                To::Store(out, From::Load(in + column * From::kBytes));
            out += To::kBytes;
        }
    };
    return Transfer(target, area, {source->Image(), source->IsBottomUp(), part}, copyRow);
}

bool TransparentImage(HDC target, const RECT& area, HBITMAP source, const RECT& part, COLORREF key)
{
    const auto* bitmap = FromHandle<Bitmap>(source);
    if (!bitmap)
        return false;
    // The key as the source stores it.
    const QRgb clear = WithLayout(bitmap->image.depth(), [key](auto layout) {
        // A 16-bit source has only five or six bits for a channel, so a key between its steps
        // would match no pixel unless it went through the same loss.
        uchar stored[sizeof(QRgb)];
        layout.Store(stored, ToQRgb(key));
        return layout.Load(stored);
    });
    // Without an alpha channel the fourth byte means nothing, so such pixels are made opaque.
    const QRgb forcedAlpha = bitmap->image.hasAlphaChannel() ? 0 : kOpaque;
    return Compose(target, area, {bitmap->image, bitmap->bottomUp, part},
                   [=](QRgb color) { return (color | kOpaque) == clear ? 0 : color | forcedAlpha; });
}

bool AlphaBlend(HDC target, const RECT& area, HDC source, const RECT& part, BLENDFUNCTION blend)
{
    if (!source)
        return false;
    const QRgb forcedAlpha = blend.AlphaFormat == AC_SRC_ALPHA ? 0 : kOpaque;
    // Alpha is scaled along with the colours, which keeps the pixel premultiplied. Opaque white at
    // a constant of 128 becomes 128 in all four channels.
    return Compose(target, area, {source->Image(), source->IsBottomUp(), part},
                   [=](QRgb color) { return Scaled(color | forcedAlpha, blend.SourceConstantAlpha); });
}
