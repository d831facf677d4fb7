#include "media/imaging/ImageCtrl.h"

#include "media/common/CommonUtils.h"
#include "media/imaging/PixelWalk.h"
#include "platform/Debug.h"

#include <algorithm>

namespace {

std::unique_ptr<CImageCtrl> g_ptImageCtrl;

void ReportThumbnailFailure(HRESULT result)
{
    switch (result) {
    case E_OUTOFMEMORY: NKDbgPrintfW(u"GetThumbnail's result is E_OUTOFMEMORY\n"); break;
    case E_INVALIDARG: NKDbgPrintfW(u"GetThumbnail's result is E_INVALIDARG\n"); break;
    case IMGERR_OBJECTBUSY: NKDbgPrintfW(u"GetThumbnail's result is IMGERR_OBJECTBUSY\n"); break;
    case IMGERR_CODECNOTFOUND: NKDbgPrintfW(u"GetThumbnail's result is IMGERR_CODECNOTFOUND\n"); break;
    default: break;
    }
}

// length * numerator / denominator, truncated, but at least 1.
LONG ScaleSide(LONG length, LONG numerator, LONG denominator)
{
    return static_cast<LONG>(std::max<std::int64_t>(std::int64_t{length} * numerator / denominator, 1));
}

RECT ShrinkIntoBox(SIZE box, SIZE image)
{
    constexpr std::int64_t kPercent = 100;
    constexpr int kSmallestGap = 2;
    if (image.cx * kPercent / box.cx < image.cy * kPercent / box.cy)
        return CentredRect(box, {ScaleSide(box.cy, image.cx, image.cy), box.cy});
    RECT rect = CentredRect(box, {box.cx, ScaleSide(box.cx, image.cy, image.cx)});
    if (box.cy - rect.bottom < kSmallestGap)
        rect.bottom = box.cy;
    return rect;
}

bool LiesInside(const RECT& rect, SIZE size)
{
    return !rect.IsEmpty() && rect.left >= 0 && rect.top >= 0 && rect.right <= size.cx && rect.bottom <= size.cy;
}

} // namespace

CImageCtrl* CImageCtrl::getInstance()
{
    if (!g_ptImageCtrl) {
        g_ptImageCtrl.reset(new CImageCtrl);
        g_ptImageCtrl->CreateFactory();
    }
    return g_ptImageCtrl.get();
}

void CImageCtrl::releaseInstance()
{
    g_ptImageCtrl.reset();
}

CImageCtrl::~CImageCtrl()
{
    ReleaseFactory();
}

bool CImageCtrl::CreateFactory()
{
    CoInitializeEx(COINIT_MULTITHREADED);
    if (m_ptImgFactory) {
        NKDbgPrintfW(u"@m_ptImgFactory still is valid.\t\r\n");
        return true;
    }
    const HRESULT result = CoCreateInstance(CLSID_ImagingFactory, m_ptImgFactory);
    if (FAILED(result))
        NKDbgPrintfW(u"@FAILED![0x%08X]\r\n", result);
    return SUCCEEDED(result);
}

void CImageCtrl::ReleaseFactory()
{
    m_ptImgFactory.Reset();
    CoUninitialize();
}

ComPtr<IImage> CImageCtrl::OpenImage(std::u16string_view path) const
{
    ComPtr<IImage> image;
    if (m_ptImgFactory)
        m_ptImgFactory->CreateImageFromFile(path, image);
    return image;
}

std::optional<SIZE> CImageCtrl::GetImageSize(std::u16string_view path) const
{
    const ComPtr<IImage> image = OpenImage(path);
    ImageInfo info;
    if (!image || FAILED(image->GetImageInfo(info)))
        return std::nullopt;
    return SIZE{info.Width, info.Height};
}

bool CImageCtrl::IsDecodable(std::u16string_view path) const
{
    return static_cast<bool>(OpenImage(path));
}

RECT CImageCtrl::CalcFitRect(SIZE box, SIZE image)
{
    if (RECT::Of(box).IsEmpty() || RECT::Of(image).IsEmpty())
        return {};
    RECT rect = image.cx < box.cx && image.cy < box.cy ? CentredRect(box, image) : ShrinkIntoBox(box, image);
    rect.right += rect.Width() % 2;
    rect.bottom += rect.Height() % 2;
    return rect;
}

Thumbnail CImageCtrl::CreateThumbnail(std::u16string_view path, SIZE box) const
{
    const ComPtr<IImage> image = OpenImage(path);
    ImageInfo info;
    if (!image || FAILED(image->GetImageInfo(info)))
        return {};
    if (info.Width == 0 || info.Height == 0) {
        ERRORMSG(Format(u"Invalid image size.(width:%d, height:%d)\n", info.Width, info.Height));
        return {};
    }

    const RECT rect = CalcFitRect(box, {info.Width, info.Height});
    ComPtr<IImage> thumbnail;
    if (const HRESULT result = image->GetThumbnail(rect.Size(), thumbnail); result != S_OK) {
        ReportThumbnailFailure(result);
        return {};
    }
    return {RenderImageToDIB(*thumbnail), rect};
}

UniqueBitmap CImageCtrl::RenderImageToDIB(IImage& image)
{
    ImageInfo info;
    if (FAILED(image.GetImageInfo(info)))
        return nullptr;
    const auto depth = static_cast<WORD>(GetDeviceCaps(nullptr, BITSPIXEL));
    UniqueBitmap section(CreateDIBSection({info.Width, info.Height, depth}));
    if (!section)
        return nullptr;

    const MemoryDC memory(section.get());
    const RECT bounds = RECT::Of({info.Width, info.Height});
    FillSolidRect(memory.Dc(), bounds, GetSysColor(COLOR_WINDOW));
    if (FAILED(image.Draw(memory.Dc(), bounds)))
        return nullptr;
    return section;
}

HGDIOBJ CImageCtrl::CreateWindowBmp(UniqueDC& memoryDc, UniqueBitmap& bitmap, SIZE size, HWND window)
{
    NKDbgPrintfW(u"+@CreateWindowBmp()\r\n");
    HGDIOBJ replaced = nullptr;
    if (const WindowDC screen(window); screen.Dc()) {
        if (!memoryDc)
            memoryDc.reset(CreateCompatibleDC(screen.Dc()));
        bitmap.reset(CreateCompatibleBitmap(screen.Dc(), size));
        replaced = SelectObject(memoryDc.get(), bitmap.get());
    } else {
        NKDbgPrintfW(u"@GetDC() failed.\r\n");
    }
    NKDbgPrintfW(u"-@CreateWindowBmp()\r\n");
    return replaced;
}

ComPtr<IBitmapImage> CImageCtrl::CutRectangle(ComPtr<IBitmapImage> bitmap, const RECT& rect) const
{
    ComPtr<IBitmapImage> part;
    if (const auto operations = bitmap.As<IBasicBitmapOps>(); operations && SUCCEEDED(operations->Clone(rect, part)))
        return part;
    return CropBitmap(std::move(bitmap), rect);
}

ComPtr<IBitmapImage> CImageCtrl::CropBitmap(ComPtr<IBitmapImage> source, const RECT& rect) const
{
    if (!m_ptImgFactory || !source || !LiesInside(rect, source->GetSize()))
        return nullptr;
    return CopyThroughScratch(*m_ptImgFactory, std::move(source), PixelWalk::Cut(rect));
}
