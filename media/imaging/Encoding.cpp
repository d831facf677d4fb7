#include "media/imaging/Encoding.h"

namespace {

std::optional<CLSID> FindEncoder(IImagingFactory& factory, const GUID& format)
{
    for (const ImageCodecInfo& codec : factory.GetInstalledEncoders()) {
        if (codec.FormatID == format)
            return codec.Clsid;
    }
    return std::nullopt;
}

} // namespace

HRESULT EncodeImage(IImageEncoder& encoder, IImage& image)
{
    ComPtr<IImageSink> sink;
    const HRESULT result = encoder.GetEncodeSink(sink);
    return FAILED(result) ? result : image.PushIntoSink(*sink);
}

HRESULT EncodeImageToFile(IImagingFactory& factory, IImage& image, const GUID& format, std::u16string_view path,
                          ExistingFile existing)
{
    const std::optional<CLSID> clsid = FindEncoder(factory, format);
    if (!clsid)
        return E_ABORT;
    ComPtr<IImageEncoder> encoder;
    const HRESULT result = factory.CreateImageEncoderToFile(*clsid, path, encoder, existing);
    return FAILED(result) ? result : EncodeImage(*encoder, image);
}

HRESULT EncodeToStream(IImagingFactory& factory, IImage& image, const GUID& format, IStream& stream)
{
    const std::optional<CLSID> clsid = FindEncoder(factory, format);
    if (!clsid)
        return E_ABORT;
    ComPtr<IImageEncoder> encoder;
    if (const HRESULT result = factory.CreateImageEncoderToStream(*clsid, stream, encoder); FAILED(result))
        return result;
    encoder->DropProperties();
    return EncodeImage(*encoder, image);
}
