// The encoder of any format.
#pragma once

#include "platform/imaging/Codec.h"

#include <functional>

namespace platform {

// `deliver` gets the whole file once it is encoded, and its result is that of the saving.
using Delivery = std::function<HRESULT(std::span<const BYTE> file)>;
ComPtr<IImageEncoder> MakeEncoder(const Codec& codec, Delivery deliver);

} // namespace platform
