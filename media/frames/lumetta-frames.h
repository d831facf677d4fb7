/* The frame primitives, for C and C++. Other programs link them as liblumetta-frames.so.
 *
 * Rows are packed without padding, and a source never overlaps its destination. A call with a null plane, a negative
 * origin or a size without meaning writes nothing. */
#pragma once

#include <stdint.h>

#define LUMETTA_FRAMES_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

enum FrameFormat {
    FRAME_FORMAT_YUV420 = 2,
    FRAME_FORMAT_YUV422 = 4,
    FRAME_FORMAT_PLANAR_8 = 8, /* this and the next two: three planes of full size */
    FRAME_FORMAT_PLANAR_16 = 16,
    FRAME_FORMAT_PLANAR_64 = 64,
    FRAME_FORMAT_RGB565 = 128,
    FRAME_FORMAT_RGB24 = 256
};

/* Clockwise. */
enum FrameRotation { FRAME_ROTATE_0, FRAME_ROTATE_90, FRAME_ROTATE_180, FRAME_ROTATE_270 };

enum FrameMirror { FRAME_MIRROR_LEFT_RIGHT, FRAME_MIRROR_TOP_BOTTOM, FRAME_MIRROR_BOTH };

typedef struct YUVFrame {
    uint8_t* y; /* luma, or all pixels of a packed format; the one buffer of the frame starts here */
    uint8_t* u; /* both null for a packed format */
    uint8_t* v;
    uint16_t width;
    uint16_t height;
    uint32_t reserved;
    int32_t format;
    uint32_t size; /* of the buffer, in bytes */
} YUVFrame;

/* Converts a rectangle of a full-range YUV 4:2:0 frame and turns it. The source origin is rounded down to even, and
 * the rectangle is clipped to both pictures. Rectangles aligned to four pixels get a faster, coarser formula without
 * dithering. Returns 0, or -1 for a null pointer or an unknown rotation. */
LUMETTA_FRAMES_API int32_t gYUV420toRGB16Rotate(const YUVFrame* frame, uint16_t* dest, int32_t destWidth,
                                                int32_t destHeight, int32_t destX, int32_t destY, int32_t sourceX,
                                                int32_t sourceY, int32_t width, int32_t height, int32_t rotation);

/* Scale a YUV 4:2:0 frame, or a rectangle of it, to the whole of an allocated frame. gScaleFrame also takes frames
 * without chroma planes. */
LUMETTA_FRAMES_API void gScaleFrame(const YUVFrame* source, YUVFrame* dest);
LUMETTA_FRAMES_API void gScaleCroppedFrame(const YUVFrame* source, YUVFrame* dest, uint32_t cropX, uint32_t cropY,
                                           uint16_t cropWidth, uint16_t cropHeight);

/* Scales a rectangle of an RGB565 picture to a whole picture of at least 2 x 2 pixels. */
LUMETTA_FRAMES_API void gScaleRGB565CroppedFrame(const uint16_t* source, uint16_t* dest, int32_t sourceWidth,
                                                 int32_t sourceHeight, int32_t destWidth, int32_t destHeight,
                                                 int32_t cropX, int32_t cropY, int32_t cropWidth, int32_t cropHeight);

/* An unknown type mirrors left and right. Returns 0, or -1 for a null pointer or a negative size. */
LUMETTA_FRAMES_API int32_t gMirrorImageRGB565(const uint16_t* source, uint16_t* dest, int32_t width, int32_t height,
                                              int32_t mirrorType);

/* Copies a rectangle, turned and clipped to both pictures. Returns 0, or -1 for a null pointer or an unknown
 * rotation. */
LUMETTA_FRAMES_API int32_t gRotateRGB16(const uint16_t* source, uint16_t* dest, int32_t sourceWidth,
                                        int32_t sourceHeight, int32_t sourceX, int32_t sourceY, int32_t width,
                                        int32_t height, int32_t destX, int32_t destY, int32_t destWidth,
                                        int32_t destHeight, int32_t rotation);

#ifdef __cplusplus
}
#endif
