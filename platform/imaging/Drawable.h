// Pixels that can be drawn at any size for the cost of what is shown.
#pragma once

#include "platform/imaging/Pixels.h"

namespace platform {

// A picture that is drawn small is taken from a halved copy, made once, so that it neither shimmers nor is read whole.
class Drawable {
public:
    Drawable() = default;
    explicit Drawable(Pixels pixels) : m_pixels(std::move(pixels)) {}

    const Pixels& Get() const { return m_pixels; }
    Pixels& Change();

    HRESULT Draw(HDC dc, const RECT& target);

private:
    const Pixels& LevelFor(SIZE size);

    Pixels m_pixels;
    std::vector<Pixels> m_halves;
};

// Of a target whose edges may be exchanged.
inline SIZE DrawnSize(const RECT& target)
{
    return {std::abs(target.Width()), std::abs(target.Height())};
}

} // namespace platform
