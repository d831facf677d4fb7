// Answers small questions about picture and video files and makes their thumbnails.
#pragma once

#include "media/frames/lumetta-frames.h"
#include "media/imaging/Thumbnail.h"
#include "platform/Imaging.h"

#include <optional>

struct VideoInfo {
    SIZE size;
    int duration = 0; // milliseconds
};

class CImageCtrl {
public:
    static CImageCtrl* getInstance();
    static void releaseInstance();
    ~CImageCtrl();

    bool CreateFactory();
    void ReleaseFactory();
    // Null when there is none.
    IImagingFactory* GetFactory() const { return m_ptImgFactory.Get(); }

    // These two read the file's header only.
    std::optional<SIZE> GetImageSize(std::u16string_view path) const;
    bool IsDecodable(std::u16string_view path) const;

    // Where a picture stands in a box: centred and never enlarged. The sides are even, so one may overhang by a pixel.
    static RECT CalcFitRect(SIZE box, SIZE image);

    Thumbnail CreateThumbnail(std::u16string_view path, SIZE box) const;
    static UniqueBitmap RenderImageToDIB(IImage& image);

    // Selects a new bitmap into a memory DC, which is made when it is null. Gives what the bitmap replaced, or null.
    static HGDIOBJ CreateWindowBmp(UniqueDC& memoryDc, UniqueBitmap& bitmap, SIZE size, HWND window);

    // Cuts a rectangle out of a bitmap, with its properties; null on failure. Move the bitmap in: when memory is too
    // short for a clone, CropBitmap needs to free it.
    ComPtr<IBitmapImage> CutRectangle(ComPtr<IBitmapImage> bitmap, const RECT& rect) const;
    // The same for an RGB565 bitmap, through scratch pages: it lets go of the source before it makes the result.
    ComPtr<IBitmapImage> CropBitmap(ComPtr<IBitmapImage> source, const RECT& rect) const;

    // The first picture of a video. `info` gets whatever was learnt on the way, even when no bitmap follows.
    Thumbnail CreateVideoThumbnail(std::u16string_view path, SIZE box, VideoInfo* info = nullptr) const;
    std::optional<VideoInfo> GetVideoInfo(std::u16string_view path) const;

    // Allocates `dest` in the source's format and scales the whole source into it, keeping its shape.
    static bool ScaleFrame(const YUVFrame& source, YUVFrame& dest, SIZE target);
    // The size that ScaleFrame asks for.
    static SIZE CalcScaleGeometry(SIZE source, SIZE target);
    // Null for a frame that is neither YUV 4:2:0 nor RGB565.
    static UniqueBitmap CreateDIBFromFrame(const YUVFrame& frame);

private:
    CImageCtrl() = default;

    ComPtr<IImage> OpenImage(std::u16string_view path) const;

    ComPtr<IImagingFactory> m_ptImgFactory;
};
