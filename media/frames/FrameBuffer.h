// The memory of video frames.
#pragma once

#include "media/frames/lumetta-frames.h"

enum FrameResult { FRAME_OK = 0, FRAME_BAD_ARGUMENT = -1, FRAME_NO_MEMORY = -2 };

// Gives the frame zeroed planes, without freeing those that it had. Odd sides of a 4:2:0 frame grow by one.
FrameResult AllocFrameBuffer(YUVFrame& frame, uint16_t width, uint16_t height, int format);

// The frame keeps its size and format.
FrameResult FreeFrameBuffer(YUVFrame* frame);

// A frame that starts empty and frees its planes when it goes.
struct OwnedFrame : YUVFrame {
    OwnedFrame() : YUVFrame{} {}
    ~OwnedFrame() { FreeFrameBuffer(this); }
    OwnedFrame(const OwnedFrame&) = delete;
    OwnedFrame& operator=(const OwnedFrame&) = delete;
};

// The one plane of an RGB565 frame.
inline uint16_t* PackedPixels(const YUVFrame& frame)
{
    return reinterpret_cast<uint16_t*>(frame.y);
}
