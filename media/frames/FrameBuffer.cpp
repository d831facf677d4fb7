/*
 * Allocates and frees video frames whose planes lie one after another in a single zeroed block.
 * The block belongs to frame.y, while u and v only point into it, so y alone is ever freed.
 */
#include "media/frames/FrameBuffer.h"

#include <cstdlib>
#include <limits>

namespace {

struct PlaneSizes {
    size_t first;
    size_t chroma; // each of the two
};

PlaneSizes SizesOf(int format, size_t pixels)
{
    switch (format) {
    case FRAME_FORMAT_YUV420: return {pixels, pixels / 4};
    case FRAME_FORMAT_YUV422: return {pixels, pixels / 2};
    case FRAME_FORMAT_PLANAR_8:
    case FRAME_FORMAT_PLANAR_16:
    case FRAME_FORMAT_PLANAR_64: return {pixels, pixels};
    case FRAME_FORMAT_RGB565: return {2 * pixels, 0};
    case FRAME_FORMAT_RGB24: return {3 * pixels, 0};
    default: return {pixels, 0};
    }
}

} // namespace

FrameResult AllocFrameBuffer(YUVFrame& frame, uint16_t width, uint16_t height, int format)
{
    if (format == FRAME_FORMAT_YUV420) {
        width += width % 2;
        height += height % 2;
    }
    const size_t pixels = size_t{width} * height;
    const PlaneSizes planes = SizesOf(format, pixels);
    // For an odd number of pixels the sum of the YUV422 planes falls one byte short of two bytes
    // per pixel: 15 + 2 * 7 is 29, not 30.
    const size_t size = format == FRAME_FORMAT_YUV422 ? 2 * pixels : planes.first + 2 * planes.chroma;

    // A block that the frame still holds is not freed here. After a failure the frame stays empty.
    frame = {};
    if (size <= std::numeric_limits<uint32_t>::max())
        frame.y = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!frame.y)
        return FRAME_NO_MEMORY;

    if (planes.chroma > 0) {
        frame.u = frame.y + planes.first;
        frame.v = frame.u + planes.chroma;
    }
    frame.width = width;
    frame.height = height;
    frame.format = format;
    frame.size = static_cast<uint32_t>(size);
    return FRAME_OK;
}

FrameResult FreeFrameBuffer(YUVFrame* frame)
{
    if (!frame)
        return FRAME_BAD_ARGUMENT;
    std::free(frame->y);
    // Cleared so that a second call passes null to free, which does nothing.
    frame->y = frame->u = frame->v = nullptr;
    return FRAME_OK;
}
