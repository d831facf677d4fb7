// Bilinear scaling. Positions are in fixed point, and only their eighths of a pixel decide the weights.
#include "media/frames/lumetta-frames.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace {

constexpr int kPositionBits = 18;
constexpr int kEighthBits = 3;
constexpr int kEighths = 1 << kEighthBits;
constexpr int kLargestRatio = 31;

// Of a pixel, its right neighbour, the one below and the one below right.
using Four = std::array<int, 4>;

// Indexed by the eighth of the row, then by that of the column. Each set adds up to 64: at x = 3,
// y = 2 it is 30, 18, 10 and 6.
constexpr auto kWeights = [] {
    std::array<std::array<Four, kEighths>, kEighths> weights{};
    for (int y = 0; y < kEighths; ++y) {
        for (int x = 0; x < kEighths; ++x)
            weights[y][x] = {(kEighths - x) * (kEighths - y), x * (kEighths - y), (kEighths - x) * y, x * y};
    }
    return weights;
}();

// The columns, or the rows, of a crop that lie inside the picture.
struct Range {
    int64_t start;
    int64_t length;
};

// A negative start gives length 0, and a start beyond the picture gives zero or less; the callers
// treat a length below 1 as nothing to do. In 64 bits a large unsigned crop origin stays positive.
Range Crop(int64_t start, int64_t length, int64_t pictureLength)
{
    return {start, start < 0 ? 0 : std::min(length, pictureLength - start)};
}

// The two columns, or rows, between which a position lies.
struct Tap {
    int64_t first;
    int64_t second;
    int eighth;
};

Tap TapAt(int64_t position, Range crop, int gridShift = 0)
{
    const int64_t first = position >> kPositionBits << gridShift;
    // At the end of the crop the second tap falls back on the last column or row, so that nothing
    // beyond the crop is read. A crop of one pixel is blended with itself.
    const int64_t second = std::min(first + (1 << gridShift), crop.length - 1);
    return {crop.start + first, crop.start + second,
            static_cast<int>((position >> (kPositionBits - kEighthBits)) % kEighths)};
}

// Weighs the bits of the mask in the four pixels around a position.
template <typename Pixel>
int Blend(const Pixel* source, int64_t pitch, Tap column, Tap row, int mask)
{
    const Pixel* upper = source + row.first * pitch;
    const Pixel* lower = source + row.second * pitch;
    const Four& weights = kWeights[row.eighth][column.eighth];
    const int sum = weights[0] * (upper[column.first] & mask) + weights[1] * (upper[column.second] & mask) +
                    weights[2] * (lower[column.first] & mask) + weights[3] * (lower[column.second] & mask);
    // Each channel is weighed at its own bit position, and the division can leave fraction bits
    // below it. Half of 0xF800 is 0x7C00, which the mask cuts to 0x7800 so that no red spills into
    // green.
    return sum / (kEighths * kEighths) & mask;
}

// One direction of a plane. A large shrink looks only at every second, fourth, eighth or sixteenth pixel.
class PlaneAxis {
public:
    PlaneAxis(Range crop, int destLength) : m_crop(crop)
    {
        // Ratios of 3 and 4 give a shift of 1, 5 to 8 a shift of 2, 9 to 16 a shift of 3, and
        // larger ones 4. The lower clamp makes ratios up to 2 use every pixel; the upper one stops
        // the shift at 4.
        const auto ratio = static_cast<unsigned>(std::clamp<int64_t>(crop.length / destLength, 2, kLargestRatio));
        m_gridShift = static_cast<int>(std::bit_width(ratio - 1)) - 1;
        // From 100 pixels to 10 the shift is 3, so the grid has 12 intervals and a step is about
        // 1.2 of them. Index 1 then blends pixels 8 and 16 with weights 7 and 1.
        m_step = ((crop.length - 1) >> m_gridShift << kPositionBits) / destLength;
    }

    Tap At(int index) const { return TapAt(index * m_step, m_crop, m_gridShift); }

private:
    Range m_crop;
    int m_gridShift;
    int64_t m_step;
};

