// The operations of CImageLib that render the background of the Today screen.
#include "media/common/CommonUtils.h"
#include "media/imaging/Encoding.h"
#include "media/imaging/ImageLib.h"

#include <algorithm>

namespace {

constexpr float kGammaPerLevel = 0.1F;

// The middle of the picture, as much as the screen shows.
RECT CentrePart(SIZE picture, SIZE screen)
{
    return CentredRect(picture, {std::min(picture.cx, screen.cx), std::min(picture.cy, screen.cy)});
}

} // namespace

float CImageLib::GammaOfLevel(int level)
{
    // Level 0 gives 1, level 3 about 0.7, and levels above 10 are held at 0 instead of going
    // negative.
    return std::max(1.0F - kGammaPerLevel * static_cast<float>(level), 0.0F);
}

HRESULT CImageLib::SaveTodayBackground(IImage& image, std::u16string_view path, int level)
{
    if (!CreateFactory())
        return E_ABORT;
    ImageInfo info;
    if (const HRESULT result = image.GetImageInfo(info); FAILED(result))
        return result;

    const SIZE screen = GetScreenSize();
    // Only a picture larger than the screen in both directions is scaled. On a screen of 240 by
    // 320, one of 640 by 480 is scaled to 240 by 320, while one of 640 by 200 keeps its size and
    // is then cut to its middle 240 by 200.
    const SIZE size = info.Width > screen.cx && info.Height > screen.cy ? screen : SIZE{info.Width, info.Height};
    Bitmap whole;
    Bitmap part;
    ComPtr<IImageEncoder> encoder;
    HRESULT result = m_ptFactory->CreateBitmapFromImage(image, size, info.PixelFormat, InterpolationHintBicubic, whole);
    if (SUCCEEDED(result))
        result = whole.As<IBasicBitmapOps>()->Clone(CentrePart(size, screen), part);
    if (SUCCEEDED(result))
        result = part.As<IBasicBitmapOps>()->AdjustGamma(GammaOfLevel(level));
    // The encoder replaces an existing file, so it is created only once the pixels are ready; an
    // earlier failure leaves the old file alone.
    if (SUCCEEDED(result))
        result =
            m_ptFactory->CreateImageEncoderToFile(GetEncoderClsid(u"image/bmp"), path, encoder, ExistingFile::Replace);
    return FAILED(result) ? result : EncodeImage(*encoder, *part.As<IImage>());
}
