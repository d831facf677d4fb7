// FFmpeg's objects, with owners.
#pragma once

#include "platform/Types.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace platform {

// Most of FFmpeg's calls that free an object take the address of its pointer.
template <typename T, void (*Free)(T**)>
void FreeByAddress(T* object)
{
    Free(&object);
}
template <typename T, void (*Free)(T**)>
using AvOwned = Owned<T*, FreeByAddress<T, Free>>;

using AvCodec = AvOwned<AVCodecContext, avcodec_free_context>;
using AvFrame = AvOwned<AVFrame, av_frame_free>;
using AvPacket = AvOwned<AVPacket, av_packet_free>;
using AvScaler = Owned<SwsContext*, sws_freeContext>;

} // namespace platform
