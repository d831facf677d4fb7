/*
 * Turns one compressed sample at a time into a picture in the caller's planes. OpenDecoder looks
 * the codec up and has PictureDecoder open it, from a StreamFacts header or, for Motion JPEG, from
 * a first sample; either way settles the picture size. Decode then runs a sample through the codec
 * into m_picture, and when a picture came out Deliver scales and converts it by way of a padded
 * frame. The codec context and m_picture are reused from call to call, so a decoded picture lasts
 * only until the next sample.
 */
#include "platform/video/module/Codecs.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int kLargestSide = 16384;
constexpr std::int64_t kMostPixels = std::int64_t{8192} * 4352; // what the highest level of H.264 allows

// Zero sides pass. The product matters as well as the sides: 16384 x 2176 is just within
// kMostPixels, 16384 x 2177 is not.
bool IsSensible(SIZE size)
{
    return size.cx >= 0 && size.cy >= 0 && size.cx <= kLargestSide && size.cy <= kLargestSide &&
           std::int64_t{size.cx} * size.cy <= kMostPixels;
}

// A video that does not say which colours it has is taken as players take it: by its size.
int ColorSpaceOf(const AVFrame& picture)
{
    // Measured on the longer side, so that an upright video counts like a wide one: 720 x 1280
    // gets BT.709, 640 x 480 gets BT.601.
    constexpr int kHighDefinitionSide = 1280;
    if (picture.colorspace != AVCOL_SPC_UNSPECIFIED)
        return picture.colorspace;
    return std::max(picture.width, picture.height) >= kHighDefinitionSide ? SWS_CS_ITU709 : SWS_CS_ITU601;
}

AvScaler CreateScaler(const AVFrame& from, const AVFrame& to)
{
    constexpr int kUnchanged = 1 << 16; // contrast and saturation
    // A picture that does not state its range counts as limited range. The output is full range in
    // every case.
    const bool fullRange = from.color_range == AVCOL_RANGE_JPEG;
    const std::pair<const char*, int> options[] = {
        {"srcw", from.width},      {"srch", from.height}, {"src_format", from.format},
        {"src_range", fullRange},  {"dstw", to.width},    {"dsth", to.height},
        {"dst_format", to.format}, {"dst_range", 1},      {"sws_flags", SWS_BILINEAR}};

    // The options describe both pictures and must be set before sws_init_context, which builds the
    // scaler from them.
    AvScaler scaler(sws_alloc_context());
    for (const auto& [name, value] : options)
        av_opt_set_int(scaler.get(), name, value, 0);
    if (!scaler || sws_init_context(scaler.get(), nullptr, nullptr) < 0)
        return nullptr;
    // The output is BT.709 whatever the source uses. Brightness stays at 0; contrast and
    // saturation are 16.16 fixed-point numbers, so 1 << 16 is a factor of one.
    sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(ColorSpaceOf(from)), fullRange,
                             sws_getCoefficients(SWS_CS_ITU709), 1, 0, kUnchanged, kUnchanged);
    return scaler;
}

// The scaler writes past the ends of rows, so it gets a padded frame of its own.
bool Deliver(const AVFrame& picture, const VideoPlanes& frame)
{
    const AvFrame padded(av_frame_alloc());
    if (!padded)
        return false;
    padded->width = frame.size.cx;
    padded->height = frame.size.cy;
    padded->format = AV_PIX_FMT_YUV420P;
    const AvScaler scaler = CreateScaler(picture, *padded);
    // av_frame_get_buffer sizes its rows by the width, height and format set above, so those come
    // first. sws_scale returns the number of rows written, and none counts as a failure.
    if (!scaler || av_frame_get_buffer(padded.get(), 0) < 0 ||
        sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, padded->data, padded->linesize) <= 0)
        return false;

    for (std::size_t i = 0; i < frame.planes.size(); ++i) {
        // Plane 0 is brightness at full size, the other two are colour at half size each way: 176
        // x 144 gives one plane of 176 x 144 and two of 88 x 72. The caller's rows have no
        // padding, so the width is also their stride.
        const int divisor = i == 0 ? 1 : 2;
        const int width = frame.size.cx / divisor;
        av_image_copy_plane(frame.planes[i], width, padded->data[i], padded->linesize[i], width,
                            frame.size.cy / divisor);
    }
    return true;
}

