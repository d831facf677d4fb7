/*
 * Checks loading, saving and editing of pictures. Edits are collected in a CImageEditInfo and
 * applied in one go by ApplyEditInfo(), whose result is compared with QImage's own transformations
 * or with expected colours. The other tests follow a picture from file to bitmap section and back
 * to a file, including what is left on the disk after a failure. The screen is 240 x 400
 * throughout, which the expected sizes rely on.
 */
#include "media/imaging/ImageLib.h"
#include "media/edit/ImageEditInfo.h"
#include "tests/media/Bitmaps.h"
#include "tests/support/DeviceTest.h"

#include <QTransform>

namespace {

constexpr COLORREF Gray(int level)
{
    return RGB(level, level, level);
}

class ImageLib : public DeviceTest {
protected:
    ~ImageLib() override { CImageLib::releaseInstance(); }

    static ComPtr<IImage> ImageOf(const QImage& picture) { return BitmapOf(picture).As<IImage>(); }

    QImage Edited(const QImage& picture, CImageEditInfo info)
    {
        // info is a copy, so the size set here does not reach the caller, whose edits can go on
        // piling up between calls.
        info.SetImageSize({picture.width(), picture.height()});
        return PixelsOf(library.ApplyEditInfo(BitmapOf(picture), info));
    }

    SavedPicture TodayBackground(const QImage& picture, int level)
    {
        EXPECT_EQ(library.SaveTodayBackground(*ImageOf(picture), u"\\today.gif", level), S_OK);
        return ReadPicture(Contents(u"\\today.gif"));
    }

