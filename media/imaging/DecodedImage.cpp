/*
 * Opens a picture file, prepares a bitmap that fits the display box, and draws it upright or
 * turned. Load reads the header and Exif data first, because the rotation found there decides the
 * sizes that FitToBox computes and CreateScreenBitmap uses. Screen bitmaps keep the orientation of
 * the file; a turn is applied by Rotate, which stores a second bitmap, or while drawing. Draw
 * picks among the failure text, the image itself and the rotated, screen or full-size bitmap.
 * InitializeShared must run before all this, since opening needs the shared factory.
 */
#include "media/imaging/DecodedImage.h"

#include "media/common/Drawing.h"
#include "media/imaging/JpegInfo.h"
#include "media/imaging/PixelWalk.h"
#include "platform/Debug.h"

ComPtr<IImagingFactory> g_ptSharedImgFactory;

namespace {

// A picture above this size is shown from its embedded thumbnail when that has sides of this length.
constexpr std::int64_t kLargePicturePixels = 1280 * 960;
constexpr int kUsableThumbnailSide = 240;

std::u16string g_szImageFailText;

// The result is the turn that the picture already has, not the one that corrects it: orientation 6
// gives three quarters, and the remaining clockwise quarter shows it upright. The mirrored Exif
// orientations count as unturned.
int RotationOfOrientation(WORD orientation)
{
    enum { kUpsideDown = 3, kLyingLeft = 6, kLyingRight = 8 };
    switch (orientation) {
    case kUpsideDown: return kHalfTurn;
    case kLyingLeft: return kThreeQuarterTurn;
    case kLyingRight: return kQuarterTurn;
    default: return 0;
    }
}

// A black top-down RGB565 bitmap with its pixels in reach.
struct Section {
    // The negative height is what makes the bitmap top-down.
    explicit Section(SIZE size)
        : bitmap(CreateDIBSection({size.cx, -size.cy, GetPixelFormatSize(PixelFormat16bppRGB565)}))
    {
    }

    // The pixel pointer leads into the bitmap, so it must not outlive this Section. The bitmap
    // must exist, which DrawQuarterTurned checks first.
    BitmapData Pixels() const
    {
        const BITMAP info = GetObject(bitmap.get());
        return {info.bmWidth, info.bmHeight, info.bmWidthBytes, PixelFormat16bppRGB565,
                static_cast<BYTE*>(info.bmBits)};
    }

    UniqueBitmap bitmap;
};

// The picture is drawn unturned on an area that lies on its side, and then that area is turned. So the work depends
// on the area alone, not on the picture or its zoom.
void DrawQuarterTurned(IImage& image, HDC dc, SIZE area, const RECT& target, int angle)
{
    const SIZE lying = TurnedSize(area, angle);
    const Section unturned(lying);
    const Section turned(area);
    if (!unturned.bitmap || !turned.bitmap)
        return;
    // Moves the target so that the centre of the area becomes the centre of the lying one. For an
    // area of 800 x 600 the shift is 100, and the point (400, 300) goes to (300, 400), the middle
    // of 600 x 800.
    const int shift = (area.cx - area.cy) / 2;
    image.Draw(MemoryDC(unturned.bitmap.get()).Dc(), target.Moved(-shift, shift));
    CopyPixels(unturned.Pixels(), PixelWalk::Turn(lying, angle), turned.Pixels());
    DrawBitmap(dc, turned.bitmap.get(), {});
}

void DrawTurned(const ComPtr<IBitmapImage>& bitmap, HDC dc, SIZE area, const RECT& target, int angle)
{
    const auto image = bitmap.As<IImage>();
    if (!image)
        return;
    if (IsQuarterTurn(angle))
        DrawQuarterTurned(*image, dc, area, target, angle);
    else if (angle == kHalfTurn)
        image->Draw(dc, {target.right, target.bottom, target.left, target.top});
    else
        image->Draw(dc, target);
}

} // namespace

void CDecodedImage::InitializeShared(std::u16string_view failText)
{
    CoInitializeEx(COINIT_MULTITHREADED);
    // A repeated call keeps the factory and replaces only the text. COM has to be initialized
    // before the factory can be created.
    if (!g_ptSharedImgFactory)
        CoCreateInstance(CLSID_ImagingFactory, g_ptSharedImgFactory);
    g_szImageFailText = failText;
}

CDecodedImage::~CDecodedImage()
{
    ReleaseAll();
}

