// The operations of CDecodedImage that play an animated GIF.
#include "media/imaging/DecodedImage.h"

#include "platform/Debug.h"
#include "platform/Files.h"

#include <cstring>

namespace {

constexpr UINT kMillisecondsPerDelayUnit = 10;
constexpr DWORD kDefaultDelay = 10; // for a frame that names none

HRESULT ReportLastError(std::u16string_view format)
{
    const DWORD error = GetLastError();
    NKDbgPrintfW(format, error);
    return HResultFromError(error);
}

HRESULT CreateStreamOnFile(std::u16string_view path, ComPtr<IStream>& stream)
{
    constexpr std::uint64_t kLargestFile = 512 << 20;
    const UniqueHandle file(CreateFileW(path));
    if (!file)
        return ReportLastError(u"CreateFile failed with GLE = %d");
    const std::optional<std::uint64_t> size = GetFileSize(file.get());
    if (!size)
        return ReportLastError(u"GetFileSize failed with GLE = %d");
    if (*size > kLargestFile) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return ReportLastError(u"GlobalAlloc failed with GLE = %d");
    }

    std::vector<BYTE> block(*size);
    const std::optional<std::size_t> length = ReadFile(file.get(), block);
    if (!length)
        return ReportLastError(u"ReadFile failed with GLE = %d");
    block.resize(*length);
    return CreateStreamOnHGlobal(std::move(block), stream);
}

std::vector<DWORD> ReadFrameDelays(IImageDecoder& decoder)
{
    for (const PropertyItem& item : decoder.GetAllPropertyItems()) {
        if (item.id == PropertyTagFrameDelay && item.value.size() >= sizeof(DWORD)) {
            std::vector<DWORD> delays(item.value.size() / sizeof(DWORD));
            std::memcpy(delays.data(), item.value.data(), delays.size() * sizeof(DWORD));
            return delays;
        }
    }
    return {};
}

bool DecodeActiveFrame(IImageDecoder& decoder, IImageSink& sink)
{
    HRESULT result = decoder.BeginDecode(sink);
    if (FAILED(result)) {
        NKDbgPrintfW(u"BeginDecode into Bitmap Image failed, hr = 0x%08d", result);
        return false;
    }
    while ((result = decoder.Decode()) == E_PENDING)
        Sleep(0);
    result = decoder.EndDecode(result);
    if (FAILED(result))
        NKDbgPrintfW(u"Decoding failed, hr = 0x%08x", result);
    return SUCCEEDED(result);
}

} // namespace

void CDecodedImage::LoadGifFrameDelays()
{
    ComPtr<IStream> stream;
    if (const HRESULT opened = CreateStreamOnFile(m_szPath, stream); FAILED(opened))
        NKDbgPrintfW(u"CreateStreamOnFile failed, hr: 0x%08x\n", opened);
    else if (const HRESULT made = g_ptSharedImgFactory->CreateImageDecoder(*stream, m_ptGifDecoder); FAILED(made))
        NKDbgPrintfW(u"CreateImageDecoder failed, hr: 0x%08x\n", made);
    else
        m_pFrameDelays = ReadFrameDelays(*m_ptGifDecoder);
}

UINT CDecodedImage::GetFirstFrameDelay()
{
    return GoToFrame(0);
}

UINT CDecodedImage::GetNextFrameDelay()
{
    return GoToFrame(m_nCurrentFrame + 1 < m_pFrameDelays.size() ? m_nCurrentFrame + 1 : 0);
}

UINT CDecodedImage::GoToFrame(UINT frame)
{
    if (std::exchange(m_nCurrentFrame, frame) != frame)
        m_ptGifFrame.Reset();
    const DWORD delay = IsAnimatedGif() ? m_pFrameDelays[frame] : 0;
    return (delay != 0 ? delay : kDefaultDelay) * kMillisecondsPerDelayUnit;
}

// A swipe paints far more often than the frames change, so each is decoded once.
HRESULT CDecodedImage::DrawGifFrame(HDC dc, const RECT& target)
{
    if (!m_ptGifFrame)
        m_ptGifFrame = DecodeGifFrame();
    return m_ptGifFrame ? m_ptGifFrame->Draw(dc, target) : E_FAIL;
}

ComPtr<IImage> CDecodedImage::DecodeGifFrame()
{
    if (const std::vector<GUID> dimensions = m_ptGifDecoder->GetFrameDimensionsList(); !dimensions.empty())
        m_ptGifDecoder->SelectActiveFrame(dimensions.front(), m_nCurrentFrame);

    // Composed frames can have more colours than a palette holds.
    ComPtr<IBitmapImage> frame;
    const HRESULT result = g_ptSharedImgFactory->CreateNewBitmap(GetImageSize(), PixelFormat32bppARGB, frame);
    if (FAILED(result)) {
        NKDbgPrintfW(u"CreateNewBitmap failed, hr = 0x%08x", result);
        return nullptr;
    }
    return DecodeActiveFrame(*m_ptGifDecoder, *frame.As<IImageSink>()) ? frame.As<IImage>() : nullptr;
}
