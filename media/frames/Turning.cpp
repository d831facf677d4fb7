/*
 * Mirrors and turns RGB565 pictures by working out a Placement and leaving the copying to
 * CopyPixels.
 */
#include "media/frames/FrameBuffer.h"
#include "media/frames/Placement.h"

#include <algorithm>

using namespace frames;

int32_t gMirrorImageRGB565(const uint16_t* source, uint16_t* dest, int32_t width, int32_t height, int32_t mirrorType)
{
    if (!source || !dest || width < 0 || height < 0)
        return FRAME_BAD_ARGUMENT;
    if (width == 0 || height == 0)
        return FRAME_OK;

    Placement to{dest, 1, width, width, height};
    if (mirrorType != FRAME_MIRROR_TOP_BOTTOM) {
        // The origin moves to the far end before the step changes sign, because At still needs the
        // old step. Mirroring 4 x 3 pixels both ways puts the origin at offset 3, then at 11, with
        // steps -1 and -4.
        to.origin = to.At(width - 1, 0);
        to.stepX = -to.stepX;
    }
    if (mirrorType == FRAME_MIRROR_TOP_BOTTOM || mirrorType == FRAME_MIRROR_BOTH) {
        to.origin = to.At(0, height - 1);
        to.stepY = -to.stepY;
    }
    CopyPixels(source, width, to);
    return FRAME_OK;
}

int32_t gRotateRGB16(const uint16_t* source, uint16_t* dest, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height, int32_t destX, int32_t destY, int32_t destWidth,
                     int32_t destHeight, int32_t rotation)
{
    if (!source || !dest || !IsRotation(rotation))
        return FRAME_BAD_ARGUMENT;
    if (sourceX < 0 || sourceY < 0 || sourceX >= sourceWidth || sourceY >= sourceHeight)
        return FRAME_OK;

    // The rectangle is clipped to the source here and to the destination in PlaceTurned: 5 columns
    // from x = 7 of 10 become 3. A negative size passes through min and yields an empty placement.
    const Placement to =
        PlaceTurned({dest, destWidth, destHeight, destX, destY}, std::min(width, sourceWidth - sourceX),
                    std::min(height, sourceHeight - sourceY), rotation);
    if (!to.IsEmpty())
        CopyPixels(source + ptrdiff_t{sourceY} * sourceWidth + sourceX, sourceWidth, to);
    return FRAME_OK;
}
