// GIF as a still picture: its first frame.
#include "platform/imaging/Codec.h"
#include "platform/imaging/GifFrames.h"

#include <QImage>

namespace platform {
namespace {

constexpr int kPaletteBits = 8;

std::optional<Header> ReadHeader(Input& input)
{
    const SIZE size = GifFrames(input).Size();
    if (Area(size) == 0)
        return std::nullopt;
    return Header{.size = size, .format = PixelFormat32bppARGB, .hasAlpha = true, .needsWholePicture = true};
}

HRESULT Decode(Input& input, const Header&, Resampler& rows)
{
    GifFrames frames(input);
    const HRESULT result = frames.ComposeNext();
    return FAILED(result) ? result : rows.PushAll(frames.Canvas());
}

// The write callback for giflib. UserData is the vector given to EGifOpen, and returning less than
// count would mean a write error.
int Append(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto& file = *static_cast<std::vector<BYTE>*>(gif->UserData);
    file.insert(file.end(), bytes, bytes + count);
    return count;
}

// An opaque picture of up to 256 colours keeps them; any other is dithered.
QImage Indexed(const Pixels& pixels)
{
    QImage image = pixels.View().convertToFormat(QImage::Format_ARGB32);
    // The conversion above makes it valid to view the bits as 32-bit pixels. Relabelling them as
    // RGB32 changes no bits but tells Qt that there is no alpha to keep.
    if (IsOpaque({reinterpret_cast<const Pixel*>(image.constBits()), image.sizeInBytes() / sizeof(Pixel)}))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image.convertToFormat(QImage::Format_Indexed8);
}

bool WritePicture(GifFileType* gif, QImage& indexed)
{
    std::array<GifColorType, 1 << kPaletteBits> colors{};
    GraphicsControlBlock control{.TransparentColor = NO_TRANSPARENT_COLOR};
    for (int index = 0; index < indexed.colorCount(); ++index) {
        const Pixel color = indexed.color(index);
        colors[index] = {Red(color), Green(color), Blue(color)};
        // A GIF frame has one transparent index, and the first entry with alpha 0 takes it.
        if (Alpha(color) == 0 && control.TransparentColor == NO_TRANSPARENT_COLOR)
            control.TransparentColor = index;
    }
    const ColorMapObject palette{colors.size(), kPaletteBits, false, colors.data()};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    // Must come before the screen descriptor, which writes the version into the file: the graphics
    // control extension belongs to GIF89a. That extension in turn has to precede the image it
    // applies to.
    EGifSetGifVersion(gif, true);
    bool good = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), kPaletteBits, 0, &palette) &&
                EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()) &&
                EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr);
    for (int y = 0; good && y < indexed.height(); ++y)
        good = EGifPutLine(gif, indexed.scanLine(y), indexed.width());
    return good;
}

HRESULT Encode(const Pixels& pixels, const EncodeOptions&, std::vector<BYTE>& file)
{
    // GIF stores its sizes in 16 bits, so a side of 65535 still fits and one of 65536 is refused.
    constexpr SIZE kLargest{0xFFFF, 0xFFFF};
    if (!Covers(kLargest, pixels.Size()))
        return E_FAIL;
    QImage indexed = Indexed(pixels);
    GifFileType* const gif = indexed.isNull() ? nullptr : EGifOpen(&file, Append, nullptr);
    if (!gif)
        return E_OUTOFMEMORY;
    const bool written = WritePicture(gif, indexed);
    // The close stands first in the condition so that it runs even when writing failed. It also
    // writes the trailer, so its own failure counts too.
    return EGifCloseFile(gif, nullptr) && written ? S_OK : E_FAIL;
}

} // namespace

const Codec kGifCodec{ImageFormatGIF, ReadHeader, Decode, Encode};

} // namespace platform