    CImageLib& library = *CImageLib::getInstance();
};

TEST_F(ImageLib, ShrinksAPictureOnlyWhenItExceedsTheScreenBothWays)
{
    // 1000 x 200 is wider than the screen but not higher, so it stays. 800 x 1600 takes the
    // smaller of 240 / 800 and 400 / 1600, giving 200 x 400. 401 * 240 / 500000 is below 1, and
    // the height is kept at 1.
    const std::pair<SIZE, SIZE> cases[] = {
        {{2048, 1536}, {240, 180}}, {{1000, 200}, {1000, 200}}, {{800, 1600}, {200, 400}}, {{500'000, 401}, {240, 1}}};
    for (const auto& [size, fitted] : cases)
        EXPECT_EQ(CImageLib::FitToScreen(size), fitted) << size.cx << " x " << size.cy;

    Write(u"\\a.png", PngFile(QuadrantPicture({960, 480})));
    CImageLibPicture picture;
    // The failed load comes first to show that the same object can still take a picture
    // afterwards.
    EXPECT_TRUE(FAILED(library.LoadPicture(u"\\missing.png", picture)));
    ASSERT_EQ(library.LoadPicture(u"\\a.png", picture), S_OK);
    EXPECT_EQ(library.GetFitSize(), (SIZE{240, 120}));
    EXPECT_EQ(picture.GetBitmapImage()->GetSize(), (SIZE{240, 120}));
    EXPECT_TRUE(HasQuadrants(PixelsOf(picture.GetHBitmap())));
}

TEST_F(ImageLib, MakesSectionsOfOddWidthsWithoutShearing)
{
    // Seven pixels take 14 bytes at 16 bits and 21 at 24 bits, while rows of a section are padded
    // to multiples of 4, so 16 and 24. Code that ignores the padding shifts each row against the
    // one before.
    const QImage picture = NumberedPicture({7, 5});
    UniqueBitmap section;
    for (const PixelFormatID format : {PixelFormatDontCare, PixelFormat24bppRGB, PixelFormat32bppARGB}) {
        ASSERT_EQ(CImageLib::CreateHBitmapFromBitmap(*BitmapOf(picture), section, format), S_OK);
        EXPECT_EQ(PixelsOf(section.get()), picture) << format;
    }
    EXPECT_EQ(CImageLib::CreateHBitmapFromBitmap(*BitmapOf(picture), section, PixelFormat8bppIndexed), E_INVALIDARG);

    // The requested size is taken as it is, without keeping the picture's shape.
    ASSERT_EQ(library.CreateHBitmapFromImage(*ImageOf(picture), section, {3, 9}), S_OK);
    EXPECT_EQ(GetBitmapRect(section.get()).Size(), (SIZE{3, 9}));
}

TEST_F(ImageLib, SavesWithTheEncoderOfAMimeTypeOrAFormat)
{
    const ComPtr<IImage> image = ImageOf(QuadrantPicture({33, 32}));
    // The name has no extension, so the MIME type alone picks the encoder. Upper case works here,
    // whereas GetEncoderClsid() below matches case exactly and returns an empty CLSID for
    // IMAGE/BMP.
    EXPECT_EQ(library.SaveImageToFile(*image, u"\\a", u"IMAGE/JPEG"), S_OK);
    EXPECT_EQ(ReadPicture(Contents(u"\\a")).format, "jpeg");
    EXPECT_EQ(library.SaveImageInFormat(*image, u"\\b", ImageFormatPNG), S_OK);
    EXPECT_EQ(ReadPicture(Contents(u"\\b")).format, "png");
    EXPECT_NE(library.GetEncoderClsid(u"image/bmp"), CLSID{});
    EXPECT_EQ(library.GetEncoderClsid(u"IMAGE/BMP"), CLSID{});

    // SaveImageToFile() does not overwrite: the PNG saved before must survive the call.
    EXPECT_TRUE(FAILED(library.SaveImageToFile(*image, u"\\b", u"image/jpeg")));
    EXPECT_EQ(ReadPicture(Contents(u"\\b")).format, "png");
    EXPECT_EQ(library.SaveImageToFile(*image, u"\\c", u"image/tiff"), E_ABORT);
    // The write now breaks off part way, and the incomplete file has to be gone afterwards.
    FailWritesAfter(100);
    EXPECT_TRUE(FAILED(library.SaveImageInFormat(*image, u"\\c", ImageFormatBMP)));
    EXPECT_FALSE(Exists(u"\\c"));
}

TEST_F(ImageLib, FlipsWhatTheUserSeesAtEveryRotation)
{
    const QImage picture = NumberedPicture({5, 3});
    for (const int angle : {0, 90, 180, 270}) {
        const QImage turned = picture.transformed(QTransform().rotate(angle));
        CImageEditInfo info;
        info.SetRotation(angle);
        EXPECT_EQ(Edited(picture, info), turned) << angle;
        // A flip is meant for the picture as turned. At 90 degrees, mirroring left to right on the
        // screen equals mirroring the stored picture top to bottom, so flips cannot simply be
        // applied before the rotation.
        info.Flip(FLIP_HORIZONTAL);
        EXPECT_EQ(Edited(picture, info), turned.mirrored(true, false)) << angle;
        info.Flip(FLIP_VERTICAL);
        // The second horizontal flip cancels the first, which leaves the vertical one alone.
        info.Flip(FLIP_HORIZONTAL);
        EXPECT_EQ(Edited(picture, info), turned.mirrored(false, true)) << angle;
    }
}

TEST_F(ImageLib, FlipsAndTurnsThroughScratchPagesAsThePlatformDoes)
{
    const QImage picture = NumberedPicture({61, 47});
    for (const int angle : {90, 180, 270})
        EXPECT_EQ(PixelsOf(library.FlipRotateFallback(BitmapOf(picture), false, false, angle)),
                  picture.transformed(QTransform().rotate(angle)));
    for (const auto& [x, y] : {std::pair{true, false}, {false, true}, {true, true}})
        EXPECT_EQ(PixelsOf(library.FlipRotateFallback(BitmapOf(picture), x, y, 0)), picture.mirrored(x, y));

    // The fallback does either flips or one turn: it refuses a call with nothing to do and one
    // that asks for both. Rotate() refuses 45 degrees.
    EXPECT_FALSE(library.FlipRotateFallback(BitmapOf(picture), false, false, 0));
    EXPECT_FALSE(library.FlipRotateFallback(BitmapOf(picture), true, false, 90));
    EXPECT_FALSE(library.Rotate(BitmapOf(picture), 45));
}

TEST_F(ImageLib, AdjustsBrightnessAndThenContrast)
{
    // The last case settles the order. Three steps of brightness are worth about 54, as 96 falls
    // to 42 at -3. Contrast first would give 104 + 54 = 158; 198 comes from raising the contrast
    // of the brightened level. The tolerance of 8 is one step of a 5-bit colour channel.
    const std::tuple<int, int, int> cases[] = {{5, 0, 185}, {-3, 0, 42}, {0, 10, 104}, {0, -10, 88}, {3, 10, 198}};
    for (const auto& [brightness, contrast, level] : cases) {
        CImageEditInfo info;
        info.SetBrightness(brightness);
        info.SetContrast(contrast);
        EXPECT_TRUE(SameColor(ColorAt(Edited(FlatPicture({4, 4}, Gray(96)), info), {1, 1}), Gray(level), 8))
            << brightness << ", " << contrast;
    }
}

TEST_F(ImageLib, CombinesEffectsUntilTheyAreSwitchedOff)
{
    CImageEditInfo info;
    // The steps build on one another. Red is inverted to cyan, cyan turns to grey 180, and
    // choosing the negative again switches it off, leaving the grey of red, 75. The choice -1 is
    // remembered but changes no effect, and EFFECT_CHOICE_NONE clears them all.
    const std::pair<EffectChoice, COLORREF> steps[] = {{EFFECT_CHOICE_NEGATIVE, RGB(0, 255, 255)},
                                                       {EFFECT_CHOICE_GRAY_SCALE, Gray(180)},
                                                       {EFFECT_CHOICE_NEGATIVE, Gray(75)},
                                                       {EffectChoice{-1}, Gray(75)},
                                                       {EFFECT_CHOICE_NONE, kRed}};
    for (const auto& [choice, color] : steps) {
        info.ToggleEffect(choice);
        EXPECT_EQ(info.GetEffectChoice(), choice);
        EXPECT_TRUE(SameColor(ColorAt(Edited(FlatPicture({16, 16}, kRed), info), {8, 8}), color)) << choice;
    }
}

TEST_F(ImageLib, ResizesToTheTurnedOutputSizeWhenTheWidthChanges)
{
    const QImage picture = QuadrantPicture({128, 96});
    CImageEditInfo info;
    info.SetRotation(90);
    EXPECT_EQ(Edited(picture, info).size(), QSize(96, 128));
    // A height alone changes nothing; the resize starts with the width set below. The output size
    // counts before the turn, so 64 x 48 comes out as 48 x 64.
    info.SetOutputHeight(48);
    EXPECT_EQ(Edited(picture, info).size(), QSize(96, 128));
    info.SetOutputWidth(64);
    EXPECT_EQ(Edited(picture, info).size(), QSize(48, 64));
    EXPECT_EQ(library.ApplyEditInfoNoResize(BitmapOf(picture), info)->GetSize(), (SIZE{96, 128}));

    info.SetSourcePath(u"\\a.jpg");
    // Reset() drops the edits but keeps the path of the source.
    info.Reset();
    EXPECT_EQ(Edited(picture, info).size(), picture.size());
    EXPECT_EQ(info.GetSourcePath(), u"\\a.jpg");
}

TEST_F(ImageLib, FailsThePipelineWhenAnyStepFails)
{
    // Each entry needs a single step of the pipeline, so a step that swallows its error cannot
    // hide behind another that reports it.
    const std::function<void(CImageEditInfo&)> edits[] = {[](auto& info) { info.Flip(FLIP_VERTICAL); },
                                                          [](auto& info) { info.SetRotation(90); },
                                                          [](auto& info) { info.ToggleEffect(EFFECT_CHOICE_SEPIA); },
                                                          [](auto& info) { info.SetBrightness(1); },
                                                          [](auto& info) { info.SetContrast(1); },
                                                          [](auto& info) { info.SetOutputWidth(4); }};
    const ComPtr<IBitmapImage> busy = BitmapOf(QuadrantPicture({16, 16}));
    BitmapData lock;
    // The write lock is held to the end of the test, which keeps the pipeline from getting at the
    // pixels.
    busy->LockBits(ImageLockModeWrite, PixelFormat16bppRGB565, lock);
    for (const auto& edit : edits) {
        CImageEditInfo info;
        info.SetImageSize({16, 16});
        edit(info);
        EXPECT_FALSE(library.ApplyEditInfo(busy, info)) << &edit - edits;
    }
}

TEST_F(ImageLib, StretchesOrCropsTheTodayBackgroundToTheScreen)
{
    // Larger than the screen both ways, so it is stretched to exactly 240 x 400 and loses its
    // shape. The content is BMP in spite of the file's name.
    const SavedPicture stretched = TodayBackground(QuadrantPicture({300, 420}), 0);
    EXPECT_EQ(stretched.format, "bmp");
    EXPECT_EQ(stretched.size, (SIZE{240, 400}));
    EXPECT_TRUE(HasQuadrants(stretched.pixels));

    const QImage wide = NumberedPicture({320, 24});
    // Wider than the screen but lower, so it is cut instead: (320 - 240) / 2 = 40 columns go on
    // either side and the height stays 24.
    EXPECT_EQ(TodayBackground(wide, 0).pixels.convertToFormat(QImage::Format_RGB16), wide.copy(40, 0, 240, 24));

    EXPECT_TRUE(SameColor(ColorAt(TodayBackground(FlatPicture({4, 4}, Gray(64)), 5).pixels, {}), Gray(128), 8));
    // The tolerance is 0 because level 10 has to give pure white.
    EXPECT_TRUE(SameColor(ColorAt(TodayBackground(FlatPicture({4, 4}, Gray(64)), 10).pixels, {}), kWhite, 0));
}

TEST_F(ImageLib, KeepsTheEarlierTodayBackgroundWhenTheDiskIsFull)
{
    Write(u"\\Today\\today.gif", "earlier");
    FailWritesAfter(100);
    EXPECT_TRUE(FAILED(library.SaveTodayBackground(*ImageOf(QuadrantPicture({64, 64})), u"\\Today\\today.gif", 0)));
    EXPECT_EQ(Contents(u"\\Today\\today.gif"), "earlier");
    // A single name in the folder shows that no temporary file was left beside the earlier
    // picture.
    EXPECT_EQ(Names(u"\\Today").size(), 1);
}

} // namespace