void ScalePlaneBilinear(const uint8_t* source, uint8_t* dest, int sourceWidth, int destWidth, int destHeight,
                        Range columns, Range rows)
{
    // A missing chroma plane ends here, which lets ScalePlanes serve frames with luma alone. The
    // size checks must precede PlaneAxis, which divides by the destination length.
    if (!source || !dest || destWidth < 1 || destHeight < 1 || columns.length < 1 || rows.length < 1)
        return;
    const PlaneAxis across(columns, destWidth);
    const PlaneAxis down(rows, destHeight);
    for (int y = 0; y < destHeight; ++y) {
        const Tap row = down.At(y);
        for (int x = 0; x < destWidth; ++x)
            *dest++ = Blend(source, sourceWidth, across.At(x), row, UINT8_MAX);
    }
}

void ScalePlanes(const YUVFrame& source, const YUVFrame& dest, uint32_t x, uint32_t y, int width, int height)
{
    // Origins and lengths are divided separately and round down: a crop of 7 columns from column 5
    // becomes 3 chroma columns from column 2.
    const auto scale = [&](const uint8_t* from, uint8_t* to, int divisor) {
        ScalePlaneBilinear(from, to, source.width / divisor, dest.width / divisor, dest.height / divisor,
                           Crop(x / divisor, width / divisor, source.width / divisor),
                           Crop(y / divisor, height / divisor, source.height / divisor));
    };
    scale(source.y, dest.y, 1);
    scale(source.u, dest.u, 2);
    scale(source.v, dest.v, 2);
}

// The last column and the last row are not computed: they repeat the ones before.
void ScaleRGB565Bilinear(const uint16_t* source, uint16_t* dest, int sourceWidth, int destWidth, int destHeight,
                         Range columns, Range rows)
{
    constexpr std::array kChannels{0xF800, 0x07E0, 0x001F};
    constexpr int64_t kOnePixel = 1 << kPositionBits;
    const int64_t stepX = columns.length * kOnePixel / destWidth;
    const int64_t stepY = rows.length * kOnePixel / destHeight;
    for (int y = 0; y < destHeight - 1; ++y, dest += destWidth) {
        const int64_t position = y * stepY + 1;
        // A position in the last row of the crop moves back by one pixel, so that the blend still
        // has a row below it. With 4 rows enlarged to 8, y = 6 falls on row 3 and is taken from
        // row 2. A crop of one row is exempt, since its position would turn negative. Columns are
        // only clamped by TapAt.
        const bool inLastRow = rows.length > 1 && position / kOnePixel == rows.length - 1;
        const Tap row = TapAt(inLastRow ? position - kOnePixel : position, rows);
        for (int x = 0; x < destWidth - 1; ++x) {
            const Tap column = TapAt(x * stepX + 1, columns);
            int pixel = 0;
            for (const int mask : kChannels)
                pixel |= Blend(source, sourceWidth, column, row, mask);
            dest[x] = pixel;
        }
        dest[destWidth - 1] = dest[destWidth - 2];
    }
    // Here dest stands at the start of the last row. The copy needs a computed row above it, just
    // as the repeated column needs a computed one beside it, hence the minimum of 2 x 2 in
    // gScaleRGB565CroppedFrame.
    std::copy_n(dest - destWidth, destWidth, dest);
}

bool HasAllPlanes(const YUVFrame* frame)
{
    return frame && frame->y && frame->u && frame->v;
}

} // namespace

void gScaleFrame(const YUVFrame* source, YUVFrame* dest)
{
    if (source && source->y && dest && dest->y)
        ScalePlanes(*source, *dest, 0, 0, source->width, source->height);
}

void gScaleCroppedFrame(const YUVFrame* source, YUVFrame* dest, uint32_t cropX, uint32_t cropY, uint16_t cropWidth,
                        uint16_t cropHeight)
{
    if (HasAllPlanes(source) && HasAllPlanes(dest))
        ScalePlanes(*source, *dest, cropX, cropY, cropWidth, cropHeight);
}

void gScaleRGB565CroppedFrame(const uint16_t* source, uint16_t* dest, int32_t sourceWidth, int32_t sourceHeight,
                              int32_t destWidth, int32_t destHeight, int32_t cropX, int32_t cropY, int32_t cropWidth,
                              int32_t cropHeight)
{
    const Range columns = Crop(cropX, cropWidth, sourceWidth);
    const Range rows = Crop(cropY, cropHeight, sourceHeight);
    if (source && dest && destWidth >= 2 && destHeight >= 2 && columns.length >= 1 && rows.length >= 1)
        ScaleRGB565Bilinear(source, dest, sourceWidth, destWidth, destHeight, columns, rows);
}
