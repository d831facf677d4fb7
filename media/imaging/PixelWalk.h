// Cutting, flipping and turning RGB565 pixels by hand.
#pragma once

#include "platform/Imaging.h"

// How a new picture is read off its source.
struct PixelWalk {
    SIZE size;    // of the new picture
    POINT origin; // the source pixel that becomes its first
    POINT across; // the step in the source for one pixel to the right
    POINT down;   // and for one pixel down

    static PixelWalk Cut(const RECT& part);
    static PixelWalk Flip(SIZE source, bool flipX, bool flipY);
    // Clockwise, by 90, 180 or 270 degrees.
    static PixelWalk Turn(SIZE source, int angle);
};

void CopyPixels(const BitmapData& from, const PixelWalk& walk, const BitmapData& to);

// Makes the new bitmap when there may be no memory for two: the pixels wait in pages outside the heap while the source
// is let go. Null on failure, and for a source that is not RGB565.
ComPtr<IBitmapImage> CopyThroughScratch(IImagingFactory& factory, ComPtr<IBitmapImage> source, const PixelWalk& walk);
