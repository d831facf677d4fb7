/*
 * Reads an AVI or MP4 file and hands out what a decoder needs: the properties, a codec header and
 * the samples. FileDemuxer chooses its video stream at opening, and the other methods work from
 * that stream's parameters. NextSample moves the one MediaFile forward, so each sample comes once,
 * in the order of the file.
 */
#include "platform/video/module/Codecs.h"
#include "platform/video/module/MediaFile.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

VideoCodec CodecOf(AVCodecID id)
{
    const auto* known = std::ranges::find(kCodecs, id, &std::pair<VideoCodec, AVCodecID>::second);
    return known != std::end(kCodecs) ? known->first : VIDEO_CODEC_UNKNOWN;
}

// A side that does not fit becomes 0 instead of wrapping: 70000 would otherwise turn into 4464.
WORD Side(int pixels)
{
    return std::in_range<WORD>(pixels) ? pixels : 0;
}

// An unknown duration is a negative one.
DWORD Milliseconds(const AVStream& stream)
{
    // A duration of 90000 in units of 1/30000 second becomes 3000. Longer ones stop at INT32_MAX,
    // which is nearly 25 days.
    constexpr AVRational kMillisecond{1, 1000};
    return std::clamp<std::int64_t>(
        av_rescale_q(std::max<std::int64_t>(stream.duration, 0), stream.time_base, kMillisecond), 0, INT32_MAX);
}

class FileDemuxer : public Demuxer {
public:
    FileDemuxer(int descriptor, Container container)
        : m_file(descriptor, container == Container::Avi ? "avi" : "mp4"),
          m_video(m_file.IsOpen() ? m_file.FindStream(AVMEDIA_TYPE_VIDEO) : nullptr)
    {
        // The size has to be found here, before Properties or CodecHeader copies it.
        if (m_video && m_video->codecpar->width == 0)
            m_file.FindPictureSizes();
    }

    // Streams may be called only on an open file, so the order of the tests matters. A file with
    // sound alone counts as open.
    bool IsOpen() const { return m_file.IsOpen() && !m_file.Streams().empty(); }

    VideoProperties Properties() const override
    {
        VideoProperties properties;
        if (m_video) {
            const AVCodecParameters& codec = *m_video->codecpar;
            properties = {CodecOf(codec.codec_id), Side(codec.width), Side(codec.height), Milliseconds(*m_video)};
        }
        // The longer of picture and sound sets the duration.
        if (const AVStream* sound = m_file.FindStream(AVMEDIA_TYPE_AUDIO))
            properties.duration = std::max(properties.duration, Milliseconds(*sound));
        return properties;
    }

    std::vector<BYTE> CodecHeader() const override
    {
        if (!m_video)
            return {};
        const AVCodecParameters& codec = *m_video->codecpar;
        // These bytes are what OpenByHeader copies back into a StreamFacts; the codec's set-up
        // data goes right behind them.
        const auto facts = std::bit_cast<std::array<BYTE, sizeof(StreamFacts)>>(
            StreamFacts{{codec.width, codec.height}, codec.codec_tag, codec.color_range, codec.color_space});
        std::vector<BYTE> header(facts.size() + codec.extradata_size);
        std::copy_n(codec.extradata, codec.extradata_size, std::ranges::copy(facts, header.begin()).out);
        return header;
    }

    std::optional<std::vector<BYTE>> NextSample() override
    {
        const AvPacket packet = m_video ? m_file.ReadPacket(*m_video) : nullptr;
        if (!packet)
            return std::nullopt;
        return std::vector<BYTE>(packet->data, packet->data + packet->size);
    }

private:
    // Must stay ahead of m_video, whose initializer searches it.
    MediaFile m_file;
    const AVStream* m_video;
};

} // namespace

std::unique_ptr<Demuxer> OpenDemuxer(int descriptor, Container container)
{
    auto demuxer = std::make_unique<FileDemuxer>(descriptor, container);
    return demuxer->IsOpen() ? std::move(demuxer) : nullptr;
}

} // namespace platform
