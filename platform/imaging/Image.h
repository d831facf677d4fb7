// What the platform's images and sinks know of each other behind their interfaces.
#pragma once

#include "platform/imaging/Codec.h"

namespace platform {

class Image : public IImage {
public:
    virtual Header GetHeader() const = 0;
    virtual Properties GetProperties() const = 0;

    // Fills `target` at its size and in its format.
    virtual HRESULT Render(Pixels& target) const = 0;

    // Likewise into new pixels; a size of 0 x 0 and the formats are as for CreateBitmapFromImage.
    HRESULT Render(SIZE size, PixelFormatID format, Pixels& pixels) const;
    HRESULT ToBitmap(SIZE size, PixelFormatID format, ComPtr<IBitmapImage>& bitmap) const;

    HRESULT GetThumbnail(SIZE size, ComPtr<IImage>& thumbnail) final;

protected:
    virtual HRESULT RenderThumbnail(Pixels& target) const { return Render(target); }
    ImageInfo InfoAs(const GUID& format) const;
};

class Sink : public IImageSink {
public:
    static HRESULT Push(IImageSink& sink, const Pixels& pixels, const Properties& properties);

private:
    virtual HRESULT Take(const Pixels& pixels, const Properties& properties) = 0;
};

ComPtr<IBitmapImage> MakeBitmap(Pixels pixels, Properties properties = {});
HRESULT OpenImage(std::u16string_view path, ComPtr<IImage>& image);

} // namespace platform
