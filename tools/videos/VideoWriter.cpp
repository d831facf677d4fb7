/*
 * Encodes generated pictures, silence or both into one container through FFmpeg. Each track ties
 * an encoder to a stream of the shared output: its settings are filled in first, opening it fixes
 * them and adds the stream, and then frames go in and packets come out to the muxer. The tracks in
 * use must be open before the file's header is written, and each is drained before the trailer.
 * The first step that fails ends the work with false, and whatever has been written by then stays
 * on disk.
 */
#include "tools/videos/VideoWriter.h"

#include "platform/video/module/Ffmpeg.h"

#include <vector>

using namespace platform;

namespace {

constexpr int kSampleRate = 8000;
constexpr int kQuantiser = 3;

// The file is closed first because its handle lives in the context. It is still null when a step
// before avio_open failed, which avio_closep accepts.
void CloseOutput(AVFormatContext* output)
{
    avio_closep(&output->pb);
    avformat_free_context(output);
}
using Output = Owned<AVFormatContext*, CloseOutput>;

// One stream with its encoder.
class Track {
public:
    // A null or unknown encoder name still gives a context, but one without a codec, which cannot
    // be opened. No stream is added until Open, so a track that is never opened leaves nothing in
    // the file.
    Track(AVFormatContext& output, const char* encoder)
        : m_output(output), m_codec(avcodec_alloc_context3(avcodec_find_encoder_by_name(encoder)))
    {
    }

    AVCodecContext* operator->() const { return m_codec.get(); }