class PictureDecoder : public Decoder {
public:
    bool Open(AVCodecID id, std::span<const BYTE> header)
    {
        m_codec.reset(avcodec_alloc_context3(avcodec_find_decoder(id)));
        if (!m_codec || !m_picture)
            return false;
        // A stream can announce a size other than the container's, and FFmpeg holds that one
        // against this limit. IsSensible sees only the size found at opening.
        m_codec->max_pixels = kMostPixels;
        return (id == AV_CODEC_ID_MJPEG ? OpenBySample(header) : OpenByHeader(header)) && IsSensible(m_size);
    }

    SIZE PictureSize() const override { return m_size; }

    // Three outcomes: null when decoding or scaling failed, DECODE_NEEDS_MORE with the planes
    // untouched, and DECODE_PICTURE_READY once they are filled.
    std::optional<DecodeStatus> Decode(std::span<const BYTE> sample, const VideoPlanes& frame) override
    {
        const auto status = DecodePicture(sample);
        if (status == DECODE_PICTURE_READY && !Deliver(*m_picture, frame))
            return std::nullopt;
        return status;
    }

private:
    // What comes as the header is a whole Motion JPEG sample. It is decoded once just to learn the
    // size, and a sample without a picture fails the opening.
    bool OpenBySample(std::span<const BYTE> sample)
    {
        if (avcodec_open2(m_codec.get(), nullptr, nullptr) < 0 || DecodePicture(sample) != DECODE_PICTURE_READY)
            return false;
        m_size = {m_picture->width, m_picture->height};
        return true;
    }

    bool OpenByHeader(std::span<const BYTE> header)
    {
        StreamFacts facts;
        if (header.size() < sizeof facts)
            return false;
        // Copied out because the bytes need not be aligned for the struct. The layout must stay
        // the one that FileDemuxer::CodecHeader writes.
        std::memcpy(&facts, header.data(), sizeof facts);
        m_size = facts.size;
        m_codec->width = m_size.cx;
        m_codec->height = m_size.cy;
        m_codec->codec_tag = facts.codecTag;
        m_codec->color_range = facts.range;
        m_codec->colorspace = facts.colorSpace;

        const auto setUp = header.subspan(sizeof facts);
        // FFmpeg may read a little past the set-up data, hence the zeroed padding, which
        // extradata_size leaves out. The codec context frees the block, so it must come from
        // FFmpeg's allocator.
        m_codec->extradata = static_cast<BYTE*>(av_mallocz(setUp.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!m_codec->extradata)
            return false;
        std::ranges::copy(setUp, m_codec->extradata);
        m_codec->extradata_size = static_cast<int>(setUp.size());
        return avcodec_open2(m_codec.get(), nullptr, nullptr) >= 0;
    }

    // Ending the stream after each sample makes the codec give up a picture that it would hold back for reordering.
    std::optional<DecodeStatus> DecodePicture(std::span<const BYTE> sample)
    {
        const AvPacket packet(av_packet_alloc());
        if (!packet || av_new_packet(packet.get(), static_cast<int>(sample.size())) < 0)
            return std::nullopt;
        std::ranges::copy(sample, packet->data);

        int result = avcodec_send_packet(m_codec.get(), packet.get());
        if (result >= 0) {
            avcodec_send_packet(m_codec.get(), nullptr);
            result = avcodec_receive_frame(m_codec.get(), m_picture.get());
        }
        // A codec whose stream was ended takes no further input until it is flushed, so this comes
        // before any return that follows the sending.
        avcodec_flush_buffers(m_codec.get());
        // AVERROR_EOF means that the sample was used up without yielding a picture, which is no
        // failure.
        if (result < 0 && result != AVERROR_EOF)
            return std::nullopt;
        return result >= 0 ? DECODE_PICTURE_READY : DECODE_NEEDS_MORE;
    }

    AvCodec m_codec;
    AvFrame m_picture{av_frame_alloc()};
    SIZE m_size;
};

} // namespace

std::unique_ptr<Decoder> OpenDecoder(VideoCodec codec, std::span<const BYTE> header)
{
    const auto* known = std::ranges::find(kCodecs, codec, &std::pair<VideoCodec, AVCodecID>::first);
    auto decoder = std::make_unique<PictureDecoder>();
    return known != std::end(kCodecs) && decoder->Open(known->second, header) ? std::move(decoder) : nullptr;
}

} // namespace platform
