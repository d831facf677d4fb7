// The imaging factory's entry in the table of classes.
#pragma once

#include "platform/Imaging.h"

namespace platform {

ComPtr<IUnknown> CreateImagingFactory();

} // namespace platform