    bool Open()
    {
        // Some containers, mp4 among them, keep the codec's headers in one place instead of in the
        // frames. The encoder must know this before it is opened.
        if (m_output.oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The stream belongs to the output and is freed with it.
        m_stream = avformat_new_stream(&m_output, nullptr);
        m_stream->time_base = m_codec->time_base;
        return avcodec_open2(m_codec.get(), nullptr, nullptr) >= 0 &&
               avcodec_parameters_from_context(m_stream->codecpar, m_codec.get()) >= 0;
    }

    // Null ends the track.
    bool Write(const AVFrame* frame)
    {
        if (avcodec_send_frame(m_codec.get(), frame) < 0)
            return false;
        const AvPacket packet(av_packet_alloc());
        // A frame may yield no packet yet, or several. The loop ends when the encoder wants more
        // input or is drained, and neither is a failure.
        while (avcodec_receive_packet(m_codec.get(), packet.get()) >= 0) {
            if (m_codec->codec_type == AVMEDIA_TYPE_VIDEO)
                packet->duration = 1;
            // The muxer may have replaced the stream's time base when it wrote the header. From
            // 1/10 to 1/1000, for example, time 3 becomes 300 and a duration of 1 becomes 100, so
            // the duration must be set before this.
            av_packet_rescale_ts(packet.get(), m_codec->time_base, m_stream->time_base);
            packet->stream_index = m_stream->index;
            if (av_interleaved_write_frame(&m_output, packet.get()) < 0)
                return false;
        }
        return true;
    }

private:
    AVFormatContext& m_output;
    AvCodec m_codec;
    AVStream* m_stream = nullptr;
};

std::uint32_t ColourAt(const VideoRecipe& recipe, int x, int y, int frame)
{
    constexpr std::uint32_t kQuarters[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    // Integer division picks the half: in 176 by 144, the point (100, 20) gives row 40 / 144 = 0
    // and column 200 / 176 = 1, which is green.
    return recipe.colour ? recipe.colour(x, y, frame) : kQuarters[2 * y / recipe.height][2 * x / recipe.width];
}

bool OpenPictures(Track& track, const VideoRecipe& recipe)
{
    track->width = recipe.width;
    track->height = recipe.height;
    // One tick is one frame, so a frame's number serves as its time.
    track->time_base = {1, recipe.framesPerSecond};
    track->pix_fmt = track->codec_id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    // Asks for a constant quantiser instead of a bit rate. FFmpeg expects it in lambda units,
    // hence the factor.
    track->flags |= AV_CODEC_FLAG_QSCALE;
    track->global_quality = kQuantiser * FF_QP2LAMBDA;
    return track.Open();
}

bool WritePictures(Track& track, const VideoRecipe& recipe)
{
    // Both sizes are the same: the scaler only converts RGB to the encoder's YUV format.
    const AvScaler scaler(sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGB32, recipe.width, recipe.height,
                                         track->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // The spare elements at the end leave room for the scaler to read past the last pixel. The
    // vector must not be resized later, because the plane pointer is taken once.
    std::vector<std::uint32_t> pixels(std::size_t{1} * recipe.width * recipe.height + AV_INPUT_BUFFER_PADDING_SIZE);
    const std::uint8_t* const planes[AV_NUM_DATA_POINTERS] = {reinterpret_cast<const std::uint8_t*>(pixels.data())};
    const int pitches[AV_NUM_DATA_POINTERS] = {recipe.width * static_cast<int>(sizeof pixels[0])};

    for (int number = 0; number < recipe.frames; ++number) {
        for (int i = 0; i < recipe.width * recipe.height; ++i)
            pixels[i] = ColourAt(recipe, i % recipe.width, i / recipe.width, number);
        // A new frame each time, since the encoder may hold on to the one before.
        const AvFrame frame(av_frame_alloc());
        frame->width = recipe.width;
        frame->height = recipe.height;
        frame->format = track->pix_fmt;
        frame->quality = track->global_quality;
        frame->pts = number;
        if (av_frame_get_buffer(frame.get(), 0) < 0 ||
            sws_scale(scaler.get(), planes, pitches, 0, recipe.height, frame->data, frame->linesize) <= 0 ||
            !track.Write(frame.get()))
            return false;
    }
    return track.Write(nullptr);
}

bool OpenSound(Track& track)
{
    track->sample_rate = kSampleRate;
    // One tick is one sample, so times are counts of samples.
    track->time_base = {1, kSampleRate};
    track->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&track->ch_layout, 1);
    return track.Open();
}

bool WriteSilence(Track& track, const VideoRecipe& recipe)
{
    // As long as the pictures: 15 frames at 10 a second give 12,000 samples. With 1024 to a frame
    // that is 11 full frames and a last one of 736. The frame size is known only once the encoder
    // is open.
    const int samples = recipe.frames * kSampleRate / recipe.framesPerSecond;
    for (int written = 0; written < samples; written += track->frame_size) {
        const AvFrame frame(av_frame_alloc());
        frame->nb_samples = std::min(track->frame_size, samples - written);
        frame->format = track->sample_fmt;
        frame->ch_layout = track->ch_layout;
        frame->pts = written;
        if (av_frame_get_buffer(frame.get(), 0) < 0 ||
            av_samples_set_silence(frame->data, 0, frame->nb_samples, 1, track->sample_fmt) < 0 ||
            !track.Write(frame.get()))
            return false;
    }
    return track.Write(nullptr);
}

} // namespace

bool WriteVideo(const std::filesystem::path& file, const VideoRecipe& recipe)
{
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, recipe.container, nullptr) < 0)
        return false;
    const Output output(context);

    const bool hasPictures = recipe.encoder != nullptr;
    // Without pictures the sound track is made even if it was not asked for, so the file has at
    // least one stream.
    const bool hasSound = recipe.sound || !hasPictures;
    Track pictures(*output, recipe.encoder);
    Track sound(*output, "aac");
    // The "file:" prefix keeps FFmpeg from taking a colon in the path for the end of a protocol's
    // name.
    return (!hasPictures || OpenPictures(pictures, recipe)) && (!hasSound || OpenSound(sound)) &&
           avio_open(&output->pb, ("file:" + file.string()).c_str(), AVIO_FLAG_WRITE) >= 0 &&
           avformat_write_header(output.get(), nullptr) >= 0 && (!hasPictures || WritePictures(pictures, recipe)) &&
           (!hasSound || WriteSilence(sound, recipe)) && av_write_trailer(output.get()) >= 0;
}
