#include "views/setas/CallerPicture.h"

#include "media/imaging/Encoding.h"
#include "media/imaging/Geometry.h"
#include "platform/Contacts.h"

#include <algorithm>

namespace {

constexpr LONG kLongestSide = 100;

SIZE CalcFitSize(SIZE size)
{
    const LONG longer = std::max({size.cx, size.cy, kLongestSide});
    const auto fit = [longer](std::int64_t side) { return static_cast<LONG>(side * kLongestSide / longer); };
    return AtLeastOnePixel({fit(size.cx), fit(size.cy)});
}

HRESULT ResizeImage(IImagingFactory& factory, ComPtr<IImage>& image, SIZE size, PixelFormatID format)
{
    const ComPtr<IImage> source = image;
    ComPtr<IBitmapImage> bitmap;
    if (FAILED(factory.CreateBitmapFromImage(*source, size, format, InterpolationHintBicubic, bitmap)))
        return source->GetThumbnail(size, image);
    image = bitmap.As<IImage>();
    return S_OK;
}

// `info` describes the file, not the fitted image.
HRESULT LoadFittedImage(IImagingFactory& factory, std::u16string_view path, ComPtr<IImage>& image, ImageInfo& info)
{
    HRESULT result = factory.CreateImageFromFile(path, image);
    if (SUCCEEDED(result))
        result = image->GetImageInfo(info);
    if (FAILED(result))
        return result;
    const SIZE size{info.Width, info.Height};
    const SIZE fitted = CalcFitSize(size);
    return fitted == size ? S_OK : ResizeImage(factory, image, fitted, info.PixelFormat);
}

// In the file's own format.
HRESULT EncodeCallerPicture(std::u16string_view path, IStream& stream)
{
    ComPtr<IImagingFactory> factory;
    ComPtr<IImage> image;
    ImageInfo info;
    HRESULT result = CoCreateInstance(CLSID_ImagingFactory, factory);
    if (SUCCEEDED(result))
        result = LoadFittedImage(*factory, path, image, info);
    return SUCCEEDED(result) ? EncodeToStream(*factory, *image, info.RawDataFormat, stream) : result;
}

HRESULT WriteCallerPicture(std::u16string_view path, IItem& contact)
{
    ComPtr<IStream> stream;
    HRESULT result = contact.OpenProperty(PIMPR_PICTURE, stream);
    if (SUCCEEDED(result))
        result = EncodeCallerPicture(path, *stream);
    if (SUCCEEDED(result))
        result = stream->Commit(STGC_DEFAULT);
    return SUCCEEDED(result) ? contact.Save() : result;
}

HRESULT AssignWhileLoggedOn(IPOutlookApp2& contacts, HWND owner, std::u16string_view path)
{
    CHOOSECONTACT choice{owner};
    ComPtr<IItem> contact;
    HRESULT result = ChooseContact(choice);
    if (SUCCEEDED(result))
        result = contacts.GetItemFromOidEx(choice.oidContactID, contact);
    return SUCCEEDED(result) ? WriteCallerPicture(path, *contact) : result;
}

} // namespace

HRESULT AssignContactPicture(HWND owner, std::u16string_view path)
{
    ComPtr<IPOutlookApp2> contacts;
    HRESULT result = CoCreateInstance(CLSID_Application, contacts);
    if (SUCCEEDED(result))
        result = contacts->Logon();
    if (FAILED(result))
        return result;

    result = AssignWhileLoggedOn(*contacts, owner, path);
    const HRESULT loggedOff = contacts->Logoff();
    return FAILED(result) ? result : loggedOff;
}
