// The makers of the video components. Each gives null without the video module.
#pragma once

#include "platform/Video.h"

namespace platform {

ComPtr<IUnknown> CreateAviSource();
ComPtr<IUnknown> CreateMp4Source();
ComPtr<IUnknown> CreateVideoDecoder();

} // namespace platform
