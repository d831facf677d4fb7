/*
 * Cuts a rectangle out of a picture file and can encode it to another file. LoadPicturePart
 * decodes the whole picture to a bitmap, cuts it and notes the file's format; CropImage then
 * passes the part and that format to the encoder. A failure on the way ends the work before the
 * target is written.
 */
#include "views/crop/CropImage.h"

#include "media/common/Log.h"
#include "media/common/Paths.h"
#include "media/imaging/Encoding.h"
#include "media/imaging/ImageCtrl.h"

namespace {

// The extension is compared without regard to case, so "A.PNG" also leaves the choice of format to
// the imaging library. Other files are decoded to 16 bits per pixel, which takes less memory than
// 24 or 32.
PixelFormatID WorkingFormat(std::u16string_view path, PixelFormatID own)
{
    if (EqualsNoCase(ExtensionOf(path), u"png"))
        return PixelFormatDontCare;
    return own == PixelFormat8bppIndexed ? PixelFormat16bppRGB555 : PixelFormat16bppRGB565;
}

HRESULT Failure(HRESULT result, std::u16string_view logLine)
{
    g_ptLogger->Error(logLine);
    return result;
}

} // namespace

HRESULT LoadPicturePart(std::u16string_view path, const RECT& rect, PicturePart& part)
{
    const CImageCtrl& control = *CImageCtrl::getInstance();
    IImagingFactory* factory = control.GetFactory();
    if (!factory)
        return E_FAIL;

    ComPtr<IImage> image;
    if (const HRESULT result = factory->CreateImageFromFile(path, image); FAILED(result))
        return Failure(result, u"CCropTool::CropImage==>fail to call CreateImageFromFile API");
    ImageInfo info;
    if (const HRESULT result = image->GetImageInfo(info); FAILED(result))
        return result;

    ComPtr<IBitmapImage> bitmap;
    const PixelFormatID format = WorkingFormat(path, info.PixelFormat);
    const HRESULT result = factory->CreateBitmapFromImage(*image, {}, format, InterpolationHintBicubic, bitmap);
    if (FAILED(result))
        return Failure(result, u"CropView::CropImage==>fail to call CreateBitmapFromImage");
    // The decoded bitmap no longer needs the source image, which is let go before the cut.
    image.Reset();

    // A cut that yields nothing leaves the image null, and the next line turns that into E_FAIL.
    part = {control.CutRectangle(std::move(bitmap), rect).As<IImage>(), info.RawDataFormat};
    return part.image ? S_OK : Failure(E_FAIL, u"CropView::CropImage==>fail to CLONE");
}

HRESULT CropImage(std::u16string_view source, std::u16string_view target, const RECT& rect)
{
    const WaitCursor wait;
    PicturePart part;
    if (const HRESULT result = LoadPicturePart(source, rect, part); FAILED(result))
        return result;
    return EncodeImageToFile(*CImageCtrl::getInstance()->GetFactory(), *part.image, part.fileFormat, target);
}
