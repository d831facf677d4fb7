// The operations of CImageLib that turn an edit record into pixels.
#include "media/edit/ImageEditInfo.h"
#include "media/imaging/Geometry.h"
#include "media/imaging/ImageLib.h"
#include "media/imaging/PixelWalk.h"

namespace {

using Bitmap = CImageLib::Bitmap;

// What one step of the editor's sliders is worth.
constexpr double kBrightnessStep = 0.07;
constexpr double kHighlightStep = 0.05;
// Half the highlight step with the opposite sign: more contrast lowers the shadow value by half as
// much as it raises the highlight value.
constexpr double kShadowStep = -0.5 * kHighlightStep;

// Works in place and hands the same bitmap back; a missing interface or a failed call gives null
// instead. The argument types are deduced from both the method pointer and the values, so they
// must match exactly: passing a double for a float does not compile.
template <typename... Arguments>
Bitmap Adjust(Bitmap bitmap, HRESULT (IBasicBitmapOps::*adjustment)(Arguments...), Arguments... arguments)
{
    const auto operations = bitmap.As<IBasicBitmapOps>();
    if (!operations || FAILED((*operations.*adjustment)(arguments...)))
        return nullptr;
    return bitmap;
}

} // namespace

Bitmap CImageLib::ApplyEditInfo(Bitmap bitmap, const CImageEditInfo& info)
{
    bitmap = ApplyEditInfoNoResize(std::move(bitmap), info);
    const SIZE output = info.GetOutputSize();
    if (output.cx == info.GetImageWidth())
        return bitmap;
    // The output size is meant before rotation, but the bitmap is already turned here, so the size
    // is turned too: 320 by 240 at 90 degrees becomes 240 by 320.
    return Resize(bitmap, TurnedSize(output, info.GetRotation()), PixelFormat16bppRGB565);
}

// A step that fails gives null, and every later step passes that on.
Bitmap CImageLib::ApplyEditInfoNoResize(Bitmap bitmap, const CImageEditInfo& info)
{
    // The flips must come before the turn, because CImageEditInfo::Flip chooses its axis on that
    // assumption. In the other order, a flip chosen after a quarter turn would mirror along the
    // wrong axis.
    if (info.GetFlipX() || info.GetFlipY())
        bitmap = Flip(std::move(bitmap), info.GetFlipX(), info.GetFlipY());
    if (info.GetRotation() != 0)
        bitmap = Rotate(std::move(bitmap), info.GetRotation());

    const EditEffectFlags effects = info.GetEffectFlags();
    if (bitmap && (effects.nGrayScale || effects.nSepia || effects.nNegative))
        bitmap = ApplyEffects(std::move(bitmap), effects.nGrayScale, effects.nSepia, effects.nNegative);

    if (const int step = info.GetBrightness(); step != 0)
        bitmap = AdjustBrightness(std::move(bitmap), static_cast<float>(step * kBrightnessStep));
    if (const int step = info.GetContrast(); step != 0) {
        // At step 10 the shadow value is -0.25 and the highlight value 1.5; at step -10 they are
        // 0.25 and 0.5.
        bitmap = AdjustContrast(std::move(bitmap), static_cast<float>(step * kShadowStep),
                                static_cast<float>(1.0 + step * kHighlightStep));
    }
    return bitmap;
}

Bitmap CImageLib::CloneBitmap(IBitmapImage& bitmap)
{
    Bitmap copy;
    if (auto* const operations = bitmap.QueryInterface<IBasicBitmapOps>())
        operations->Clone(std::nullopt, copy);
    return copy;
}

Bitmap CImageLib::Flip(Bitmap bitmap, bool flipX, bool flipY)
{
    Bitmap flipped;
    // Without the interface this returns the still null result; only a call that the interface
    // itself fails goes on to the fallback.
    if (const auto operations = bitmap.As<IBasicBitmapOps>();
        !operations || SUCCEEDED(operations->Flip(flipX, flipY, flipped)))
        return flipped;
    return FlipRotateFallback(std::move(bitmap), flipX, flipY, 0);
}

Bitmap CImageLib::Rotate(Bitmap bitmap, int angle)
{
    Bitmap turned;
    if (const auto operations = bitmap.As<IBasicBitmapOps>();
        !operations || SUCCEEDED(operations->Rotate(static_cast<float>(angle), InterpolationHintBicubic, turned)))
        return turned;
    return FlipRotateFallback(std::move(bitmap), false, false, angle);
}

Bitmap CImageLib::FlipRotateFallback(Bitmap bitmap, bool flipX, bool flipY, int angle)
{
    const bool flips = flipX || flipY;
    const bool turns = angle == kQuarterTurn || angle == kHalfTurn || angle == kThreeQuarterTurn;
    // Takes either a flip with angle 0 or a turn by 90, 180 or 270 without a flip; a flip with 90
    // or a lone 45 gives null. The factory is asked for last, so that refused input creates
    // nothing.
    if (!bitmap || (flips ? angle != 0 : !turns) || !CreateFactory())
        return nullptr;
    const SIZE size = bitmap->GetSize();
    const PixelWalk walk = flips ? PixelWalk::Flip(size, flipX, flipY) : PixelWalk::Turn(size, angle);
    return CopyThroughScratch(*m_ptFactory, std::move(bitmap), walk);
}

Bitmap CImageLib::Resize(const Bitmap& bitmap, SIZE size, PixelFormatID format)
{
    Bitmap resized;
    if (const auto operations = bitmap.As<IBasicBitmapOps>())
        operations->Resize(size, format, InterpolationHintDefault, resized);
    return resized;
}

Bitmap CImageLib::AdjustBrightness(Bitmap bitmap, float value)
{
    return Adjust(std::move(bitmap), &IBasicBitmapOps::AdjustBrightness, value);
}

Bitmap CImageLib::AdjustContrast(Bitmap bitmap, float shadow, float highlight)
{
    return Adjust(std::move(bitmap), &IBasicBitmapOps::AdjustContrast, shadow, highlight);
}

Bitmap CImageLib::AdjustGamma(Bitmap bitmap, float gamma)
{
    return Adjust(std::move(bitmap), &IBasicBitmapOps::AdjustGamma, gamma);
}
