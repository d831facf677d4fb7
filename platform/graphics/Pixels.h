// A picture's pixels in memory, whatever their depth and row order.
#pragma once

#include "platform/Types.h"

#include <QImage>

#include <cstring>

namespace platform {

// Each layout reads and writes a pixel as 0xAARRGGBB.
struct Rgb565 {
    static constexpr int kBytes = 2;

    static QRgb Load(const uchar* pixel)
    {
        WORD value = 0;
        std::memcpy(&value, pixel, kBytes);
        const int red = value >> 11;
        const int green = value >> 5 & 0x3F;
        const int blue = value & 0x1F;
        return qRgb(red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2);
    }
    static void Store(uchar* pixel, QRgb color)
    {
        const auto value = static_cast<WORD>((color >> 8 & 0xF800) | (color >> 5 & 0x07E0) | (color >> 3 & 0x001F));
        std::memcpy(pixel, &value, kBytes);
    }
};

struct Bgr888 {
    static constexpr int kBytes = 3;

    static QRgb Load(const uchar* pixel) { return qRgb(pixel[2], pixel[1], pixel[0]); }
    static void Store(uchar* pixel, QRgb color)
    {
        pixel[0] = static_cast<uchar>(qBlue(color));
        pixel[1] = static_cast<uchar>(qGreen(color));
        pixel[2] = static_cast<uchar>(qRed(color));
    }
};

struct Bgra8888 {
    static constexpr int kBytes = 4;

    static QRgb Load(const uchar* pixel)
    {
        QRgb color = 0;
        std::memcpy(&color, pixel, kBytes);
        return color;
    }
    static void Store(uchar* pixel, QRgb color) { std::memcpy(pixel, &color, kBytes); }
};

// Calls `use` with a value of the layout that has this many bits a pixel.
template <typename Use>
auto WithLayout(int depth, Use use)
{
    if (depth == 16)
        return use(Rgb565{});
    return depth == 24 ? use(Bgr888{}) : use(Bgra8888{});
}

// Rows counted from the top. `Byte` is const in a picture that is only read.
template <typename Byte>
class Rows {
public:
    using Image = std::conditional_t<std::is_const_v<Byte>, const QImage, QImage>;

    Rows(Image& image, bool bottomUp)
        : m_top(image.scanLine(bottomUp ? image.height() - 1 : 0)),
          m_step(bottomUp ? -image.bytesPerLine() : image.bytesPerLine())
    {
    }
    Byte* operator[](int y) const { return m_top + y * m_step; }

private:
    Byte* m_top;
    std::ptrdiff_t m_step;
};

constexpr QRgb kOpaque = 0xFF000000;

constexpr QRgb ToQRgb(COLORREF color)
{
    return qRgb(static_cast<BYTE>(color), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color >> 16));
}

} // namespace platform
