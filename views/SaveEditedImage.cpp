// The connector's saving of an edited picture, from a fresh decode of its file.
#include "views/QMVConnector.h"

#include "views/ExpandView.h"

namespace {

// Decodes, edits and encodes in turn. The result of the first step that fails is returned, and the
// target is not touched before the last step.
HRESULT SaveEditedImage(CImageLib& library, std::u16string_view target, SaveFormat format, bool resize,
                        const CImageEditInfo& info)
{
    const WaitCursor wait;
    ComPtr<IImage> source;
    if (const HRESULT result = library.CreateImageFromFile(info.GetSourcePath(), source); FAILED(result))
        return result;
    ImageInfo file;
    if (const HRESULT result = source->GetImageInfo(file); FAILED(result))
        return result;

    // A picture that is to shrink is decoded small; one that is to grow is enlarged last.
    const SIZE output = info.GetOutputSize();
    // One smaller side is enough: for a 640x480 picture, an output of 320x480 counts as shrinking,
    // while 1280x960 is decoded with an empty size and enlarged by ApplyEditInfo.
    const bool shrinks = output.cx < info.GetImageWidth() || output.cy < info.GetImageHeight();
    CImageLib::Bitmap bitmap;
    const HRESULT decoded =
        library.CreateBitmapFromImage(*source, bitmap, PixelFormat16bppRGB565, shrinks ? output : SIZE{});
    if (FAILED(decoded))
        return decoded;
    // The bitmap has the pixels from here on, so the source is released before the editing and
    // writing begin.
    source.Reset();

    bitmap = resize && !shrinks ? library.ApplyEditInfo(std::move(bitmap), info)
                                : library.ApplyEditInfoNoResize(std::move(bitmap), info);
    const auto edited = bitmap.As<IImage>();
    if (!edited)
        return E_FAIL;
    // Any value other than SAVE_FORMAT_JPEG keeps the format that was read from the source file.
    return format == SAVE_FORMAT_JPEG ? library.SaveImageToFile(*edited, target, u"image/jpeg")
                                      : library.SaveImageInFormat(*edited, target, file.RawDataFormat);
}

} // namespace

void CQMVConnector::RequestSaveEditedImage(std::u16string_view target, SaveFormat format, bool resize,
                                           const CImageEditInfo& info, WPARAM wParam)
{
    // Sent and not posted, so that the viewer has handled it before the picture is decoded again.
    if (const CExpandView* viewer = GetExpandView(EXPAND_VIEW_IMAGE))
        SendMessage(viewer->GetHwnd(), WM_EV_FREEIMAGES);
    const HRESULT result = SaveEditedImage(*m_ptImageLib, target, format, resize, info);
    // Posted, so this method returns without waiting for the view. A failure travels in the same
    // message, as its LPARAM.
    if (m_ptCurrentView)
        PostMessage(m_ptCurrentView->GetHwnd(), WM_EV_SAVEDONE, wParam, result);
}
