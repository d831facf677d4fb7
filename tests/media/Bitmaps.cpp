/*
 * Carries pictures between QImage and the two platform bitmaps, IBitmapImage and HBITMAP, with
 * RGB565 as the common format so that results can be compared pixel for pixel.
 */
#include "tests/media/Bitmaps.h"

#include <cstring>

ComPtr<IImagingFactory> NewImagingFactory()
{
    ComPtr<IImagingFactory> factory;
    CoCreateInstance(CLSID_ImagingFactory, factory);
    return factory;
}

ComPtr<IBitmapImage> BitmapOf(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB16);
    ComPtr<IBitmapImage> bitmap;
    NewImagingFactory()->CreateNewBitmap({source.width(), source.height()}, PixelFormat16bppRGB565, bitmap);
    BitmapData data;
    bitmap->LockBits(ImageLockModeWrite, PixelFormat16bppRGB565, data);
    // Rows go over one by one because the two sides may pad them differently. QImage aligns a row
    // to 4 bytes, so 101 pixels take 202 bytes of a 204-byte row.
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(data.Row(y), source.scanLine(y), source.width() * sizeof(WORD));
    bitmap->UnlockBits(data);
    return bitmap;
}

QImage PixelsOf(const ComPtr<IBitmapImage>& bitmap)
{
    BitmapData data;
    if (!bitmap || FAILED(bitmap->LockBits(ImageLockModeRead, PixelFormat16bppRGB565, data)))
        return {};
    // This QImage constructor borrows the locked memory, so the deep copy has to come before
    // UnlockBits.
    QImage pixels = QImage(data.Scan0, data.Width, data.Height, data.Stride, QImage::Format_RGB16).copy();
    bitmap->UnlockBits(data);
    return pixels;
}

QImage PixelsOf(HBITMAP bitmap)
{
    const SIZE size = GetBitmapRect(bitmap).Size();
    const MemoryDC memory(bitmap);
    QImage pixels(size.cx, size.cy, QImage::Format_RGB32);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const COLORREF color = GetPixel(memory.Dc(), {x, y});
            // A COLORREF holds red in its lowest byte, whereas qRgb takes red first.
            pixels.setPixel(x, y, qRgb(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF));
        }
    }
    return pixels.convertToFormat(QImage::Format_RGB16);
}

QImage NumberedPicture(SIZE size)
{
    QImage picture(size.cx, size.cy, QImage::Format_RGB16);
    for (int y = 0; y < size.cy; ++y) {
        // Since 257 is odd, the products stay distinct modulo 65536 for up to 65536 pixels.
        for (int x = 0; x < size.cx; ++x)
            reinterpret_cast<WORD*>(picture.scanLine(y))[x] = static_cast<WORD>((y * size.cx + x + 1) * 257);
    }
    return picture;
}
