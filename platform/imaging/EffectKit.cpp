/*
 * Keeps its own copy of a caller's picture, changes it by effects and writes it out in the
 * caller's format. Open() must succeed first; it passes the pixels through JPEG encoding and
 * decoding before keeping them. ApplyEffect() works on the copy in place, so effects add up, and
 * WriteOutput() can be called after any of them.
 */
#include "platform/EffectKit.h"

#include "platform/imaging/PictureFile.h"
#include "platform/imaging/Transforms.h"

#include <algorithm>

using namespace platform;

struct KitEngine::Copy {
    Pixels pixels;
};

namespace {

constexpr int kRecompressionQuality = 90;
constexpr int kTileHeight = 64;

PixelFormatID FormatOf(const KitImageDescriptor& image)
{
    switch (image.format) {
    case KIT_RGB565: return PixelFormat16bppRGB565;
    case KIT_BGRA32: return PixelFormat32bppARGB;
    default: return PixelFormat24bppRGB;
    }
}

bool IsValid(const KitImageDescriptor& image)
{
    // The pitch counts bytes: 10 pixels of KIT_BGRA32 need at least 40.
    return image.pixels && !RECT::Of(image.size).IsEmpty() &&
           image.pitch >= Area({image.size.cx, GetPixelFormatSize(FormatOf(image)) / 8});
}

// Converts between the caller's pixels and the engine's, which have the same size.
void CopyRows(const KitImageDescriptor& from, const KitImageDescriptor& to)
{
    std::vector<Pixel> row(from.size.cx);
    for (std::ptrdiff_t y = 0; y < from.size.cy; ++y) {
        UnpackRow(FormatOf(from), from.pixels + y * from.pitch, row);
        PackRow(FormatOf(to), row, to.pixels + y * to.pitch);
    }
}

KitImageDescriptor Describe(Pixels& pixels, int top, int height)
{
    // The descriptor borrows the memory of `pixels` and must not outlive it.
    return {KIT_BGR24, {pixels.Size().cx, height}, pixels.Stride(), pixels.Row(top)};
}

KitImage Tiled(Pixels& pixels)
{
    // A height of 150 gives tiles of 64, 64 and 22 rows. They point into the pixels, and nothing
    // is copied back after an effect, so its changes have to land there.
    KitImage image{GetPixelFormatSize(pixels.Format())};
    for (int top = 0; top < pixels.Size().cy; top += kTileHeight)
        image.tiles.push_back(Describe(pixels, top, std::min(kTileHeight, pixels.Size().cy - top)));
    return image;
}

Pixel GrayScale(Pixel pixel)
{
    // The weights add up to 256, so the shift by 8 keeps white at 255.
    const Pixel gray = (30 * Blue(pixel) + 150 * Green(pixel) + 76 * Red(pixel)) >> 8;
    return MakePixel(gray, gray, gray);
}

Pixel Negative(Pixel pixel)
{
    // The inversion clears a full alpha too, so it is set again: 0xFF102030 becomes 0xFFEFDFCF.
    return ~pixel | kOpaque;
}

} // namespace

KitEngine::KitEngine(KitEffect sepia) : m_sepia(sepia) {}

// Defined here because the owned `Copy` is a complete type only in this file.
KitEngine::~KitEngine() = default;

KitResult KitEngine::Open(const KitImageDescriptor& source)
{
    // Dropped before the checks, so after a failed Open() the other calls report KIT_BAD_ARGUMENT
    // instead of using the previous picture.
    m_copy.reset();
    if (!IsValid(source))
        return KIT_BAD_ARGUMENT;
    Pixels pixels;
    HRESULT result = pixels.Allocate(source.size, PixelFormat24bppRGB);
    std::vector<BYTE> jpeg;
    if (SUCCEEDED(result)) {
        CopyRows(source, Describe(pixels, 0, source.size.cy));
        result = kJpegCodec.encode(pixels, {.quality = kRecompressionQuality}, jpeg);
    }
    if (SUCCEEDED(result))
        result = DecodeJpeg(jpeg, pixels);
    if (FAILED(result))
        return result == E_OUTOFMEMORY ? KIT_NO_MEMORY : KIT_BAD_ARGUMENT;
    m_copy = std::make_unique<Copy>(Copy{std::move(pixels)});
    return KIT_OK;
}

KitResult KitEngine::ApplyEffect(KitEffectId effect)
{
    if (!m_copy)
        return KIT_BAD_ARGUMENT;
    switch (effect) {
    case EFFECT_GRAY_SCALE: MapPixels(m_copy->pixels, GrayScale); return KIT_OK;
    case EFFECT_NEGATIVE: MapPixels(m_copy->pixels, Negative); return KIT_OK;
    case EFFECT_SEPIA: {
        const KitImage image = Tiled(m_copy->pixels);
        return m_sepia(&image, nullptr, nullptr);
    }
    }
    return KIT_BAD_ARGUMENT;
}

KitResult KitEngine::WriteOutput(const KitImageDescriptor& destination) const
{
    if (!m_copy || !IsValid(destination) || destination.size != m_copy->pixels.Size())
        return KIT_BAD_ARGUMENT;
    CopyRows(Describe(m_copy->pixels, 0, destination.size.cy), destination);
    return KIT_OK;
}
