// One picture decoded for display in a box, and at full size on demand.
#pragma once

#include "media/imaging/Geometry.h"
#include "platform/Imaging.h"
#include "platform/Threads.h"

#include <atomic>
#include <vector>

// Posted to the window given to StartFullSizeDecode when that decode has ended.
constexpr UINT WM_EV_INVALIDATE = 1124;

// The factory of all decoded images, made by CDecodedImage::InitializeShared.
extern ComPtr<IImagingFactory> g_ptSharedImgFactory;

// Every call belongs to the UI thread.
class CDecodedImage {
public:
    // Comes before any Load. The text is what Draw prints for a picture that failed to load.
    static void InitializeShared(std::u16string_view failText);

    CDecodedImage() = default;
    // Waits for a full-size decode.
    ~CDecodedImage();

    // Once for each object. Without `readExif` the Exif rotation and the embedded thumbnail are ignored.
    bool Load(std::u16string_view path, SIZE box, bool readExif);
    bool IsLoaded() const { return m_bLoaded; }
    bool IsLoadFailed() const { return m_bLoadFailed; }
    bool IsBmpOrJpeg() const;
    // The file given to Load, whether it loaded or not.
    const std::u16string& GetPath() const { return m_szPath; }

    // As stored in the file.
    SIZE GetImageSize() const { return {m_nImageWidth, m_nImageHeight}; }
    // As shown, after the Exif rotation, fitted into the box.
    SIZE GetDisplaySize() const { return {m_nDisplayWidth, m_nDisplayHeight}; }
    // As stored, fitted into the box turned by the Exif rotation.
    SIZE GetDecodeSize() const { return {m_nDecodeWidth, m_nDecodeHeight}; }
    // 0, 90, 180 or 270; a clockwise turn by 360 less this shows the picture upright.
    int GetExifRotation() const { return m_nExifRotation; }
    // The angle of the last Rotate; 0 before the first.
    int GetAppliedRotation() const { return m_nAppliedRotation; }

    void FitToBox(SIZE box);
    // The box has grown, and the picture is now shown larger than it was decoded.
    bool IsStretched() const;
    // Makes the rotated bitmap, clockwise, and fits the display size into the box. False when nothing is loaded.
    bool Rotate(int angle, SIZE box);

    // With `useRotated`, the rotated bitmap, or else the screen bitmap, fills `target`. Without, the sharpest bitmap
    // is drawn at `target` and turned clockwise by `angle`; a quarter turn is about the centre of `area` and paints
    // all of it.
    void Draw(HDC dc, SIZE area, const RECT& target, bool useRotated, int angle);

    void FreeScreenBitmaps();
    void ReleaseAll();

    // Only a JPEG or BMP picture gets a full-size bitmap and counts as decoding; any other is left to its image.
    void StartFullSizeDecode(HWND notify);
    bool IsDecoding() const { return m_bDecoding; }
    bool IsFullSizeDecoded() const { return m_bFullSizeDecoded; }
    // Waits for a decode that is running.
    void FreeFullSizeBitmap();

    bool IsAnimatedGif() const { return !m_pFrameDelays.empty(); }
    // These go to the first and to the next frame and give its delay in milliseconds.
    UINT GetFirstFrameDelay();
    UINT GetNextFrameDelay();

private:
    static DWORD DecodeOrgSizeImageProc(void* parameter);

    bool OpenImage(bool readExif);
    void ReadExifInfo();
    bool Prepare(SIZE box);
    bool CreateScreenBitmap();
    PixelFormatID GetBitmapFormat() const;
    void FitDisplaySize(int angle, SIZE box);
    HRESULT DrawWithoutBitmap(HDC dc, const RECT& target);

    void DecodeFullSize();
    void WaitForFullSizeDecode();

    void LoadGifFrameDelays();
    UINT GoToFrame(UINT frame);
    ComPtr<IImage> DecodeGifFrame();
    HRESULT DrawGifFrame(HDC dc, const RECT& target);

    int m_nDisplayWidth = 0;
    int m_nDisplayHeight = 0;
    int m_nDecodeWidth = 0;
    int m_nDecodeHeight = 0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    ImageInfo m_ImageInfo{};
    int m_nExifThumbWidth = 0;
    int m_nExifThumbHeight = 0;
    int m_nExifRotation = 0;
    int m_nAppliedRotation = 0;
    bool m_bLoaded = false;
    bool m_bLoadFailed = false;
    std::u16string m_szPath;
    ComPtr<IImage> m_ptImage;
    ComPtr<IBitmapImage> m_ptScreenBitmap;
    ComPtr<IBitmapImage> m_ptRotatedBitmap;
    CRITICAL_SECTION m_csScreen;

    ComPtr<IBitmapImage> m_ptFullBitmap; // the decode thread's until m_bFullSizeDecoded is set
    HWND m_hNotifyWnd = nullptr;
    UniqueHandle m_hDecodeThread;
    CRITICAL_SECTION m_csFullSize;
    std::atomic<bool> m_bFullSizeDecoded = false;
    std::atomic<bool> m_bDecoding = false;

    ComPtr<IImageDecoder> m_ptGifDecoder;
    std::vector<DWORD> m_pFrameDelays; // hundredths of a second
    UINT m_nCurrentFrame = 0;
    ComPtr<IImage> m_ptGifFrame; // the current frame, once it has been drawn
};
