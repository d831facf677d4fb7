// YUV 4:2:0 to RGB565. Every step stays within 16 bits, so that a vector register holds as many pixels as it can.
#include "media/frames/FrameBuffer.h"
#include "media/frames/Placement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

using namespace frames;

namespace {

constexpr int kChromaZero = 128;
constexpr int kFastStep = 4; // pixels

// What is added to a pixel's luma to give its three channels.
struct Offsets {
    int16_t red = 0;
    int16_t green = 0;
    int16_t blue = 0;
};

// The offsets of the even and of the odd columns of a row.
using Dither = std::array<Offsets, 2>;
constexpr std::array<Dither, 2> kDitherByRow{{{{{2, 3, 0}, {6, 0, 4}}}, {{{4, 1, 6}, {0, 2, 2}}}}};

// (value * factor) >> 14, written as the upper half of a product.
int16_t Times(int16_t value, int16_t factor)
{
    return static_cast<int16_t>(static_cast<int16_t>(value * 4) * factor >> 16);
}

Offsets ReferenceOffsets(int16_t u, int16_t v)
{
    constexpr int16_t kRedPerV = 25802;
    constexpr int16_t kBluePerU = 30397;
    // This is exactly (7671 v + 3072 u) >> 14, since 7671 = 15 * 512 - 9 and 3072 = 6 * 512.
    const auto green = static_cast<int16_t>(15 * v + 6 * u + (static_cast<int16_t>(-9 * v) >> 9)) >> 5;
    return {Times(v, kRedPerV), static_cast<int16_t>(-green), Times(u, kBluePerU)};
}

Offsets FastOffsets(int16_t u, int16_t v)
{
    return {static_cast<int16_t>(v + (v >> 1)), static_cast<int16_t>(-((u >> 4) + (u >> 3) + (v >> 1))),
            static_cast<int16_t>(2 * u)};
}

uint16_t Clamped(int value)
{
    const auto narrow = static_cast<int16_t>(value);
    const int16_t floored = narrow < 0 ? int16_t{0} : narrow;
    return floored > UINT8_MAX ? int16_t{UINT8_MAX} : floored;
}

uint16_t Pixel(int16_t luma, Offsets chroma, Offsets dither = {})
{
    const uint16_t red = Clamped(luma + chroma.red + dither.red);
    const uint16_t green = Clamped(luma + chroma.green + dither.green);
    const uint16_t blue = Clamped(luma + chroma.blue + dither.blue);
    return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
}

// Two rows that share a row of chroma samples.
struct RowPair {
    std::array<const uint8_t*, 2> luma;
    const uint8_t* u;
    const uint8_t* v;
    std::array<uint16_t*, 2> out;
};

template <bool Fast>
[[gnu::always_inline]] inline void ConvertBlocks(RowPair rows, ptrdiff_t blocks)
{
#ifndef __clang__
#pragma GCC ivdep // the rows do not overlap
#endif
    for (ptrdiff_t i = 0; i < blocks; ++i) {
        const auto u = static_cast<int16_t>(rows.u[i] - kChromaZero);
        const auto v = static_cast<int16_t>(rows.v[i] - kChromaZero);
        const Offsets chroma = Fast ? FastOffsets(u, v) : ReferenceOffsets(u, v);
        for (int row = 0; row < 2; ++row) {
            const Dither dither = Fast ? Dither{} : kDitherByRow[row];
            static_assert(std::endian::native == std::endian::little);
            uint16_t lumaPair;
            std::memcpy(&lumaPair, rows.luma[row] + 2 * i, sizeof lumaPair);
            rows.out[row][2 * i] = Pixel(lumaPair & UINT8_MAX, chroma, dither[0]);
            rows.out[row][2 * i + 1] = Pixel(lumaPair >> 8, chroma, dither[1]);
        }
    }
}

VECTORISED void ConvertBlocksFast(const RowPair& rows, int blocks)
{
    ConvertBlocks<true>(rows, blocks);
}

VECTORISED void ConvertBlocksDithered(const RowPair& rows, int blocks)
{
    ConvertBlocks<false>(rows, blocks);
}

// The rectangle of a frame that starts at an even column and row.
struct Source {
    const YUVFrame& frame;
    int x;
    int y;
    bool fast;

