#include "platform/video/module/Codecs.h"
#include "platform/video/module/MediaFile.h"

namespace platform {

// A header alone proves nothing: one of the first packets must decode.
bool HoldsSound(int descriptor)
{
    constexpr int kPacketsTried = 20;
    MediaFile file(descriptor, "aac,aiff,amr,asf,au,avi,mp3,mp4,rm,wav");
    const AVStream* stream = file.IsOpen() ? file.FindStream(AVMEDIA_TYPE_AUDIO) : nullptr;
    if (!stream)
        return false;

    // The first packet tells a demuxer what some headers leave open.
    AvPacket packet = file.ReadPacket(*stream);
    const AvCodec codec(avcodec_alloc_context3(avcodec_find_decoder(stream->codecpar->codec_id)));
    const AvFrame sound(av_frame_alloc());
    if (!codec || !sound || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0 ||
        avcodec_open2(codec.get(), nullptr, nullptr) < 0)
        return false;

    for (int i = 0; packet && i < kPacketsTried; ++i, packet = file.ReadPacket(*stream)) {
        if (avcodec_send_packet(codec.get(), packet.get()) >= 0 && avcodec_receive_frame(codec.get(), sound.get()) >= 0)
            return true;
    }
    return false;
}

} // namespace platform
