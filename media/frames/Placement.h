// Where the pixels of a turned or mirrored rectangle go. For the frame primitives only.
#pragma once

#include <cstddef>
#include <cstdint>

// For a function with plain loops that the compiler turns into vector code. On x86-64 it is compiled twice, and the
// loader picks the one that the processor can run.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define VECTORISED __attribute__((target_clones("avx2", "default")))
#else
#define VECTORISED
#endif

namespace frames {

// Source pixel (x, y) of the rectangle goes to origin[x * stepX + y * stepY]. One of the two steps is 1 or -1.
struct Placement {
    uint16_t* origin = nullptr;
    ptrdiff_t stepX = 0;
    ptrdiff_t stepY = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    uint16_t* At(int x, int y) const { return origin + x * stepX + y * stepY; }
    Placement Part(int x, int y, int partWidth, int partHeight) const
    {
        return {At(x, y), stepX, stepY, partWidth, partHeight};
    }
};

// A picture, and the point in it where the top left corner of the result goes.
struct Destination {
    uint16_t* pixels;
    int width;
    int height;
    int x;
    int y;
};

bool IsRotation(int rotation);

// The placement of a rectangle of this size, less the source columns and rows that do not fit.
Placement PlaceTurned(const Destination& dest, int width, int height, int rotation);

void CopyPixels(const uint16_t* source, ptrdiff_t sourcePitch, const Placement& to);

} // namespace frames
