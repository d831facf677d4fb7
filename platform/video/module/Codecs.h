// What the module's demuxer and decoder share.
#pragma once

#include "platform/video/Module.h"
#include "platform/video/module/Ffmpeg.h"

namespace platform {

constexpr std::pair<VideoCodec, AVCodecID> kCodecs[] = {
    {VIDEO_CODEC_MPEG4, AV_CODEC_ID_MPEG4},
    {VIDEO_CODEC_H263, AV_CODEC_ID_H263},
    {VIDEO_CODEC_MJPEG, AV_CODEC_ID_MJPEG},
    {VIDEO_CODEC_H264, AV_CODEC_ID_H264},
};

// The start of a codec header: what only the container knows. The codec's own set-up data follows.
struct StreamFacts {
    SIZE size;
    std::uint32_t codecTag = 0;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
};

std::unique_ptr<Demuxer> OpenDemuxer(int descriptor, Container container);
std::unique_ptr<Decoder> OpenDecoder(VideoCodec codec, std::span<const BYTE> header);
bool HoldsSound(int descriptor);

} // namespace platform