    Source Moved(int dx, int dy) const { return {frame, x + dx, y + dy, fast}; }
};

// For a last odd column or row. A frame with an odd side has no chroma there and takes that of the block before.
uint16_t LonePixel(const YUVFrame& frame, int x, int y)
{
    const int chromaWidth = frame.width / 2;
    const size_t chroma =
        size_t(std::min(y / 2, frame.height / 2 - 1)) * chromaWidth + std::min(x / 2, chromaWidth - 1);
    return Pixel(frame.y[size_t(y) * frame.width + x],
                 ReferenceOffsets(frame.u[chroma] - kChromaZero, frame.v[chroma] - kChromaZero),
                 kDitherByRow[y % 2][x % 2]);
}

// For a placement whose rows run from left to right.
void ConvertUpright(const Source& source, const Placement& to)
{
    const YUVFrame& frame = source.frame;
    const int evenWidth = to.width / 2 * 2;
    const int evenHeight = to.height / 2 * 2;
    for (int y = 0; y < evenHeight; y += 2) {
        const size_t row = source.y + y;
        const uint8_t* luma = frame.y + row * frame.width + source.x;
        const size_t chroma = row / 2 * (frame.width / 2) + source.x / 2;
        const RowPair rows{
            {luma, luma + frame.width}, frame.u + chroma, frame.v + chroma, {to.At(0, y), to.At(0, y + 1)}};
        (source.fast ? ConvertBlocksFast : ConvertBlocksDithered)(rows, evenWidth / 2);
    }
    for (int y = 0; y < to.height; ++y) {
        for (int x = y < evenHeight ? evenWidth : 0; x < to.width; ++x)
            *to.At(x, y) = LonePixel(frame, source.x + x, source.y + y);
    }
}

// Goes through tiles that stay in the processor's first cache, and are as tall as a cache line of the destination.
void ConvertTurned(const Source& source, const Placement& to)
{
    constexpr int kTileWidth = 320;
    constexpr int kTileHeight = 32;
    alignas(64) std::array<uint16_t, size_t{kTileWidth} * kTileHeight> tile;
    for (int y = 0; y < to.height; y += kTileHeight) {
        for (int x = 0; x < to.width; x += kTileWidth) {
            const int width = std::min(kTileWidth, to.width - x);
            const int height = std::min(kTileHeight, to.height - y);
            ConvertUpright(source.Moved(x, y), {tile.data(), 1, kTileWidth, width, height});
            CopyPixels(tile.data(), kTileWidth, to.Part(x, y, width, height));
        }
    }
}

int FastRowStep(int rotation)
{
    return rotation == FRAME_ROTATE_90 || rotation == FRAME_ROTATE_270 ? kFastStep : 2;
}

bool IsAligned(const void* pointer, size_t bytes)
{
    return reinterpret_cast<uintptr_t>(pointer) % bytes == 0;
}

// The two formulas differ in their colours, so callers rely on these conditions, though no processor needs them now.
bool TakesFastFormula(const YUVFrame& frame, const Destination& dest, int x, int y, int width, int height, int rotation)
{
    const int columns = std::min(width, frame.width - x);
    const int rows = std::min(height, frame.height - y);
    return columns % kFastStep == 0 && x % kFastStep < 2 && frame.width % kFastStep == 0 &&
           dest.width % kFastStep == 0 && dest.x % kFastStep == 0 &&
           IsAligned(dest.pixels, kFastStep * sizeof(uint16_t)) && IsAligned(frame.y, kFastStep) &&
           rows % FastRowStep(rotation) == 0 && (rotation != FRAME_ROTATE_90 || height % kFastStep == 0);
}

} // namespace

int32_t gYUV420toRGB16Rotate(const YUVFrame* frame, uint16_t* dest, int32_t destWidth, int32_t destHeight,
                             int32_t destX, int32_t destY, int32_t sourceX, int32_t sourceY, int32_t width,
                             int32_t height, int32_t rotation)
{
    if (!frame || !frame->y || !frame->u || !frame->v || !dest || !IsRotation(rotation))
        return FRAME_BAD_ARGUMENT;
    if (sourceX < 0 || sourceY < 0 || frame->width < 2 || frame->height < 2)
        return FRAME_OK;

    const Destination destination{dest, destWidth, destHeight, destX, destY};
    const Source source{*frame, sourceX / 2 * 2, sourceY / 2 * 2,
                        TakesFastFormula(*frame, destination, sourceX, sourceY, width, height, rotation)};
    Placement to = PlaceTurned(destination, std::min(width, frame->width - source.x),
                               std::min(height, frame->height - source.y), rotation);
    if (source.fast) {
        to.width -= to.width % kFastStep;
        to.height -= to.height % FastRowStep(rotation);
    }
    if (!to.IsEmpty())
        (rotation == FRAME_ROTATE_0 ? ConvertUpright : ConvertTurned)(source, to);
    return FRAME_OK;
}
