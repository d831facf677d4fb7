// Loading, converting, editing and saving pictures, for the editor and "Set as". UI thread only.
#pragma once

#include "media/common/Drawing.h"
#include "platform/Imaging.h"

#include <vector>

class CImageEditInfo;

// Writes the thread's last error to the debugger output.
void PrintLastError();

// The formats that a section holds and that the effects take.
constexpr bool IsWorkingFormat(PixelFormatID format)
{
    return format == PixelFormat16bppRGB565 || format == PixelFormat24bppRGB || format == PixelFormat32bppARGB;
}

// A top-down section with a copy of the pixels, whose rows lie `stride` bytes apart; null when it cannot be made.
UniqueBitmap CreateDIBFromPixels(SIZE size, int bitsPerPixel, const void* pixels, int stride);

// The picture that the editor works on: RGB565, fitted to the screen.
class CImageLibPicture {
public:
    void SetPath(std::u16string_view path) { m_szPath = path; }
    const std::u16string& GetPath() const { return m_szPath; }

    // All null until the picture is loaded.
    IImage* GetImage() const { return m_ptImage.Get(); }
    IBitmapImage* GetBitmapImage() const { return m_ptBitmap.Get(); }
    HBITMAP GetHBitmap() const { return m_hBitmap.get(); }
    void SetHBitmap(UniqueBitmap bitmap) { m_hBitmap = std::move(bitmap); }

private:
    friend class CImageLib;

    std::u16string m_szPath;
    ComPtr<IImage> m_ptImage;
    ComPtr<IBitmapImage> m_ptBitmap;
    UniqueBitmap m_hBitmap;
};

class CImageLib {
public:
    using Bitmap = ComPtr<IBitmapImage>;

    static CImageLib* getInstance();
    static void releaseInstance();

    bool CreateFactory();
    void ReleaseFactory();
    // Made on first use; null when that fails.
    IImagingFactory* GetFactory();

    // Loading and converting. A format of PixelFormatDontCare and a size of 0 x 0 stand for the source's own.

    HRESULT CreateImageFromFile(std::u16string_view path, ComPtr<IImage>& image);
    HRESULT CreateBitmapFromImage(IImage& image, Bitmap& bitmap, PixelFormatID format, SIZE size = {});
    static HRESULT CreateHBitmapFromBitmap(IBitmapImage& bitmap, UniqueBitmap& section,
                                           PixelFormatID format = PixelFormatDontCare);
    HRESULT CreateHBitmapFromImage(IImage& image, UniqueBitmap& section, SIZE size = {});
    HRESULT LoadPicture(std::u16string_view path, CImageLibPicture& picture);
    // The size that the last LoadPicture fitted its picture to.
    SIZE GetFitSize() const { return {m_nFitWidth, m_nFitHeight}; }
    // Shrinks only a size that exceeds the screen in both directions.
    static SIZE FitToScreen(SIZE size);

    // Saving. Every failure of the encoder or of the file is the result. A file that exists is not replaced.

    // All zero when no encoder has exactly this MIME type.
    CLSID GetEncoderClsid(std::u16string_view mimeType);
    HRESULT SaveImageToFile(IImage& image, std::u16string_view path, std::u16string_view mimeType);
    // With the encoder of a picture's ImageInfo::RawDataFormat.
    HRESULT SaveImageInFormat(IImage& image, std::u16string_view path, const GUID& format);
    // The transparency level runs from 0 to 10. This one replaces the earlier file, but only on success.
    HRESULT SaveTodayBackground(IImage& image, std::u16string_view path, int level);
    static float GammaOfLevel(int level);

    // Editing. Each gives the resulting bitmap, or null. Those that work in place change the bitmap that they get, so
    // pass one that can be given up; move it in, and it is freed as early as possible.

    static Bitmap CloneBitmap(IBitmapImage& bitmap);
    Bitmap ApplyEditInfo(Bitmap bitmap, const CImageEditInfo& info);
    Bitmap ApplyEditInfoNoResize(Bitmap bitmap, const CImageEditInfo& info);

    Bitmap Flip(Bitmap bitmap, bool flipX, bool flipY);
    Bitmap Rotate(Bitmap bitmap, int angle);
    // For an RGB565 bitmap; either flips or an angle. It lets go of the source before it makes the result.
    Bitmap FlipRotateFallback(Bitmap bitmap, bool flipX, bool flipY, int angle);
    static Bitmap Resize(const Bitmap& bitmap, SIZE size, PixelFormatID format = PixelFormatDontCare);

    // In place.
    static Bitmap AdjustBrightness(Bitmap bitmap, float value);
    static Bitmap AdjustContrast(Bitmap bitmap, float shadow, float highlight);
    static Bitmap AdjustGamma(Bitmap bitmap, float gamma);
    static Bitmap ApplyEffects(Bitmap bitmap, bool grayScale, bool sepia, bool negative);

private:
    CImageLib() = default;

    // In place. After a failure the pixels are unchanged.
    static bool RunEffectEngine(const BITMAP& pixels, bool grayScale, bool sepia, bool negative);

    ComPtr<IImagingFactory> m_ptFactory;
    std::vector<ImageCodecInfo> m_pEncoders;
    int m_nFitWidth = 0;
    int m_nFitHeight = 0;
};
