/*
 * Holds pictures in memory and converts their rows between the packed formats and the common
 * Pixel. A table ties each supported format to its Qt equivalent and its two row functions, and
 * UnpackRow and PackRow go through it. Allocate accepts only formats from that table, so the
 * lookups that follow for such a picture need no check.
 */
#include "platform/imaging/Pixels.h"

#include <QImage>

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "A Pixel must lie in memory as blue, green, red, alpha");

namespace platform {
namespace {

// Both round to nearest, so that a channel survives the way there and back, and repeated edits do not darken.
template <int Bits>
constexpr Pixel Widen(Pixel value)
{
    // The upper bits of the word are masked off, then the value's top bits are repeated below it:
    // 5-bit 16 becomes 128 | 4 = 132, and 31 becomes 255.
    value &= (1 << Bits) - 1;
    return value << (8 - Bits) | value >> (2 * Bits - 8);
}

template <int Bits>
constexpr WORD Narrow(BYTE value)
{
    // Divides by 255 with rounding, but without a division: 132 gives 132 * 31 + 128 = 4220, and
    // (4220 + 16) >> 8 is 16 again.
    const WORD scaled = value * ((1 << Bits) - 1) + 128;
    return static_cast<WORD>(scaled + (scaled >> 8)) >> 8;
}

template <int GreenBits>
void Unpack16(const BYTE* packed, std::span<Pixel> row)
{
    const auto* word = reinterpret_cast<const WORD*>(packed);
    for (Pixel& pixel : row) {
        pixel = MakePixel(Widen<5>(*word >> (5 + GreenBits)), Widen<GreenBits>(*word >> 5), Widen<5>(*word));
        ++word;
    }
}

template <int GreenBits>
void Pack16(std::span<const Pixel> row, BYTE* packed)
{
    auto* word = reinterpret_cast<WORD*>(packed);
    for (const Pixel pixel : row)
        *word++ =
            Narrow<5>(Red(pixel)) << (5 + GreenBits) | Narrow<GreenBits>(Green(pixel)) << 5 | Narrow<5>(Blue(pixel));
}

void Unpack24(const BYTE* packed, std::span<Pixel> row)
{
    for (Pixel& pixel : row) {
        pixel = MakePixel(packed[2], packed[1], packed[0]);
        packed += 3;
    }
}

void Pack24(std::span<const Pixel> row, BYTE* packed)
{
    for (const Pixel pixel : row) {
        // The three low bytes are blue, green and red, and alpha is left behind.
        std::memcpy(packed, &pixel, 3);
        packed += 3;
    }
}

void Unpack8(const BYTE* packed, std::span<Pixel> row)
{
    std::transform(packed, packed + row.size(), row.begin(), [](BYTE gray) { return MakePixel(gray, gray, gray); });
}

void Pack8(std::span<const Pixel> row, BYTE* packed)
{
    // The weights of qGray add up to one, so a pixel that is already grey keeps its value.
    std::ranges::transform(row, packed, [](Pixel pixel) { return qGray(pixel); });
}

void Unpack32(const BYTE* packed, std::span<Pixel> row)
{
    std::memcpy(row.data(), packed, row.size_bytes());
}

void Pack32(std::span<const Pixel> row, BYTE* packed)
{
    std::memcpy(packed, row.data(), row.size_bytes());
}

struct Layout {
    PixelFormatID format;
    QImage::Format qtFormat;
    void (*unpack)(const BYTE*, std::span<Pixel>);
    void (*pack)(std::span<const Pixel>, BYTE*);
};

constexpr Layout kLayouts[] = {
    {PixelFormat16bppRGB565, QImage::Format_RGB16, Unpack16<6>, Pack16<6>},
    {PixelFormat16bppRGB555, QImage::Format_RGB555, Unpack16<5>, Pack16<5>},
    {PixelFormat24bppRGB, QImage::Format_BGR888, Unpack24, Pack24},
    {PixelFormat32bppARGB, QImage::Format_ARGB32, Unpack32, Pack32},
    {PixelFormat8bppIndexed, QImage::Format_Grayscale8, Unpack8, Pack8},
};

const Layout* LayoutOf(PixelFormatID format)
{
    const Layout* layout = std::ranges::find(kLayouts, format, &Layout::format);
    return layout == std::end(kLayouts) ? nullptr : layout;
}

// Faulting a photo's pixels in by small pages costs more than turning them.
void PreferHugePages(BYTE* bytes, std::size_t count)
{
    constexpr std::size_t kHugePage = 2 << 20;
    void* start = bytes;
    // std::align moves `start` up to a 2 MiB boundary and shortens `count` to match. Of 12 MiB
    // starting 1 MiB past a boundary, 11 remain and 10 are advised. It is only a hint, so its
    // result is ignored.
    if (count >= 4 * kHugePage && std::align(kHugePage, kHugePage, start, count))
        madvise(start, count / kHugePage * kHugePage, MADV_HUGEPAGE);
}

} // namespace

bool IsOpaque(std::span<const Pixel> row)
{
    // Only the alpha bits are set at the start, so colours play no part. An empty row counts as
    // opaque.
    Pixel common = kOpaque;
    for (const Pixel pixel : row)
        common &= pixel;
    return common == kOpaque;
}

Pixel OnWhite(Pixel pixel)
{
    // Alpha 0 gives 255 and alpha 255 the value itself; black at alpha 128 gives 255 - 128 = 127.
    const auto blend = [alpha = Alpha(pixel)](BYTE value) { return 255 - ((255 - value) * alpha + 127) / 255; };
    return MakePixel(blend(Red(pixel)), blend(Green(pixel)), blend(Blue(pixel)));
}

void UnpackRow(PixelFormatID format, const BYTE* packed, std::span<Pixel> row)
{
    LayoutOf(format)->unpack(packed, row);
}

void PackRow(PixelFormatID format, std::span<const Pixel> row, BYTE* packed)
{
    // Declared out here because `row` may refer to it until the packing is done.
    std::vector<Pixel> blended;
    if (format != PixelFormat32bppARGB && !IsOpaque(row)) {
        blended.resize(row.size());
        std::ranges::transform(row, blended.begin(), OnWhite);
        row = blended;
    }
    LayoutOf(format)->pack(row, packed);
}

HRESULT Pixels::Allocate(SIZE size, PixelFormatID format)
{
    *this = {};
    if (size.cx <= 0 || size.cy <= 0 || !LayoutOf(format))
        return E_INVALIDARG;
    if (std::max(size.cx, size.cy) > kLongestSide)
        return E_OUTOFMEMORY;
    // Rows are padded to whole 4 bytes: 5 pixels of 24 bits take 15 bytes and get 16. The limit on
    // the sides keeps this product within an int.
    const int stride = (size.cx * GetPixelFormatSize(format) + 31) / 32 * 4;
    const std::int64_t count = Area({stride, size.cy});
    if (count <= kMemoryLimit)
        m_bytes.reset(static_cast<BYTE*>(std::calloc(count, 1)));
    if (!m_bytes)
        return E_OUTOFMEMORY;
    PreferHugePages(m_bytes.get(), count);
    // Set only once the memory is there, so a failed call leaves an empty object.
    m_size = size;
    m_format = format;
    m_stride = stride;
    return S_OK;
}

QImage Pixels::View() const
{
    // The image borrows the memory, so these pixels must outlive it.
    return {Row(0), m_size.cx, m_size.cy, m_stride, LayoutOf(m_format)->qtFormat};
}

} // namespace platform
