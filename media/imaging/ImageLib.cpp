#include "media/imaging/ImageLib.h"

#include "media/common/CommonUtils.h"
#include "media/imaging/Encoding.h"
#include "media/imaging/Geometry.h"
#include "platform/Debug.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::u16string_view kJpegMimeType = u"image/jpeg";
constexpr DWORD kJpegQuality = 80;

std::unique_ptr<CImageLib> g_ptImageLib;

} // namespace

void PrintLastError()
{
    const DWORD error = GetLastError();
    NKDbgPrintfW(u"\r\n[HexErrCode:0x%08X][DecErrCode:%d]\r\n", error, error);
    if (const std::u16string text = FormatMessageW(error); !text.empty())
        NKDbgPrintfW(u"%s\r\n", text);
}

UniqueBitmap CreateDIBFromPixels(SIZE size, int bitsPerPixel, const void* pixels, int stride)
{
    void* bits = nullptr;
    UniqueBitmap section(CreateDIBSection({size.cx, -size.cy, static_cast<WORD>(bitsPerPixel)}, &bits));
    if (!section || !pixels)
        return section;
    const std::ptrdiff_t pitch = GetObject(section.get()).bmWidthBytes;
    const std::size_t rowBytes = static_cast<std::size_t>(size.cx) * bitsPerPixel / 8;
    for (std::ptrdiff_t y = 0; y < size.cy; ++y)
        std::memcpy(static_cast<BYTE*>(bits) + y * pitch, static_cast<const BYTE*>(pixels) + y * stride, rowBytes);
    return section;
}

CImageLib* CImageLib::getInstance()
{
    if (!g_ptImageLib)
        g_ptImageLib.reset(new CImageLib);
    return g_ptImageLib.get();
}

void CImageLib::releaseInstance()
{
    g_ptImageLib.reset();
}

bool CImageLib::CreateFactory()
{
    if (m_ptFactory)
        return true;
    if (FAILED(CoCreateInstance(CLSID_ImagingFactory, m_ptFactory))) {
        PrintLastError();
        return false;
    }
    m_pEncoders = m_ptFactory->GetInstalledEncoders();
    return true;
}

void CImageLib::ReleaseFactory()
{
    m_pEncoders.clear();
    m_ptFactory.Reset();
}

IImagingFactory* CImageLib::GetFactory()
{
    return CreateFactory() ? m_ptFactory.Get() : nullptr;
}

HRESULT CImageLib::CreateImageFromFile(std::u16string_view path, ComPtr<IImage>& image)
{
    return CreateFactory() ? m_ptFactory->CreateImageFromFile(path, image) : E_FAIL;
}

HRESULT CImageLib::CreateBitmapFromImage(IImage& image, Bitmap& bitmap, PixelFormatID format, SIZE size)
{
    if (!CreateFactory())
        return E_FAIL;
    return m_ptFactory->CreateBitmapFromImage(image, size, format, InterpolationHintDefault, bitmap);
}

HRESULT CImageLib::CreateHBitmapFromBitmap(IBitmapImage& bitmap, UniqueBitmap& section, PixelFormatID format)
{
    if (format == PixelFormatDontCare)
        format = bitmap.GetPixelFormatID();
    if (!IsWorkingFormat(format))
        return E_INVALIDARG;

    BitmapData pixels;
    if (const HRESULT result = bitmap.LockBits(ImageLockModeRead, format, pixels); FAILED(result))
        return result;
    section = CreateDIBFromPixels(bitmap.GetSize(), GetPixelFormatSize(format), pixels.Scan0, pixels.Stride);
    const HRESULT result = bitmap.UnlockBits(pixels);
    return section ? result : E_OUTOFMEMORY;
}

HRESULT CImageLib::CreateHBitmapFromImage(IImage& image, UniqueBitmap& section, SIZE size)
{
    Bitmap bitmap;
    const HRESULT result = CreateBitmapFromImage(image, bitmap, PixelFormatDontCare, size);
    return FAILED(result) ? result : CreateHBitmapFromBitmap(*bitmap, section);
}

HRESULT CImageLib::LoadPicture(std::u16string_view path, CImageLibPicture& picture)
{
    ComPtr<IImage> image;
    if (const HRESULT result = CreateImageFromFile(path, image); FAILED(result))
        return result;
    ImageInfo info;
    if (const HRESULT result = image->GetImageInfo(info); FAILED(result))
        return result;

    picture.m_ptImage.Reset();
    picture.m_ptBitmap.Reset();
    const SIZE fit = FitToScreen({info.Width, info.Height});
    m_nFitWidth = fit.cx;
    m_nFitHeight = fit.cy;

    Bitmap bitmap;
    if (const HRESULT result = CreateBitmapFromImage(*image, bitmap, PixelFormat16bppRGB565, fit); FAILED(result))
        return result;
    UniqueBitmap section;
    if (const HRESULT result = CreateHBitmapFromBitmap(*bitmap, section); FAILED(result))
        return result;
    picture.SetHBitmap(std::move(section));
    picture.m_ptImage = bitmap.As<IImage>();
    picture.m_ptBitmap = std::move(bitmap);
    return S_OK;
}

SIZE CImageLib::FitToScreen(SIZE size)
{
    const SIZE screen = GetScreenSize();
    if (size.cx <= screen.cx || size.cy <= screen.cy)
        return size;
    const auto width = static_cast<float>(size.cx);
    const auto height = static_cast<float>(size.cy);
    const float scale = std::min(static_cast<float>(screen.cy) / height, static_cast<float>(screen.cx) / width);
    return AtLeastOnePixel({static_cast<LONG>(width * scale), static_cast<LONG>(height * scale)});
}

CLSID CImageLib::GetEncoderClsid(std::u16string_view mimeType)
{
    CreateFactory();
    const auto codec = std::ranges::find(m_pEncoders, mimeType, &ImageCodecInfo::MimeType);
    return codec == m_pEncoders.end() ? CLSID{} : codec->Clsid;
}

HRESULT CImageLib::SaveImageToFile(IImage& image, std::u16string_view path, std::u16string_view mimeType)
{
    CreateFactory();
    const auto codec = std::find_if(m_pEncoders.rbegin(), m_pEncoders.rend(),
                                    [&](const ImageCodecInfo& info) { return EqualsNoCase(info.MimeType, mimeType); });
    if (codec == m_pEncoders.rend())
        return E_ABORT;

    ComPtr<IImageEncoder> encoder;
    if (const HRESULT result = m_ptFactory->CreateImageEncoderToFile(codec->Clsid, path, encoder); FAILED(result))
        return result;
    if (EqualsNoCase(mimeType, kJpegMimeType))
        encoder->SetEncoderParameters({EncoderQuality, kJpegQuality});
    return EncodeImage(*encoder, image);
}

HRESULT CImageLib::SaveImageInFormat(IImage& image, std::u16string_view path, const GUID& format)
{
    return CreateFactory() ? EncodeImageToFile(*m_ptFactory, image, format, path) : E_ABORT;
}
