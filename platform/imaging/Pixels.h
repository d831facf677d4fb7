// Pixels in memory, and their rows in the one format in which codecs and filters exchange them.
#pragma once

#include "platform/Imaging.h"

#include <cstdlib>

class QImage;

namespace platform {

using Pixel = std::uint32_t; // 0xAARRGGBB, not premultiplied
constexpr Pixel kOpaque = 0xFF000000;

constexpr Pixel MakePixel(Pixel red, Pixel green, Pixel blue, Pixel alpha = 255)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// clang-format off
constexpr BYTE Alpha(Pixel pixel) { return static_cast<BYTE>(pixel >> 24); }
constexpr BYTE Red(Pixel pixel) { return static_cast<BYTE>(pixel >> 16); }
constexpr BYTE Green(Pixel pixel) { return static_cast<BYTE>(pixel >> 8); }
constexpr BYTE Blue(Pixel pixel) { return static_cast<BYTE>(pixel); }
// clang-format on

bool IsOpaque(std::span<const Pixel> row);
Pixel OnWhite(Pixel pixel);

constexpr std::int64_t kMemoryLimit = 512 << 20;
constexpr LONG kLongestSide = 1'000'000;

constexpr std::int64_t Area(SIZE size)
{
    return std::int64_t{size.cx} * size.cy;
}

constexpr bool Covers(SIZE size, SIZE other, int slack = 0)
{
    return size.cx + slack >= other.cx && size.cy + slack >= other.cy;
}

constexpr SIZE Turned(SIZE size)
{
    return {size.cy, size.cx};
}

// A bitmap's indexed format has the grey ramp as its palette. Packing into a format without alpha blends with white.
void UnpackRow(PixelFormatID format, const BYTE* packed, std::span<Pixel> row);
void PackRow(PixelFormatID format, std::span<const Pixel> row, BYTE* packed);

class Pixels {
public:
    // Makes room for zeroed pixels: E_INVALIDARG or E_OUTOFMEMORY when it cannot.
    HRESULT Allocate(SIZE size, PixelFormatID format);

    explicit operator bool() const { return m_bytes != nullptr; }
    SIZE Size() const { return m_size; }
    PixelFormatID Format() const { return m_format; }
    bool HasAlpha() const { return m_format == PixelFormat32bppARGB; }
    int BytesPerPixel() const { return GetPixelFormatSize(m_format) / 8; }
    int Stride() const { return m_stride; }

    BYTE* Row(int y) { return m_bytes.get() + std::ptrdiff_t{y} * m_stride; }
    const BYTE* Row(int y) const { return m_bytes.get() + std::ptrdiff_t{y} * m_stride; }
    void ReadRow(int y, std::span<Pixel> row) const { UnpackRow(m_format, Row(y), row); }
    void WriteRow(int y, std::span<const Pixel> row) { PackRow(m_format, row, Row(y)); }

    // Refers to these pixels; it does not copy them.
    QImage View() const;

private:
    SIZE m_size;
    PixelFormatID m_format = PixelFormatDontCare;
    int m_stride = 0;
    Owned<BYTE*, std::free> m_bytes;
};

} // namespace platform
