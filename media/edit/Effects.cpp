// The effects step of the edit pipeline.
#include "media/edit/SepiaEffect.h"
#include "media/imaging/ImageLib.h"

#include <utility>

namespace {

// Copies no pixels: the descriptor points into the caller's bits. Depths other than 16 and 32 are
// described as 24 bits, so the caller has to check the format first.
KitImageDescriptor FillKitImageDescriptor(const BITMAP& pixels)
{
    const KitPixelFormat deep = pixels.bmBitsPixel == 32 ? KIT_BGRA32 : KIT_BGR24;
    return {pixels.bmBitsPixel == 16 ? KIT_RGB565 : deep,
            {pixels.bmWidth, pixels.bmHeight},
            pixels.bmWidthBytes,
            static_cast<BYTE*>(pixels.bmBits)};
}

} // namespace

CImageLib::Bitmap CImageLib::ApplyEffects(Bitmap bitmap, bool grayScale, bool sepia, bool negative)
{
    const PixelFormatID format = bitmap ? bitmap->GetPixelFormatID() : PixelFormatDontCare;
    BitmapData data;
    if (!IsWorkingFormat(format) || FAILED(bitmap->LockBits(ImageLockModeRead | ImageLockModeWrite, format, data)))
        return nullptr;
    const BITMAP pixels{data.Width, data.Height, data.Stride, static_cast<WORD>(GetPixelFormatSize(format)),
                        data.Scan0};
    const bool applied = RunEffectEngine(pixels, grayScale, sepia, negative);
    // UnlockBits stands first so that the lock is released even if the engine failed; either
    // failure then gives null.
    return SUCCEEDED(bitmap->UnlockBits(data)) && applied ? std::move(bitmap) : nullptr;
}

bool CImageLib::RunEffectEngine(const BITMAP& pixels, bool grayScale, bool sepia, bool negative)
{
    const KitImageDescriptor image = FillKitImageDescriptor(pixels);
    KitEngine engine(SepiaEffect_Apply);
    if (engine.Open(image) != KIT_OK)
        return false;
    // Sepia comes last because it tones by lightness alone. A negative made after it would invert
    // the brown tones into bluish ones.
    const std::pair<bool, KitEffectId> effects[] = {
        {grayScale, EFFECT_GRAY_SCALE}, {negative, EFFECT_NEGATIVE}, {sepia, EFFECT_SEPIA}};
    for (const auto& [wanted, effect] : effects)
        if (wanted && engine.ApplyEffect(effect) != KIT_OK)
            return false;
    // The descriptor that was opened as the source is also the target, so the result lands in the
    // locked pixels.
    return engine.WriteOutput(image) == KIT_OK;
}
