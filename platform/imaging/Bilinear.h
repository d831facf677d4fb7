// Smooth scaling of RGB565 pixels, quick enough for every frame of a zoom.
#pragma once

#include "platform/imaging/Pixels.h"

namespace platform {

// What shows in `part` when the RGB565 `source` fills `target`, whose edges may be exchanged to mirror it. A source
// more than twice as large as the target shimmers. Empty when memory is short.
Pixels ScaleBilinear(const Pixels& source, const RECT& target, const RECT& part);

} // namespace platform
