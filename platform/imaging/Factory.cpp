/*
 * Serves requests for images, bitmaps, decoders and encoders by passing them on to the code that
 * does the work. A caller can take an encoder's class id from the installed list and give it back
 * to get that encoder, so both look into one table. An encoder gets its destination as a function
 * that takes the encoded bytes, which lets files and streams share one creation step.
 */
#include "platform/imaging/Factory.h"

#include "platform/files/StagedFile.h"
#include "platform/imaging/Encoder.h"
#include "platform/imaging/GifDecoder.h"
#include "platform/imaging/Image.h"

#include <algorithm>

namespace platform {
namespace {

struct InstalledEncoder {
    CLSID clsid;
    std::u16string_view mimeType;
    const Codec* codec;
};

// The ids differ in their first field alone, so two entries must not share a number: the lookup
// stops at the first match.
constexpr CLSID EncoderClsid(DWORD number)
{
    return {0x6C3D51A0 + number, 0x9E42, 0x4B17, {0xA5, 0x08, 0x3F, 0xD1, 0x7C, 0x62, 0xB9, 0xE4}};
}

constexpr InstalledEncoder kEncoders[] = {
    {EncoderClsid(0), u"image/bmp", &kBmpCodec},
    {EncoderClsid(1), u"image/jpeg", &kJpegCodec},
    {EncoderClsid(2), u"image/gif", &kGifCodec},
    {EncoderClsid(3), u"image/png", &kPngCodec},
};

HRESULT CreateEncoder(const CLSID& clsid, Delivery deliver, ComPtr<IImageEncoder>& encoder)
{
    const auto* found = std::ranges::find(kEncoders, clsid, &InstalledEncoder::clsid);
    // An unknown id gives a null encoder, which the next line reports as a codec not found.
    encoder = found == std::end(kEncoders) ? nullptr : MakeEncoder(*found->codec, std::move(deliver));
    return encoder ? S_OK : IMGERR_CODECNOTFOUND;
}

class Factory final : public IImagingFactory {
public:
    HRESULT CreateImageFromFile(std::u16string_view path, ComPtr<IImage>& image) override
    {
        return OpenImage(path, image);
    }

    HRESULT CreateNewBitmap(SIZE size, PixelFormatID format, ComPtr<IBitmapImage>& bitmap) override
    {
        Pixels pixels;
        const HRESULT result = pixels.Allocate(size, format);
        bitmap = FAILED(result) ? nullptr : MakeBitmap(std::move(pixels));
        return result;
    }

    HRESULT CreateBitmapFromImage(IImage& image, SIZE size, PixelFormatID format, InterpolationHint,
                                  ComPtr<IBitmapImage>& bitmap) override
    {
        // Rendering needs the Image behind the interface, so an image of another kind is refused,
        // with the bitmap left null. The interpolation hint has no effect here.
        const ComPtr<Image> own = image.QueryInterface<Image>();
        bitmap.Reset();
        return own ? own->ToBitmap(size, format, bitmap) : E_INVALIDARG;
    }

    HRESULT CreateImageDecoder(IStream& stream, ComPtr<IImageDecoder>& decoder) override
    {
        return OpenGifDecoder(stream, decoder);
    }

    std::vector<ImageCodecInfo> GetInstalledEncoders() override
    {
        std::vector<ImageCodecInfo> list;
        for (const InstalledEncoder& encoder : kEncoders)
            list.push_back({encoder.clsid, encoder.codec->format, encoder.mimeType});
        return list;
    }

    HRESULT CreateImageEncoderToFile(const CLSID& clsid, std::u16string_view path, ComPtr<IImageEncoder>& encoder,
                                     ExistingFile existing) override
    {
        encoder.Reset();
        // The function below can outlive this call inside the encoder, so it shares ownership of
        // the file.
        const auto file =
            std::make_shared<StagedFile>(path, existing == ExistingFile::Replace ? IfExists::Replace : IfExists::Fail);
        if (!file->IsGood())
            return HResultFromError(GetLastError());
        // Commit runs only after a complete write, and the error is read right after the step that
        // failed.
        const auto deliver = [file](std::span<const BYTE> bytes) {
            return file->Write(bytes.data(), bytes.size()) && file->Commit() ? S_OK : HResultFromError(GetLastError());
        };
        return CreateEncoder(clsid, deliver, encoder);
    }

    HRESULT CreateImageEncoderToStream(const CLSID& clsid, IStream& stream, ComPtr<IImageEncoder>& encoder) override
    {
        const auto deliver = [held = ComPtr(&stream)](std::span<const BYTE> bytes) { return held->Write(bytes); };
        return CreateEncoder(clsid, deliver, encoder);
    }
};

} // namespace

ComPtr<IUnknown> CreateImagingFactory()
{
    return MakeComObject<Factory>();
}

} // namespace platform
