/*
 * Copies rectangles of 16-bit pixels straight, mirrored or turned. PlaceTurned clips a rectangle
 * to the destination and expresses its turn as an origin and two steps; CopyPixels follows such a
 * placement without knowing the angle. Steps of 1 or -1 along x are copied row by row. Other steps
 * go through 8 x 8 blocks, and the edges that fill no block are done pixel by pixel.
 */
#include "media/frames/Placement.h"

#include "media/frames/FrameBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace frames {
namespace {

constexpr int kBlock = 8;
using BlockRow [[gnu::vector_size(kBlock * sizeof(uint16_t))]] = uint16_t;
using Block = std::array<BlockRow, kBlock>;

// Interleaves the upper half of the rows with the lower half. Three rounds of this transpose the block.
[[gnu::always_inline]] inline Block Interleaved(const Block& rows)
{
    // Seen as six bits, row before column, the index of a pixel rotates left by one bit in each
    // round. Row 1, column 0 goes from 001 000 to 010 000, 100 000 and then 000 001, which is row
    // 0, column 1.
    Block result;
    for (int i = 0; i < kBlock / 2; ++i) {
        result[2 * i] = __builtin_shufflevector(rows[i], rows[i + kBlock / 2], 0, 8, 1, 9, 2, 10, 3, 11);
        result[2 * i + 1] = __builtin_shufflevector(rows[i], rows[i + kBlock / 2], 4, 12, 5, 13, 6, 14, 7, 15);
    }
    return result;
}

// Source rows become destination columns. They are read in the order in which they stand there.
VECTORISED void CopyBlocks(const uint16_t* source, ptrdiff_t sourcePitch, Placement to)
{
    // Each store writes eight pixels at ascending addresses. With stepY -1 the lowest address of a
    // block belongs to y = 7, so the block starts there and reads rows 7 down to 0.
    const int firstRow = to.stepY > 0 ? 0 : kBlock - 1;
    for (int x = 0; x < to.width; x += kBlock) {
        for (int y = firstRow; y < to.height; y += kBlock) {
            Block block;
            for (int i = 0; i < kBlock; ++i)
                std::memcpy(&block[i], source + (y + i * to.stepY) * sourcePitch + x, sizeof(BlockRow));
            block = Interleaved(Interleaved(Interleaved(block)));
            for (int i = 0; i < kBlock; ++i)
                std::memcpy(to.At(x + i, y), &block[i], sizeof(BlockRow));
        }
    }
}

void CopyOneByOne(const uint16_t* source, ptrdiff_t sourcePitch, const Placement& to, int left, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < to.width; ++x)
            *to.At(x, y) = source[y * sourcePitch + x];
    }
}

VECTORISED void CopyReversed(const uint16_t* __restrict source, uint16_t* __restrict last, ptrdiff_t count)
{
    for (ptrdiff_t i = 0; i < count; ++i)
        last[-i] = source[i];
}

} // namespace

bool IsRotation(int rotation)
{
    return rotation >= FRAME_ROTATE_0 && rotation <= FRAME_ROTATE_270;
}

Placement PlaceTurned(const Destination& dest, int width, int height, int rotation)
{
    if (dest.x < 0 || dest.y < 0 || dest.x >= dest.width || dest.y >= dest.height || width <= 0 || height <= 0)
        return {};

    const bool sideways = rotation == FRAME_ROTATE_90 || rotation == FRAME_ROTATE_270;
    const int columns = std::min(sideways ? height : width, dest.width - dest.x);
    const int rows = std::min(sideways ? width : height, dest.height - dest.y);
    const ptrdiff_t pitch = dest.width;
    uint16_t* top = dest.pixels + dest.y * pitch + dest.x;
    uint16_t* bottom = top + (rows - 1) * pitch;
    switch (rotation) {
    // A 3 x 2 source turned by 90 degrees covers 2 columns and 3 rows: (0, 0) lands top right, x
    // steps down a row and y steps left.
    case FRAME_ROTATE_90: return {top + columns - 1, pitch, -1, rows, columns};
    case FRAME_ROTATE_180: return {bottom + columns - 1, -1, -pitch, columns, rows};
    case FRAME_ROTATE_270: return {bottom, -pitch, 1, rows, columns};
    default: return {top, 1, pitch, columns, rows};
    }
}

void CopyPixels(const uint16_t* source, ptrdiff_t sourcePitch, const Placement& to)
{
    if (to.stepX == 1) {
        for (int y = 0; y < to.height; ++y)
            std::copy_n(source + y * sourcePitch, to.width, to.At(0, y));
    } else if (to.stepX == -1) {
        for (int y = 0; y < to.height; ++y)
            CopyReversed(source + y * sourcePitch, to.At(0, y), to.width);
    } else {
        // Of 20 x 13 pixels the blocks cover 16 x 8. The first CopyOneByOne then takes columns 16
        // to 19 of rows 0 to 7, the second takes rows 8 to 12 in full.
        const Placement blocks = to.Part(0, 0, to.width / kBlock * kBlock, to.height / kBlock * kBlock);
        CopyBlocks(source, sourcePitch, blocks);
        CopyOneByOne(source, sourcePitch, to, blocks.width, 0, blocks.height);
        CopyOneByOne(source, sourcePitch, to, 0, blocks.height, to.height);
    }
}

} // namespace frames
