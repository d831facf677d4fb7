#include "platform/video/module/Codecs.h"

const platform::VideoModule* StartVideoModule()
{
    static constexpr platform::VideoModule kModule{platform::OpenDemuxer, platform::OpenDecoder, platform::HoldsSound};
    av_log_set_level(AV_LOG_QUIET);

    // A demuxer believes the counts in a file. This much holds an 8K picture, or the index of ten hours of video.
    constexpr std::size_t kLargestBlock = 64 << 20;
    av_max_alloc(kLargestBlock);
    return &kModule;
}
