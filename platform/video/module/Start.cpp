#include "platform/video/module/Codecs.h"

const platform::VideoModule* StartVideoModule()
{
    static constexpr platform::VideoModule kModule{platform::OpenDemuxer, platform::OpenDecoder, platform::HoldsSound};
    av_log_set_level(AV_LOG_QUIET);
    return &kModule;
}
