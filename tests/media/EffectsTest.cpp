/*
 * Checks the grey, negative and sepia effects at two levels. Whole bitmaps go through
 * CImageLib::ApplyEffects and are compared by decoded colour within a tolerance, while the sepia
 * functions are called directly on small buffers and compared byte for byte. The direct tests also
 * cover status codes and stopping through the progress callback.
 */
#include "media/edit/SepiaEffect.h"
#include "media/imaging/ImageLib.h"
#include "tests/support/ImagingFixture.h"

namespace {

using Effects = ImagingFixture;

TEST_F(Effects, RunAsGreyThenNegativeThenSepiaAtEveryDepth)
{
    struct Case {
        bool grayScale, sepia, negative;
        COLORREF expected;
    };
    // Grey gives 123 and its negative 255 - 123 = 132. With all three the result is still brown,
    // red above blue, which a negative taken after the sepia would turn bluish.
    constexpr Case kCases[] = {
        {true, false, false, RGB(123, 123, 123)}, {false, false, true, RGB(55, 155, 205)},
        {false, true, false, RGB(135, 114, 84)},  {true, false, true, RGB(132, 132, 132)},
        {true, true, true, RGB(141, 120, 90)},
    };
    const ComPtr<IImage> image = Open(PngFile(FlatPicture({37, 131}, RGB(200, 100, 50))));
    for (const PixelFormatID format : {PixelFormat16bppRGB565, PixelFormat24bppRGB, PixelFormat32bppARGB}) {
        for (const auto& [grayScale, sepia, negative, expected] : kCases) {
            const QImage result =
                PixelsOf(CImageLib::ApplyEffects(Decode(image, {}, format), grayScale, sepia, negative));
            // A five-bit channel moves in steps of about 8, hence the wider tolerance at 16 bits.
            for (const POINT corner : {POINT{0, 0}, POINT{36, 130}})
                EXPECT_TRUE(SameColor(ColorAt(result, corner), expected, format == PixelFormat16bppRGB565 ? 6 : 2));
        }
    }
}

TEST_F(Effects, WorkOnARecompressedCopyAndKeepTheProperties)
{
    const Bitmap bitmap = Decode(Open(JpegFile(NoisePicture({32, 32}), {.orientation = 6, .quality = 100})));
    QImage exact = PixelsOf(bitmap);
    exact.invertPixels();
    EXPECT_EQ(CImageLib::ApplyEffects(bitmap, false, false, true), bitmap);
    // Noise does not survive another JPEG pass bit for bit, so a result equal to the plain
    // inversion would mean that no recompression took place.
    EXPECT_NE(PixelsOf(bitmap), exact);
    EXPECT_EQ(ReadPicture(Encoded(bitmap)).extras.orientation, 6);
}

TEST_F(Effects, FailWithThePixelsUnchanged)
{
    // JPEG holds each side in 16 bits, at most 65535, so this width cannot be recompressed.
    const Bitmap tooWideForJpeg = Decode(Open(PngFile(FlatPicture({70'000, 1}, kRed))));
    EXPECT_FALSE(CImageLib::ApplyEffects(tooWideForJpeg, true, false, false));
    EXPECT_EQ(ColorAt(PixelsOf(tooWideForJpeg), {0, 0}), kRed);

    Bitmap indexed;
    factory->CreateNewBitmap({4, 4}, PixelFormat8bppIndexed, indexed);
    EXPECT_FALSE(CImageLib::ApplyEffects(indexed, true, false, false));
}

TEST(Sepia, TonesTheRowsAskedForByTheirLightness)
{
    // Bytes lie in the order blue, green, red: the last pixel is RGB(200, 100, 50) and becomes
    // RGB(135, 114, 84), as in the table of cases above.
    std::array<BYTE, 9> deep{0, 0, 0, 255, 255, 255, 50, 100, 200};
    EXPECT_EQ(SepiaEffect_ProcessRows({deep.data(), {3, 1}, 24, 9}), KIT_OK);
    EXPECT_EQ(deep, (std::array<BYTE, 9>{0, 23, 29, 193, 214, 224, 84, 114, 135}));

    std::array<WORD, 3> column{0xFFFF, 0xFFFF, 0xFFFF};
    // The trailing 1, 1 pick the middle row alone. Its colour packs as 220 >> 3 = 27, 211 >> 2 =
    // 52 and 190 >> 3 = 23, which is 0xDE97.
    SepiaEffect_ProcessRows({reinterpret_cast<BYTE*>(column.data()), {1, 3}, 16, 2, 1, 1});
    EXPECT_EQ(column, (std::array<WORD, 3>{0xFFFF, 0xDE97, 0xFFFF})); // lightness 250: (220, 211, 190)

    EXPECT_EQ(SepiaEffect_ProcessRows({deep.data(), {1, 1}, 32, 4}), KIT_BAD_DEPTH);
    EXPECT_EQ(SepiaEffect_ProcessRows({nullptr, {1, 1}, 24, 4}), KIT_BAD_ARGUMENT);
}

TEST(Sepia, ReportsItsProgressAndStopsWhenTold)
{
    std::array<BYTE, 9> pixels{};
    std::vector<int> reports;
    const KitProgress untilSixty = [](int percent, void* data) {
        static_cast<std::vector<int>*>(data)->push_back(percent);
        return percent < 60;
    };
    // Three rows report a third each, rounded up: 34, then 67, which ends the run. The six images
    // below match 50 + 50 * n / 6 rounded down: 58, then 66.
    EXPECT_EQ(SepiaEffect_ProcessRows({pixels.data(), {1, 3}, 24, 3}, untilSixty, &reports), KIT_STOPPED);
    const KitImage image{24, std::vector(6, KitImageDescriptor{KIT_BGR24, {1, 1}, 3, pixels.data()})};
    EXPECT_EQ(SepiaEffect_Apply(&image, untilSixty, &reports), KIT_STOPPED);
    EXPECT_EQ(reports, (std::vector{34, 67, 58, 66}));
}

} // namespace
