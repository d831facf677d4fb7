// The decoder that plays a GIF.
#pragma once

#include "platform/Imaging.h"

namespace platform {

HRESULT OpenGifDecoder(IStream& stream, ComPtr<IImageDecoder>& decoder);

} // namespace platform
