#include "platform/imaging/Bilinear.h"

#include <algorithm>

namespace platform {
namespace {

// With green moved to the upper half of a word, each channel has five spare bits above it, and one multiplication
// weighs all three.
constexpr int kWeightBits = 5;
constexpr DWORD kWholeWeight = 1 << kWeightBits;
constexpr DWORD kChannels = 0x07E0F81F;
constexpr DWORD kHalfOfEach = 0x02008010;

constexpr DWORD Spread(DWORD pixel)
{
    return (pixel | pixel << 16) & kChannels;
}

constexpr WORD Packed(DWORD spread)
{
    return static_cast<WORD>(spread | spread >> 16);
}

constexpr DWORD Mix(DWORD first, DWORD second, DWORD weight)
{
    return (first * (kWholeWeight - weight) + second * weight + kHalfOfEach) >> kWeightBits & kChannels;
}

// A place between the source pixel `index` and the next one, which has this weight.
struct Tap {
    int index;
    DWORD weight;
};

// For the middle of the pixel `at`, when `length` source pixels reach from `start` to `end`.
Tap TapFor(int at, LONG start, LONG end, LONG length)
{
    const double place = std::clamp((at + 0.5 - start) * length / (end - start) - 0.5, 0.0, length - 1.0);
    const auto fixed = static_cast<int>(place * kWholeWeight);
    return {fixed >> kWeightBits, fixed % kWholeWeight};
}

} // namespace

Pixels ScaleBilinear(const Pixels& source, const RECT& target, const RECT& part)
{
    Pixels result;
    if (FAILED(result.Allocate(part.Size(), PixelFormat16bppRGB565)))
        return {};
    const auto [width, height] = source.Size();
    const auto sourceRow = [&source, last = height - 1](int y) {
        return reinterpret_cast<const WORD*>(source.Row(std::min(y, last)));
    };

    std::vector<Tap> columns;
    columns.reserve(part.Width());
    for (int x = part.left; x < part.right; ++x)
        columns.push_back(TapFor(x, target.left, target.right, width));
    const int first = std::min(columns.front().index, columns.back().index);
    const int end = std::min(std::max(columns.front().index, columns.back().index) + 2, width);

    std::vector<DWORD> between(end - first + 1); // the spare one has no weight
    for (int y = part.top; y < part.bottom; ++y) {
        const Tap row = TapFor(y, target.top, target.bottom, height);
        const WORD* above = sourceRow(row.index);
        std::transform(above + first, above + end, sourceRow(row.index + 1) + first, between.begin(),
                       [row](WORD upper, WORD lower) { return Mix(Spread(upper), Spread(lower), row.weight); });
        std::ranges::transform(columns, reinterpret_cast<WORD*>(result.Row(y - part.top)), [&](Tap column) {
            return Packed(Mix(between[column.index - first], between[column.index - first + 1], column.weight));
        });
    }
    return result;
}

} // namespace platform
