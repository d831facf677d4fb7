// The video operations of CImageCtrl.
#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/frames/FrameBuffer.h"
#include "media/imaging/ImageCtrl.h"
#include "platform/Debug.h"
#include "platform/Video.h"

#include <algorithm>

namespace {

// The decoder's pixel format goes to AllocFrameBuffer unconverted, so both numberings must agree
// on it.
static_assert(VIDEO_PIXELS_YUV420 == FRAME_FORMAT_YUV420);

constexpr int kMostSamples = 10;

struct SourceClass {
    std::u16string_view extension;
    CLSID clsid;
    std::u16string_view failure;
};

constexpr std::u16string_view kNoMp4Source = u"CLSID_MP4SourceFilter CreateInstance Failed: 0x%x\n";
// Looked up without regard to letter case. An extension that is not here makes Open fail before
// the file is touched.
constexpr SourceClass kSourceClasses[] = {
    {u".avi", CLSID_AVISrc_Component, u"CLSID_AVISrc_Component CreateInstance Failed: 0x%x\n"},
    {u".3gp", CLSID_MP4SourceFilter, kNoMp4Source},
    {u".3g2", CLSID_MP4SourceFilter, kNoMp4Source},
    {u".3gpp", CLSID_MP4SourceFilter, kNoMp4Source},
    {u".mp4", CLSID_MP4SourceFilter, kNoMp4Source},
};

struct DecoderClass {
    VideoCodec codec;
    CLSID clsid;
    std::u16string_view failure;
};

constexpr std::u16string_view kNoMpegDecoder = u"CoCreateInstance of MP4H263 Decoder Failed: 0x%x\n";
constexpr DecoderClass kDecoderClasses[] = {
    {VIDEO_CODEC_MPEG4, CLSID_MP4H263Decoder, kNoMpegDecoder},
    {VIDEO_CODEC_H263, CLSID_MP4H263Decoder, kNoMpegDecoder},
    {VIDEO_CODEC_MJPEG, CLSID_MJPG_Decoder_DMO, u"CoCreateInstance of MJPG_Decoder_DMO failed: 0x%x\n"},
    {VIDEO_CODEC_H264, CLSID_H264Decoder, kNoMpegDecoder},
};

// Reports a failure with a format that takes the result.
bool Check(HRESULT result, std::u16string_view failure)
{
    if (FAILED(result))
        NKDbgPrintfW(failure, result);
    return SUCCEEDED(result);
}

// A video file on its way through the components. Each step needs the one before it.
class VideoReader {
public:
    explicit VideoReader(std::u16string_view path) : m_path(path) {}
    ~VideoReader();

    bool Open();
    bool CreateDecoder();
    bool DecodeFirstPicture(YUVFrame& frame);

    // The size is the container's until there is a decoder.
    VideoInfo Info() const
    {
        return {{m_properties.width, m_properties.height}, static_cast<int>(m_properties.duration)};
    }

private:
    bool CreateSource();

