/*
 * Makes cut, mirrored, turned or halved copies of a picture, and changes colours in place. Cut and
 * Reflect move whole pixels as bytes, so they need not know the format. Halve and MapChannels work
 * on unpacked Pixel values, which ReadRow and WriteRow convert. The functions that make a new
 * picture allocate the result first and return that failure before reading any source row.
 */
#include "platform/imaging/Transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Works in strips narrow enough that the source rows of a transposed one stay in the cache.
template <int Bytes>
void Gather(const BYTE* origin, std::ptrdiff_t stepX, std::ptrdiff_t stepY, int stripWidth, Pixels& result)
{
    // The result's pixel (x, y) comes from origin + y * stepY + x * stepX, so mirroring and
    // transposing are only a matter of the origin and the signs and order of the steps. The
    // constant Bytes lets memcpy become a plain load and store.
    const SIZE size = result.Size();
    for (int left = 0; left < size.cx; left += stripWidth) {
        const int right = std::min(left + stripWidth, size.cx);
        for (int y = 0; y < size.cy; ++y) {
            BYTE* const row = result.Row(y);
            for (int x = left; x < right; ++x)
                std::memcpy(row + x * Bytes, origin + (y * stepY + x * stepX), Bytes);
        }
    }
}

using Square = std::array<Pixel, 4>;

Pixel OpaqueAverage(const Square& square)
{
    // Adds two channels at once, each in a 16-bit lane. Four times 255 plus the rounding 2 is
    // 1022, so no lane spills into the next. 10, 10, 11 and 11 make 44 >> 2 = 11.
    constexpr Pixel kEveryOther = 0x00FF00FF;
    Pixel even = 0x00020002;
    Pixel odd = even;
    for (const Pixel pixel : square) {
        even += pixel & kEveryOther;
        odd += pixel >> 8 & kEveryOther;
    }
    // The shift moves the low bits of the upper lane into the lower one; the mask removes them.
    return (even >> 2 & kEveryOther) | (odd >> 2 & kEveryOther) << 8;
}

// The colour of a transparent pixel must not show.
Pixel WeightedAverage(const Square& square)
{
    // Each sum is at most 4 * 255 * 255 = 260100. One opaque pixel with red 200 beside three
    // transparent ones gives 51000 / 255 = 200 at alpha 64, so the colour stays and only the cover
    // fades.
    Pixel red = 0, green = 0, blue = 0, alpha = 0;
    for (const Pixel pixel : square) {
        red += Red(pixel) * Alpha(pixel);
        green += Green(pixel) * Alpha(pixel);
        blue += Blue(pixel) * Alpha(pixel);
        alpha += Alpha(pixel);
    }
    return alpha == 0 ? 0 : MakePixel(red / alpha, green / alpha, blue / alpha, (alpha + 2) / 4);
}

template <auto Average>
void HalveRows(const Pixel* upper, const Pixel* lower, std::span<Pixel> result)
{
    // Reads two pixels of both rows for each result, so they must hold at least twice
    // result.size() pixels.
    for (std::size_t x = 0; x < result.size(); ++x)
        result[x] = Average({upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]});
}

} // namespace

HRESULT Cut(const Pixels& source, const RECT& part, Pixels& result)
{
    if (const HRESULT status = result.Allocate(part.Size(), source.Format()); FAILED(status))
        return status;
    const int bytes = source.BytesPerPixel();
    for (int y = 0; y < part.Height(); ++y)
        std::copy_n(source.Row(part.top + y) + part.left * bytes, part.Width() * bytes, result.Row(y));
    return S_OK;
}

HRESULT Reflect(const Pixels& source, Reflection reflection, Pixels& result)
{
    const SIZE size = source.Size();
    if (const HRESULT status = result.Allocate(reflection.transpose ? Turned(size) : size, source.Format());
        FAILED(status))
        return status;
    const int bytes = source.BytesPerPixel();
    // A flipped axis starts at its far end and steps backwards. With flipX alone, the first result
    // pixel is the last one of the source's first row.
    const BYTE* const origin =
        source.Row(reflection.flipY ? size.cy - 1 : 0) + (reflection.flipX ? size.cx - 1 : 0) * bytes;
    const int across = reflection.flipX ? -bytes : bytes;
    const int down = reflection.flipY ? -source.Stride() : source.Stride();
    constexpr std::array kGatherers{Gather<1>, Gather<2>, Gather<3>, Gather<4>};
    constexpr int kStripWidth = 128;
    // Transposed, a step along a result row is a step down the source, so the two steps change
    // places and a strip touches 128 source rows. Otherwise one strip as wide as the picture does.
    // Gather reads the source while it writes, so the result must be another picture.
    if (reflection.transpose)
        kGatherers[bytes - 1](origin, down, across, kStripWidth, result);
    else
        kGatherers[bytes - 1](origin, across, down, size.cx, result);
    return S_OK;
}

HRESULT Halve(const Pixels& source, Pixels& result)
{
    const SIZE size{source.Size().cx / 2, source.Size().cy / 2};
    if (const HRESULT status = result.Allocate(size, source.Format()); FAILED(status))
        return status;
    // The average is chosen once for the picture, not for each pixel.
    const auto halveRows = source.HasAlpha() ? HalveRows<WeightedAverage> : HalveRows<OpaqueAverage>;
    std::vector<Pixel> upper(2 * size.cx), lower(2 * size.cx), halved(size.cx);
    for (int y = 0; y < size.cy; ++y) {
        source.ReadRow(2 * y, upper);
        source.ReadRow(2 * y + 1, lower);
        halveRows(upper.data(), lower.data(), halved);
        result.WriteRow(y, halved);
    }
    return S_OK;
}

void MapChannels(Pixels& pixels, const std::function<float(float)>& curve)
{
    // The curve is called 256 times, however large the picture is. Clamping comes before the cast,
    // so that the result fits a byte: 0.5 gives 127.5, rounded to 128.
    std::array<BYTE, 256> table{};
    for (int value = 0; value < std::ssize(table); ++value)
        table[value] = static_cast<BYTE>(std::lround(std::clamp(curve(value / 255.0F), 0.0F, 1.0F) * 255));
    MapPixels(pixels, [&table](Pixel pixel) {
        return MakePixel(table[Red(pixel)], table[Green(pixel)], table[Blue(pixel)], Alpha(pixel));
    });
}

} // namespace platform