bool CDecodedImage::Load(std::u16string_view path, SIZE box, bool readExif)
{
    const std::scoped_lock lock(m_csScreen);
    const DWORD start = GetTickCount();
    // The path is set first because OpenImage and ReadExifInfo read it from the member. Before
    // Load both flags are false, so a picture not yet loaded differs from one that failed.
    m_szPath = path;
    m_bLoaded = OpenImage(readExif) && Prepare(box);
    m_bLoadFailed = !m_bLoaded;
    if (m_bLoaded)
        NKDbgPrintfW(u"\nSmall(%d)\n", GetTickCount() - start);
    return m_bLoaded;
}

bool CDecodedImage::OpenImage(bool readExif)
{
    ComPtr<IImage> image;
    if (!g_ptSharedImgFactory || FAILED(g_ptSharedImgFactory->CreateImageFromFile(m_szPath, image))) {
        ERRORMSG(u"CreateImageFromFile failed\n");
        return false;
    }
    if (FAILED(image->GetImageInfo(m_ImageInfo))) {
        ERRORMSG(u"GetImageInfo failed\n");
        return false;
    }
    m_nImageWidth = m_ImageInfo.Width;
    m_nImageHeight = m_ImageInfo.Height;
    if (m_nImageWidth == 0 || m_nImageHeight == 0) {
        ERRORMSG(Format(u"Invalid image information.(width:%d, height:%d)\n", m_nImageWidth, m_nImageHeight));
        return false;
    }
    // The image is kept only once its header has proved usable, so FitToBox and DrawWithoutBitmap
    // can take a null m_ptImage as nothing opened.
    m_ptImage = std::move(image);
    if (readExif && m_ImageInfo.RawDataFormat == ImageFormatJPEG)
        ReadExifInfo();
    return true;
}

void CDecodedImage::ReadExifInfo()
{
    const DWORD start = GetTickCount();
    const std::optional<JpegImageInfo> info = ReadJpegInfo(m_szPath);
    // Without Exif data the rotation and the thumbnail sides stay 0, which means no turn and no
    // use of the thumbnail.
    if (!info)
        return;
    m_nExifRotation = RotationOfOrientation(info->exif.orientation);
    m_nExifThumbWidth = info->thumbnailSize.cx;
    m_nExifThumbHeight = info->thumbnailSize.cy;
    NKDbgPrintfW(u"EXIF(%d, %d, %d, %d)\n", info->exif.orientation, m_nExifThumbWidth, m_nExifThumbHeight,
                 GetTickCount() - start);
}

// A format without a screen bitmap is drawn from its image.
bool CDecodedImage::Prepare(SIZE box)
{
    FitToBox(box);
    // The delays must be known before the trial drawing below, because they decide whether
    // DrawWithoutBitmap takes the GIF path.
    if (m_ImageInfo.RawDataFormat == ImageFormatGIF)
        LoadGifFrameDelays();
    if (IsBmpOrJpeg() || m_ImageInfo.RawDataFormat == ImageFormatMemoryBMP)
        return CreateScreenBitmap();
    // What the first drawing decodes is kept, and only that shows whether there are pixels behind the header.
    return SUCCEEDED(DrawWithoutBitmap(Canvas({1, 1}).Dc(), RECT::Of(GetDisplaySize())));
}

bool CDecodedImage::CreateScreenBitmap()
{
    // The display size includes the Exif turn but the bitmap does not, so the size is turned back:
    // 600 x 800 on display with a rotation of 270 is decoded as 800 x 600.
    const SIZE size = TurnedSize(GetDisplaySize(), m_nExifRotation);
    const bool useThumbnail = std::int64_t{m_nImageWidth} * m_nImageHeight > kLargePicturePixels &&
                              m_nExifThumbWidth >= kUsableThumbnailSide && m_nExifThumbHeight >= kUsableThumbnailSide;
    ComPtr<IImage> source = m_ptImage;
    if (useThumbnail && FAILED(m_ptImage->GetThumbnail(size, source))) {
        ERRORMSG(u"GetThumbnail failed\n");
        return false;
    }
    if (FAILED(g_ptSharedImgFactory->CreateBitmapFromImage(*source, size, GetBitmapFormat(), InterpolationHintBicubic,
                                                           m_ptScreenBitmap))) {
        ERRORMSG(u"CreateBitmapFromImage failed\n");
        return false;
    }
    return true;
}