    // Only a view, so the caller's string must outlive the reader.
    std::u16string_view m_path;
    ComPtr<IVideoSource> m_source;
    ComPtr<IVideoDecoder> m_decoder;
    // What CreateDecoder hands to the decoder: the bytes that OpenFile filled in or, for MJPEG,
    // the first sample.
    std::vector<BYTE> m_header;
    VideoProperties m_properties;
    int m_ePixelFormat = 0;
};

// An earlier step may have failed, so either component can be null. The decoder may also exist
// without having been set up, since m_decoder is filled before its CreateDecoder call.
VideoReader::~VideoReader()
{
    if (m_source)
        m_source->CloseFile();
    if (m_decoder)
        m_decoder->DestroyDecoder();
}

bool VideoReader::CreateSource()
{
    const auto* source = std::ranges::find_if(kSourceClasses, [this](const SourceClass& known) {
        return EqualsNoCase(known.extension, DottedExtensionOf(m_path));
    });
    return source != std::end(kSourceClasses) && Check(CoCreateInstance(source->clsid, m_source), source->failure);
}

bool VideoReader::Open()
{
    if (!CreateSource())
        return false;
    if (!FileExists(m_path)) {
        NKDbgPrintfW(u"Warning: File %s cannot be accessed.\n", m_path);
        return false;
    }
    return Check(m_source->OpenFile(m_path, m_header), u"IVideoSource->OpenFile failed: 0x%x\n") &&
           Check(m_source->GetProperties(m_properties), u"IVideoSource->GetProperties failed: 0x%x\n");
}

bool VideoReader::CreateDecoder()
{
    const auto* decoder = std::ranges::find(kDecoderClasses, m_properties.codec, &DecoderClass::codec);
    if (decoder == std::end(kDecoderClasses)) {
        NKDbgPrintfW(u"\nUnknown codec in file %s\n", m_path);
        return false;
    }
    if (!Check(CoCreateInstance(decoder->clsid, m_decoder), decoder->failure))
        return false;
    // For MJPEG the first sample takes the place of the container's header. DecodeFirstPicture
    // still begins at sample 1, so the decoder gets that one again as a picture.
    if (m_properties.codec == VIDEO_CODEC_MJPEG && FAILED(m_source->GetSample(1, m_header)))
        return false;

    DecoderOutput output;
    const HRESULT result = m_decoder->CreateDecoder(m_properties.codec, m_header, output);
    // A size of zero is a failure even when the call succeeded, because the frame buffer is
    // allocated from this size.
    if (FAILED(result) || output.width == 0 || output.height == 0) {
        NKDbgPrintfW(u"IVideoDecoder->CreateDecoder failed: 0x%x\n", result);
        if (SUCCEEDED(result))
            NKDbgPrintfW(u"Zero Width and Height:\n");
        return false;
    }
    // From here on the decoder's values replace the container's: the frame is allocated by them,
    // and Info reports the new size.
    m_properties.width = output.width;
    m_properties.height = output.height;
    m_ePixelFormat = output.ePixelFormat;
    return true;
}

bool VideoReader::DecodeFirstPicture(YUVFrame& frame)
{
    if (AllocFrameBuffer(frame, m_properties.width, m_properties.height, m_ePixelFormat) != FRAME_OK)
        return false;
    NKDbgPrintfW(u"%s : ePixelFormat %d\r\n", m_path, m_ePixelFormat);

    const VideoPlanes planes{{frame.y, frame.u, frame.v}, {frame.width, frame.height}};
    DecodeStatus status = DECODE_NEEDS_MORE;
    std::vector<BYTE> sample;
    // One sample may not yield a picture, so samples are fed from number 1 until the status
    // reaches DECODE_PICTURE_READY: if the third is enough, the fourth is never read. A failed
    // read or decode gives up at once.
    for (int number = 1; number <= kMostSamples && status < DECODE_PICTURE_READY; ++number) {
        if (!Check(m_source->GetSample(number, sample), u"IVideoSource->GetSample failed: 0x%x\n") ||
            !Check(m_decoder->DecodeFrame(sample, planes, status), u"IVideoDecoder->DecodeFrame failed: 0x%x\n"))
            return false;
    }
    return true;
}

} // namespace

// Needs no decoder, so it also answers for a video whose codec is not in kDecoderClasses.
std::optional<VideoInfo> CImageCtrl::GetVideoInfo(std::u16string_view path) const
{
    VideoReader video(path);
    return video.Open() ? std::optional(video.Info()) : std::nullopt;
}

// Fills `info` in two stages, the duration once the file is open and the size once the decoder is
// ready, so either may be set although the thumbnail comes back empty.
Thumbnail CImageCtrl::CreateVideoThumbnail(std::u16string_view path, SIZE box, VideoInfo* info) const
{
    VideoReader video(path);
    if (!video.Open())
        return {};
    if (info)
        info->duration = video.Info().duration;
    if (!video.CreateDecoder())
        return {};
    if (info)
        info->size = video.Info().size;

    OwnedFrame decoded;
    OwnedFrame scaled;
    // Each side is capped by the video's own, so a small one is not enlarged: 176 by 144 in a box
    // of 240 by 240 asks for 176 by 144, and CalcFitRect then places the result in the box.
    if (!video.DecodeFirstPicture(decoded) ||
        !ScaleFrame(decoded, scaled, {std::min<LONG>(box.cx, decoded.width), std::min<LONG>(box.cy, decoded.height)}))
        return {};
    return {CreateDIBFromFrame(scaled), CalcFitRect(box, {scaled.width, scaled.height})};
}
