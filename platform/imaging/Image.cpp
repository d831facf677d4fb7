/*
 * Turns a wanted size and format into pixels, leaving the picture itself to a virtual Render that
 * fills pixels already allocated. Bitmaps and thumbnails are built on this, and come out null when
 * a step fails. Sink::Push carries finished pixels on to a sink.
 */
#include "platform/imaging/Image.h"

namespace platform {

HRESULT Image::Render(SIZE size, PixelFormatID format, Pixels& pixels) const
{
    const Header header = GetHeader();
    if (format == PixelFormatDontCare)
        format = header.format;
    // An 8-bit indexed format, asked for or the picture's own, is replaced by the header's
    // full-colour one.
    HRESULT result = pixels.Allocate(size == SIZE{} ? header.size : size,
                                     format == PixelFormat8bppIndexed ? header.FullColor() : format);
    if (SUCCEEDED(result))
        result = Render(pixels);
    if (FAILED(result))
        pixels = {};
    return result;
}

HRESULT Image::ToBitmap(SIZE size, PixelFormatID format, ComPtr<IBitmapImage>& bitmap) const
{
    Pixels pixels;
    const HRESULT result = Render(size, format, pixels);
    bitmap = FAILED(result) ? nullptr : MakeBitmap(std::move(pixels), GetProperties());
    return result;
}

HRESULT Image::GetThumbnail(SIZE size, ComPtr<IImage>& thumbnail)
{
    Pixels pixels;
    HRESULT result = pixels.Allocate(size, GetHeader().FullColor());
    if (SUCCEEDED(result))
        result = RenderThumbnail(pixels);
    thumbnail = FAILED(result) ? nullptr : MakeBitmap(std::move(pixels)).As<IImage>();
    return result;
}

ImageInfo Image::InfoAs(const GUID& format) const
{
    const Header header = GetHeader();
    return {format, header.format, header.size.cx, header.size.cy};
}

HRESULT Sink::Push(IImageSink& sink, const Pixels& pixels, const Properties& properties)
{
    // Pixels are handed over through Take, which IImageSink lacks, so a sink of another kind is
    // refused.
    auto* const own = sink.QueryInterface<Sink>();
    return own ? own->Take(pixels, properties) : E_INVALIDARG;
}

} // namespace platform
