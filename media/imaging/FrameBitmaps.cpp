// The operations of CImageCtrl that make a small bitmap of a video frame.
#include "media/frames/FrameBuffer.h"
#include "media/imaging/ImageCtrl.h"
#include "media/imaging/ImageLib.h"

#include <algorithm>

namespace {

// The scalers need two pixels to a side.
constexpr LONG kSmallestSide = 2;
constexpr int kRgb565Bits = 16;

LONG EvenSide(LONG length)
{
    return std::max(length - length % 2, kSmallestSide);
}

LONG ScaleSide(LONG length, float factor)
{
    return std::max(static_cast<LONG>(static_cast<float>(length) * factor), kSmallestSide);
}

UniqueBitmap SectionOf(const YUVFrame& frame, const std::uint16_t* pixels)
{
    return CreateDIBFromPixels({frame.width, frame.height}, kRgb565Bits, pixels, frame.width * kRgb565Bits / 8);
}

} // namespace

SIZE CImageCtrl::CalcScaleGeometry(SIZE source, SIZE target)
{
    target = {EvenSide(target.cx), EvenSide(target.cy)};
    const float factorX = static_cast<float>(target.cx) / static_cast<float>(source.cx);
    const float factorY = static_cast<float>(target.cy) / static_cast<float>(source.cy);
    if (factorX < factorY)
        return {target.cx, ScaleSide(source.cy, factorX)};
    if (factorX > factorY)
        return {ScaleSide(source.cx, factorY), target.cy};
    return target;
}

bool CImageCtrl::ScaleFrame(const YUVFrame& source, YUVFrame& dest, SIZE target)
{
    if (source.width == 0 || source.height == 0)
        return false;
    const SIZE size = CalcScaleGeometry({source.width, source.height}, target);
    if (AllocFrameBuffer(dest, size.cx, size.cy, source.format) != FRAME_OK)
        return false;

    if (source.format == FRAME_FORMAT_RGB565) {
        gScaleRGB565CroppedFrame(PackedPixels(source), PackedPixels(dest), source.width, source.height, dest.width,
                                 dest.height, 0, 0, source.width, source.height);
    } else {
        gScaleCroppedFrame(&source, &dest, 0, 0, source.width, source.height);
    }
    return true;
}

UniqueBitmap CImageCtrl::CreateDIBFromFrame(const YUVFrame& frame)
{
    if (frame.format == FRAME_FORMAT_RGB565 && frame.y)
        return SectionOf(frame, PackedPixels(frame));
    if (frame.format != FRAME_FORMAT_YUV420)
        return nullptr;

    std::vector<std::uint16_t> pixels(std::size_t{frame.width} * frame.height);
    const int result = gYUV420toRGB16Rotate(&frame, pixels.data(), frame.width, frame.height, 0, 0, 0, 0, frame.width,
                                            frame.height, FRAME_ROTATE_0);
    return result == FRAME_OK ? SectionOf(frame, pixels.data()) : nullptr;
}
