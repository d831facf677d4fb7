// A device with an imaging factory, and short ways from bytes to bitmaps and back.
#pragma once

#include "platform/Imaging.h"
#include "platform/com/MemoryStream.h"
#include "platform/graphics/Surfaces.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Pictures.h"

#include <random>

// Tests go from bytes to an image with Open, to a bitmap with Decode and to plain pixels with
// PixelsOf, then back to a file with Save or to bytes with Encoded.
class ImagingFixture : public DeviceTest {
public:
    using Bitmap = ComPtr<IBitmapImage>;

    ImagingFixture() { CoCreateInstance(CLSID_ImagingFactory, factory); }
    // Runs before the factory and the temporary folders are destroyed.
    ~ImagingFixture() override { StopDecodingAhead(); }

    // Null when the file does not open.
    ComPtr<IImage> OpenFile(std::u16string_view path)
    {
        ComPtr<IImage> image;
        factory->CreateImageFromFile(path, image);
        return image;
    }

    ComPtr<IImage> Open(std::string_view bytes)
    {
        // Removing first makes a new file. An image that still holds the old one open keeps its
        // bytes, where overwriting would change them.
        Remove(kPath);
        Write(kPath, bytes);
        return OpenFile(kPath);
    }

    // Null after a failure, which is kept in `lastResult`.
    Bitmap Decode(const ComPtr<IImage>& image, SIZE size = {}, PixelFormatID format = PixelFormatDontCare)
    {
        Bitmap bitmap;
        lastResult =
            image ? factory->CreateBitmapFromImage(*image, size, format, InterpolationHintDefault, bitmap) : E_FAIL;
        return bitmap;
    }

    static QImage Thumbnail(const ComPtr<IImage>& image, SIZE size)
    {
        ComPtr<IImage> thumbnail;
        image->GetThumbnail(size, thumbnail);
        return PixelsOf(thumbnail.As<IBitmapImage>());
    }

    static QImage PixelsOf(const Bitmap& bitmap)
    {
        BitmapData data;
        // A null picture stands for a missing bitmap or a failed lock.
        if (!bitmap || FAILED(bitmap->LockBits(ImageLockModeRead, PixelFormat32bppARGB, data)))
            return {};
        // The inner QImage only points at the locked pixels, so copy() must take them before
        // UnlockBits.
        QImage pixels = QImage(data.Scan0, data.Width, data.Height, data.Stride, QImage::Format_ARGB32).copy();
        bitmap->UnlockBits(data);
        return pixels;
    }

    // What a black screen of 100 x 100 shows afterwards.
    static QImage Drawn(const ComPtr<IImage>& image, const RECT& target)
    {
        // The format has 5, 6 and 5 bits for the colours, so a drawn colour may come back slightly
        // changed.
        const auto screen = std::make_shared<QImage>(100, 100, QImage::Format_RGB16);
        screen->fill(Qt::black);
        const UniqueDC dc(platform::CreateSurfaceDC(screen, screen->rect(), [](const QRect&) {}));
        EXPECT_EQ(image->Draw(dc.get(), target), S_OK);
        return screen->copy();
    }

    CLSID EncoderOf(const GUID& format)
    {
        const std::vector<ImageCodecInfo> encoders = factory->GetInstalledEncoders();
        // Expects an installed encoder for the format.
        return std::ranges::find(encoders, format, &ImageCodecInfo::FormatID)->Clsid;
    }

    static HRESULT Push(const Bitmap& bitmap, IImageEncoder& encoder)
    {
        ComPtr<IImageSink> sink;
        encoder.GetEncodeSink(sink);
        return bitmap.As<IImage>()->PushIntoSink(*sink);
    }

    HRESULT Save(const Bitmap& bitmap, const GUID& format, std::u16string_view path,
                 ExistingFile existing = ExistingFile::Fail)
    {
        ComPtr<IImageEncoder> encoder;
        const HRESULT result = factory->CreateImageEncoderToFile(EncoderOf(format), path, encoder, existing);
        // When the encoder cannot be made, its error is the result and no pixels are pushed.
        return FAILED(result) ? result : Push(bitmap, *encoder);
    }

    std::string Encoded(const Bitmap& bitmap, const GUID& format = ImageFormatJPEG,
                        const std::function<void(IImageEncoder&)>& setUp = {})
    {
        const auto stream = MakeComObject<platform::MemoryStream>();
        ComPtr<IImageEncoder> encoder;
        factory->CreateImageEncoderToStream(EncoderOf(format), *stream, encoder);
        // Runs before the push, so that its settings are in place when the first pixels arrive.
        if (setUp)
            setUp(*encoder);
        EXPECT_EQ(Push(bitmap, *encoder), S_OK);
        // Copies the bytes out, since the stream is held only during this call.
        return {stream->Bytes().begin(), stream->Bytes().end()};
    }

    // Open uses this path each time, so the bytes of one call replace those of the last.
    static constexpr std::u16string_view kPath = u"\\Pictures\\picture.any";
    ComPtr<IImagingFactory> factory;
    // Set by Decode alone, after a success as well.
    HRESULT lastResult = S_OK;
};

// A picture that does not compress, in which every pixel is its own.
inline QImage NoisePicture(SIZE size, QImage::Format format = QImage::Format_RGB32)
{
    // With 4 bytes a pixel the rows have no padding, so one run of numbers covers the picture: 6
    // for a size of 3 x 2.
    QImage picture(size.cx, size.cy, QImage::Format_ARGB32);
    // The generator starts from its default seed, so the noise is the same every time.
    std::generate_n(reinterpret_cast<QRgb*>(picture.bits()), size.cx * size.cy, std::mt19937());
    return picture.convertToFormat(format);
}

inline std::span<const BYTE> AsBytes(std::string_view text)
{
    // Points into the text, which must outlive the span.
    return {reinterpret_cast<const BYTE*>(text.data()), text.size()};
}
