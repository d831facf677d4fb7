// Between the tests' pictures and the platform's bitmaps.
#pragma once

#include "platform/Imaging.h"
#include "tests/support/Pictures.h"

ComPtr<IImagingFactory> NewImagingFactory();

// In RGB565.
ComPtr<IBitmapImage> BitmapOf(const QImage& picture);

// Both are empty for null.
QImage PixelsOf(const ComPtr<IBitmapImage>& bitmap);
QImage PixelsOf(HBITMAP bitmap);

// An RGB565 picture in which no two pixels are alike.
QImage NumberedPicture(SIZE size);