// A picture with transparency keeps it, so that drawing blends it on what lies beneath, as it does for one that is
// drawn from its image. In 16 bits it would stand on white.
PixelFormatID CDecodedImage::GetBitmapFormat() const
{
    return m_ImageInfo.PixelFormat == PixelFormat32bppARGB ? PixelFormat32bppARGB : PixelFormat16bppRGB565;
}

bool CDecodedImage::IsBmpOrJpeg() const
{
    return m_ImageInfo.RawDataFormat == ImageFormatBMP || m_ImageInfo.RawDataFormat == ImageFormatJPEG;
}

void CDecodedImage::FitToBox(SIZE box)
{
    if (!m_ptImage)
        return;
    FitDisplaySize(m_nExifRotation, box);
    // Here the box is turned instead of the picture: with a rotation of 270, a box of 480 x 800
    // becomes 800 x 480 for the stored picture.
    const SIZE decode = ShrinkSizeToBox(TurnedSize(box, m_nExifRotation), GetImageSize());
    m_nDecodeWidth = decode.cx;
    m_nDecodeHeight = decode.cy;
}

bool CDecodedImage::IsStretched() const
{
    // FitToBox changes the display size but leaves the screen bitmap alone, so the two can differ.
    // They are compared in the orientation of the file.
    return m_ptScreenBitmap && m_ptScreenBitmap->GetSize().cx < TurnedSize(GetDisplaySize(), m_nExifRotation).cx;
}

void CDecodedImage::FitDisplaySize(int angle, SIZE box)
{
    const SIZE display = ShrinkSizeToBox(box, TurnedSize(GetImageSize(), angle));
    m_nDisplayWidth = display.cx;
    m_nDisplayHeight = display.cy;
}

bool CDecodedImage::Rotate(int angle, SIZE box)
{
    if (!m_bLoaded)
        return false;
    const std::scoped_lock lock(m_csScreen);
    ComPtr<IBitmapImage> turned;
    // The turn starts from the screen bitmap, so the angle counts from the stored picture and does
    // not add to the Exif rotation or to an earlier Rotate.
    const auto operations = m_ptScreenBitmap.As<IBasicBitmapOps>();
    if (operations && SUCCEEDED(operations->Rotate(static_cast<float>(angle), InterpolationHintBicubic, turned)))
        m_ptRotatedBitmap = std::move(turned);
    FitDisplaySize(angle, box);
    m_nAppliedRotation = angle;
    return true;
}

void CDecodedImage::Draw(HDC dc, SIZE area, const RECT& target, bool useRotated, int angle)
{
    // Read once, so that all branches agree even if the decode thread finishes during the call.
    // Until the flag is set, m_ptFullBitmap must not be touched.
    const bool sharp = m_bFullSizeDecoded;
    if (m_bLoadFailed)
        DrawTextW(dc, g_szImageFailText, target.Grown(area.cx / 2, area.cy / 2), DT_CENTER | DT_VCENTER);
    else if (!m_ptScreenBitmap && !m_ptRotatedBitmap && !sharp)
        DrawWithoutBitmap(dc, target);
    else if (useRotated)
        DrawTurned(m_ptRotatedBitmap ? m_ptRotatedBitmap : m_ptScreenBitmap, dc, area, target, 0);
    else
        DrawTurned(sharp ? m_ptFullBitmap : m_ptScreenBitmap, dc, area, target, angle);
}

HRESULT CDecodedImage::DrawWithoutBitmap(HDC dc, const RECT& target)
{
    if (IsAnimatedGif())
        return DrawGifFrame(dc, target);
    return m_ptImage ? m_ptImage->Draw(dc, target) : E_FAIL;
}

// The image stays, so Draw can still show the picture through DrawWithoutBitmap.
void CDecodedImage::FreeScreenBitmaps()
{
    const std::scoped_lock lock(m_csScreen);
    m_ptScreenBitmap.Reset();
    m_ptRotatedBitmap.Reset();
}

void CDecodedImage::ReleaseAll()
{
    FreeScreenBitmaps();
    FreeFullSizeBitmap();
    m_ptImage.Reset();
    // With the delays gone IsAnimatedGif is false, so a later drawing does not turn to the
    // released decoder.
    m_pFrameDelays.clear();
    m_ptGifFrame.Reset();
    m_ptGifDecoder.Reset();
}
