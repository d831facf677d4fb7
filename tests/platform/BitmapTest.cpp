/*
 * Checks bitmap operations against Qt's own results or against colours worked out by hand.
 * Pictures are made in memory, encoded as PNG, opened and decoded to a chosen pixel format, then
 * changed through IBasicBitmapOps or a lock and read back as a QImage. The drawing tests go one
 * step further and look at what the image paints on a surface.
 */
#include "tests/support/ImagingFixture.h"

#include <QTransform>

namespace {

using Bitmaps = ImagingFixture;

TEST_F(Bitmaps, MoveEveryPixelExactly)
{
    // The odd width gives rows of 266 bytes at 16 bits and 399 at 24, neither a multiple of four,
    // so a mistake in row padding would shift pixels.
    const ComPtr<IImage> image = Open(PngFile(NoisePicture({133, 131}, QImage::Format_ARGB32)));
    for (const PixelFormatID format : {PixelFormat16bppRGB565, PixelFormat24bppRGB, PixelFormat32bppARGB}) {
        const Bitmap bitmap = Decode(image, {}, format);
        const QImage source = PixelsOf(bitmap);
        const auto operations = bitmap.As<IBasicBitmapOps>();
        Bitmap result;
        // The last two lie outside the usual range: 360 must equal 0, and -90 must equal 270.
        for (const int angle : {0, 90, 180, 270, 360, -90}) {
            operations->Rotate(static_cast<float>(angle), InterpolationHintBicubic, result);
            EXPECT_EQ(PixelsOf(result), source.transformed(QTransform().rotate(angle))) << angle;
        }
        for (const auto& [flipX, flipY] : {std::pair{true, false}, {false, true}, {true, true}}) {
            operations->Flip(flipX, flipY, result);
            EXPECT_EQ(PixelsOf(result), source.mirrored(flipX, flipY));
        }
        // Right and bottom are exclusive, so this is 130 by 7 pixels. The right edge of 133 is the
        // bitmap's full width and still valid.
        operations->Clone(RECT{3, 5, 133, 12}, result);
        EXPECT_EQ(PixelsOf(result), source.copy(3, 5, 130, 7));
        EXPECT_EQ(result->GetPixelFormatID(), format);
    }
}

TEST_F(Bitmaps, RefuseWhatMakesNoSense)
{
    Bitmap bitmap;
    EXPECT_EQ(factory->CreateNewBitmap({0, 5}, PixelFormat16bppRGB565, bitmap), E_INVALIDARG);
    // At two bytes a pixel this would take 800,000,000 bytes.
    EXPECT_EQ(factory->CreateNewBitmap({20'000, 20'000}, PixelFormat16bppRGB565, bitmap), E_OUTOFMEMORY);
    ASSERT_EQ(factory->CreateNewBitmap({5, 5}, PixelFormat16bppRGB565, bitmap), S_OK);
    const auto operations = bitmap.As<IBasicBitmapOps>();
    Bitmap result;
    // One starts left of the bitmap, one ends a row below it, and one has no width.
    for (const RECT& part : {RECT{-1, 0, 4, 4}, RECT{0, 0, 5, 6}, RECT{3, 3, 3, 4}})
        EXPECT_EQ(operations->Clone(part, result), E_INVALIDARG);
    EXPECT_EQ(operations->Rotate(45, InterpolationHintDefault, result), E_NOTIMPL);

    BitmapData data;
    // The lock stays held, so the flip below meets a bitmap that is in use.
    bitmap->LockBits(ImageLockModeWrite, PixelFormatDontCare, data);
    EXPECT_EQ(operations->Flip(true, false, result), IMGERR_OBJECTBUSY);
}

TEST_F(Bitmaps, AdjustTheirTones)
{
    using Adjustment = HRESULT (*)(IBasicBitmapOps&);
    // The colour 51, 102, 204 is 0.2, 0.4, 0.8 of full scale. Brightness is added: 0.2 + 0.4 gives
    // 153, and 0.8 + 0.4 is capped at 255. Contrast maps 0 to its first value and 1 to its second:
    // -0.25 + 1.75 * 0.4 = 0.45 gives 115. Gamma is the exponent: the root of 0.2 is 0.447, or
    // 114.
    const std::pair<Adjustment, COLORREF> cases[] = {
        {[](IBasicBitmapOps& ops) { return ops.AdjustBrightness(0.4F); }, RGB(153, 204, 255)},
        {[](IBasicBitmapOps& ops) { return ops.AdjustBrightness(-0.4F); }, RGB(0, 0, 102)},
        {[](IBasicBitmapOps& ops) { return ops.AdjustContrast(-0.25F, 1.5F); }, RGB(25, 115, 255)},
        {[](IBasicBitmapOps& ops) { return ops.AdjustContrast(0.25F, 0.5F); }, RGB(77, 89, 115)},
        {[](IBasicBitmapOps& ops) { return ops.AdjustGamma(0.5F); }, RGB(114, 161, 228)},
    };
    const ComPtr<IImage> image = Open(PngFile(FlatPicture({3, 3}, RGB(51, 102, 204))));
    for (const auto& [adjust, expected] : cases) {
        // Adjusting changes the bitmap in place, so each case needs a fresh one.
        const Bitmap bitmap = Decode(image);
        EXPECT_EQ(adjust(*bitmap.As<IBasicBitmapOps>()), S_OK);
        EXPECT_TRUE(SameColor(ColorAt(PixelsOf(bitmap), {2, 2}), expected, 1));
    }
}

TEST_F(Bitmaps, StayAsTheyAreAtGammaOneAndTurnWhiteAtZero)
{
    const Bitmap bitmap = Decode(Open(PngFile(NoisePicture({64, 64}))), {}, PixelFormat16bppRGB565);
    const QImage before = PixelsOf(bitmap);
    bitmap.As<IBasicBitmapOps>()->AdjustGamma(1);
    EXPECT_EQ(PixelsOf(bitmap), before);
    // Anything to the power of zero is one, black included, so all channels end at full.
    EXPECT_EQ(bitmap.As<IBasicBitmapOps>()->AdjustGamma(0), S_OK);
    EXPECT_EQ(PixelsOf(bitmap), FlatPicture({64, 64}, kWhite).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Bitmaps, AreDrawnSmoothlyWhenEnlargedMirroredOrCutOff)
{
    const auto image = Decode(Open(PngFile(QuadrantPicture({2, 2}))), {}, PixelFormat16bppRGB565).As<IImage>();
    const QImage whole = Drawn(image, {0, 0, 100, 100});
    EXPECT_TRUE(HasQuadrants(whole));
    // Halfway between the red and the green pixel each contributes half, which plain pixel
    // repetition would not give.
    EXPECT_TRUE(SameColor(ColorAt(whole, {50, 0}), RGB(128, 128, 0)));
    EXPECT_TRUE(SameColor(ColorAt(whole, {0, 50}), RGB(128, 0, 128)));
    // A rectangle whose right and bottom lie before its left and top mirrors both ways, which
    // swaps the opposite corners.
    EXPECT_TRUE(HasQuadrants(Drawn(image, {100, 100, 0, 0}), {kYellow, kBlue, kGreen, kRed}));
    // The rectangle is still 100 by 100 but starts outside the surface. Cutting it off must not
    // change the scaling, so what remains equals the same part of the whole drawing.
    EXPECT_EQ(Drawn(image, {-40, -30, 60, 70}).copy(0, 0, 60, 70), whole.copy(40, 30, 60, 70));
}

TEST_F(Bitmaps, DrawWhatWasWrittenThroughALock)
{
    for (const PixelFormatID lockFormat : {PixelFormat16bppRGB565, PixelFormat24bppRGB}) {
        const Bitmap bitmap = Decode(Open(PngFile(FlatPicture({64, 64}, kRed))), {}, PixelFormat16bppRGB565);
        // Drawing once before the write matters: whatever is kept from this drawing must not be
        // shown again after the unlock.
        EXPECT_EQ(ColorAt(Drawn(bitmap.As<IImage>(), {0, 0, 8, 8}), {4, 4}), kRed);
        BitmapData data;
        bitmap->LockBits(ImageLockModeWrite, lockFormat, data);
        // Row(Height) is one past the last row, so this fills the padding too. All bits set is
        // white in both formats, and the 24-bit one has to be converted back to the bitmap's 16
        // bits.
        std::fill(data.Row(0), data.Row(data.Height), 0xFF);
        bitmap->UnlockBits(data);
        EXPECT_EQ(ColorAt(Drawn(bitmap.As<IImage>(), {0, 0, 8, 8}), {4, 4}), kWhite);
    }
}

} // namespace
