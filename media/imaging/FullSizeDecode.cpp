// The operations of CDecodedImage that decode a zoomed picture at its own resolution, on a thread of their own.
#include "media/imaging/DecodedImage.h"

#include "platform/Debug.h"
#include "platform/Windows.h"

namespace {

// When memory is short, the sides shrink by tenths.
constexpr int kWholeTenths = 10;
constexpr int kFewestTenths = 2;

SIZE TenthsOf(SIZE size, std::int64_t tenths)
{
    return AtLeastOnePixel(
        {static_cast<LONG>(size.cx * tenths / kWholeTenths), static_cast<LONG>(size.cy * tenths / kWholeTenths)});
}

ComPtr<IBitmapImage> DecodeAsLargeAsPossible(IImage& image, SIZE fullSize, PixelFormatID format)
{
    ComPtr<IBitmapImage> bitmap;
    HRESULT result = E_OUTOFMEMORY;
    for (int tenths = kWholeTenths; tenths >= kFewestTenths && result == E_OUTOFMEMORY; --tenths) {
        const SIZE size = TenthsOf(fullSize, tenths);
        NKDbgPrintfW(u"[TRACE] DecodeOrgSizeImageProc %d,%d\n", size.cx, size.cy);
        result = g_ptSharedImgFactory->CreateBitmapFromImage(image, size, format, InterpolationHintDefault, bitmap);
    }
    return bitmap;
}

} // namespace

void CDecodedImage::StartFullSizeDecode(HWND notify)
{
    if (!m_bLoaded || !m_ptImage || IsAnimatedGif() || !notify || m_bDecoding)
        return;
    if (!IsBmpOrJpeg())
        return m_ptImage->SharpenAhead([notify] { PostMessage(notify, WM_EV_INVALIDATE); });
    WaitForFullSizeDecode(); // an earlier thread may be about to end
    m_hNotifyWnd = notify;

    // Set here and not by the thread, so that no paint or key slips in before the thread runs.
    m_bDecoding = !m_bFullSizeDecoded;
    m_hDecodeThread.reset(CreateThread(DecodeOrgSizeImageProc, this));
    if (m_hDecodeThread)
        SetThreadPriority(m_hDecodeThread.get(), THREAD_PRIORITY_BELOW_NORMAL);
    else
        m_bDecoding = false;
}

DWORD CDecodedImage::DecodeOrgSizeImageProc(void* parameter)
{
    auto& picture = *static_cast<CDecodedImage*>(parameter);
    const DWORD start = GetTickCount();
    picture.DecodeFullSize();
    const DWORD end = GetTickCount();
    NKDbgPrintfW(u"\nBig(%d,%d,%d)\n", start, end, end - start);
    PostMessage(picture.m_hNotifyWnd, WM_EV_INVALIDATE);
    return 0;
}

void CDecodedImage::DecodeFullSize()
{
    const std::scoped_lock lock(m_csFullSize);
    if (m_ptFullBitmap)
        return;
    NKDbgPrintfW(u"DECODE\n");
    m_ptFullBitmap = DecodeAsLargeAsPossible(*m_ptImage, GetImageSize(), GetBitmapFormat());
    if (m_ptFullBitmap)
        m_bFullSizeDecoded = true;
    else
        NKDbgPrintfW(u"decode fail\n");
    m_bDecoding = false;
}

// The lock alone would not do: the thread may not have taken it yet.
void CDecodedImage::WaitForFullSizeDecode()
{
    if (const UniqueHandle thread = std::move(m_hDecodeThread))
        WaitForSingleObject(thread.get(), INFINITE);
}

void CDecodedImage::FreeFullSizeBitmap()
{
    WaitForFullSizeDecode();
    const std::scoped_lock lock(m_csFullSize);
    m_bFullSizeDecoded = false;
    m_ptFullBitmap.Reset();
}
