// What can be done to pixels short of resampling them. Those that make new pixels keep the format.
#pragma once

#include "platform/imaging/Pixels.h"

#include <functional>

namespace platform {

// `part` lies inside the source.
HRESULT Cut(const Pixels& source, const RECT& part, Pixels& result);

// The source is mirrored first; then its rows become columns.
struct Reflection {
    bool flipX = false;
    bool flipY = false;
    bool transpose = false;
};
HRESULT Reflect(const Pixels& source, Reflection reflection, Pixels& result);

// Averages each two by two pixels; an odd last row or column is left out.
HRESULT Halve(const Pixels& source, Pixels& result);

template <typename Function>
void MapPixels(Pixels& pixels, const Function& function)
{
    std::vector<Pixel> row(pixels.Size().cx);
    for (int y = 0; y < pixels.Size().cy; ++y) {
        pixels.ReadRow(y, row);
        for (Pixel& pixel : row)
            pixel = function(pixel);
        pixels.WriteRow(y, row);
    }
}

// Sends red, green and blue through a curve from [0, 1], whose result is clamped to that range.
void MapChannels(Pixels& pixels, const std::function<float(float)>& curve);

} // namespace platform
