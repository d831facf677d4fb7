/*
 * Checks how pictures and video frames become bitmaps: fitting, decoding, cropping, encoding and
 * scaling. Most tests write a file or build a bitmap with known pixels, pass it through the shared
 * control and compare the result with the same operation done by QImage or with known colours. The
 * frame tests use static functions and no file. The fixture releases the singleton after each
 * test, so a test may drop its factory without touching the next one.
 */
#include "media/imaging/ImageCtrl.h"
#include "media/frames/FrameBuffer.h"
#include "media/imaging/Encoding.h"
#include "platform/com/MemoryStream.h"
#include "tests/media/Bitmaps.h"
#include "tests/support/DeviceTest.h"

namespace {

class ImageCtrl : public DeviceTest {
protected:
    ~ImageCtrl() override { CImageCtrl::releaseInstance(); }

    CImageCtrl& control = *CImageCtrl::getInstance();
};

TEST_F(ImageCtrl, FitsAPictureIntoABoxWithEvenSides)
{
    // A larger picture shrinks to the box and is centred: 100 x 50 becomes 72 x 36, with (52 - 36)
    // / 2 = 8 above it. A smaller one is not enlarged, but 51 becomes 52 to be even. 300 x 400
    // gives a width of 39, made 40. A side that would shrink to nothing stays at 2, and an empty
    // picture gives an empty rectangle.
    const std::pair<SIZE, RECT> cases[] = {
        {{100, 50}, {0, 8, 72, 44}},   {{40, 30}, {16, 11, 56, 41}},       {{51, 30}, {10, 11, 62, 41}},
        {{144, 104}, {0, 0, 72, 52}},  {{72, 50}, {0, 1, 72, 53}},         {{300, 400}, {16, 0, 56, 52}},
        {{10000, 1}, {0, 25, 72, 27}}, {{1, 90'000'000}, {35, 0, 37, 52}}, {{0, 0}, {}},
    };
    for (const auto& [image, rect] : cases)
        EXPECT_EQ(CImageCtrl::CalcFitRect({72, 52}, image), rect) << image.cx << " x " << image.cy;
}

TEST_F(ImageCtrl, MakesUprightThumbnailsOfEveryFormat)
{
    const QImage picture = QuadrantPicture({201, 101});
    for (const std::string& file : {JpegFile(picture), PngFile(picture), BmpFile(picture), GifFile(picture)}) {
        // All four formats are stored under the name a.jpg, so the decoder has to go by the
        // content and not by the extension.
        Write(u"\\a.jpg", file);
        EXPECT_EQ(control.GetImageSize(u"\\a.jpg"), (SIZE{201, 101}));
        const Thumbnail thumbnail = control.CreateThumbnail(u"\\a.jpg", {72, 52});
        EXPECT_EQ(thumbnail.rect, (RECT{0, 8, 72, 44}));
        EXPECT_EQ(GetBitmapRect(thumbnail.bitmap.get()).Size(), thumbnail.rect.Size());
        EXPECT_TRUE(HasQuadrants(PixelsOf(thumbnail.bitmap.get())));
    }
}

TEST_F(ImageCtrl, ShowsTransparencyOnTheWindowColour)
{
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    Write(u"\\a.png", PngFile(clear));
    const Thumbnail thumbnail = control.CreateThumbnail(u"\\a.png", {72, 52});
    EXPECT_TRUE(SameColor(ColorAt(PixelsOf(thumbnail.bitmap.get()), {4, 4}), GetSysColor(COLOR_WINDOW)));

    const COLORREF window = GetSysColor(COLOR_WINDOW);
    QImage png;
    for (const TransparentFile& file : TransparentFiles(HalfClearPicture({100, 50}))) {
        SCOPED_TRACE(file.format);
        Write(u"\\b" + file.extension, file.bytes);
        const QImage shown = PixelsOf(control.CreateThumbnail(u"\\b" + file.extension, {72, 52}).bitmap.get());
        // The two clear quadrants must show the window colour, the other two their own.
        EXPECT_TRUE(HasQuadrants(shown, {window, kGreen, kBlue, window}));
        // The first file sets the reference; the later formats must match it pixel for pixel,
        // which is stricter than the quadrant check.
        if (png.isNull())
            png = shown;
        EXPECT_TRUE(shown == png) << "not as the PNG";
    }
}

TEST_F(ImageCtrl, FailsWithoutAPictureOrWithoutAFactory)
{
    Write(u"\\empty.jpg", "");
    Write(u"\\text.jpg", "no picture");
    Write(u"\\good.png", PngFile(QuadrantPicture({8, 8})));
    // A path counts as refused when all three ways into the decoder fail, so one that still
    // answers makes the test fail.
    const auto isRefused = [&](std::u16string_view path) {
        return !control.IsDecodable(path) && !control.GetImageSize(path) &&
               !control.CreateThumbnail(path, {72, 52}).bitmap;
    };
    for (const auto* path : {u"\\empty.jpg", u"\\text.jpg", u"\\missing.jpg"})
        EXPECT_TRUE(isRefused(path));
    control.ReleaseFactory();
    EXPECT_TRUE(isRefused(u"\\good.png"));
}

TEST_F(ImageCtrl, CutsARectangleByCloneOrThroughScratchPages)
{
    const QImage picture = NumberedPicture({91, 70});
    // Right and bottom are exclusive: {90, 69, 91, 70} is the last single pixel of a 91 x 70
    // picture. The first rectangle has odd sides and an odd offset, the third is the whole
    // picture.
    for (const RECT rect : {RECT{3, 5, 54, 66}, RECT{90, 69, 91, 70}, RECT{0, 0, 91, 70}}) {
        const QImage expected = picture.copy(rect.left, rect.top, rect.Width(), rect.Height());
        EXPECT_EQ(PixelsOf(control.CutRectangle(BitmapOf(picture), rect)), expected);
        EXPECT_EQ(PixelsOf(control.CropBitmap(BitmapOf(picture), rect)), expected);
    }
    // One rectangle for each way to be invalid: a negative left, a right beyond 91, a bottom
    // beyond 70, and no width.
    for (const RECT outside : {RECT{-1, 0, 5, 5}, RECT{0, 0, 92, 5}, RECT{0, 0, 5, 71}, RECT{5, 5, 5, 9}})
        EXPECT_FALSE(control.CutRectangle(BitmapOf(picture), outside));

    // CropBitmap() gives an empty pointer for this 24-bit bitmap, though the rectangle lies inside
    // it.
    ComPtr<IBitmapImage> deep;
    control.GetFactory()->CreateNewBitmap({8, 8}, PixelFormat24bppRGB, deep);
    EXPECT_FALSE(control.CropBitmap(deep, {0, 0, 4, 4}));
}

TEST_F(ImageCtrl, KeepsExifDataInAFileAfterACropButNotInAStream)
{
    IImagingFactory& factory = *control.GetFactory();
    Write(u"\\a.jpg", JpegFile(QuadrantPicture({32, 32}), {.orientation = 6, .camera = "Box"}));
    ComPtr<IImage> image;
    ComPtr<IBitmapImage> bitmap;
    factory.CreateImageFromFile(u"\\a.jpg", image);
    // The picture is decoded to plain pixels and then cropped, so the EXIF data has to be carried
    // along by the bitmaps to reach the saved file.
    factory.CreateBitmapFromImage(*image, {}, PixelFormat16bppRGB565, InterpolationHintDefault, bitmap);
    const auto part = control.CropBitmap(std::move(bitmap), {8, 8, 24, 24}).As<IImage>();

    ASSERT_EQ(EncodeImageToFile(factory, *part, ImageFormatJPEG, u"\\b.jpg"), S_OK);
    const SavedPicture saved = ReadPicture(Contents(u"\\b.jpg"));
    EXPECT_EQ(saved.extras.camera, "Box");
    EXPECT_EQ(saved.extras.orientation, 6);

    const auto stream = MakeComObject<platform::MemoryStream>();
    // There is no encoder for this format. The refused call must leave the stream fit for use, as
    // the JPEG goes into the same one.
    EXPECT_EQ(EncodeToStream(factory, *part, ImageFormatWBMP, *stream), E_ABORT);
    ASSERT_EQ(EncodeToStream(factory, *part, ImageFormatJPEG, *stream), S_OK);
    const SavedPicture bare = ReadPicture(std::string(stream->Bytes().begin(), stream->Bytes().end()));
    EXPECT_EQ(bare.size, (SIZE{16, 16}));
    EXPECT_FALSE(bare.hasExif);
}

TEST_F(ImageCtrl, ScalesAFrameIntoATargetAndKeepsItsShape)
{
    const std::tuple<SIZE, SIZE, SIZE> cases[] = {{{176, 144}, {70, 50}, {62, 50}}, {{320, 120}, {71, 51}, {70, 26}}};
    // The height stays at 2 even where the target is 1 high.
    EXPECT_EQ(CImageCtrl::CalcScaleGeometry({4000, 2}, {70, 1}), (SIZE{70, 2}));
    // 176 x 144 into 70 x 50 is limited by the height: 176 * 50 / 144 = 61.1, made 62. In the odd
    // target of 71 x 51 the width is 70, and 70 * 120 / 320 = 26.25 gives 26.
    for (const auto& [size, target, expected] : cases) {
        OwnedFrame source;
        OwnedFrame scaled;
        AllocFrameBuffer(source, size.cx, size.cy, FRAME_FORMAT_YUV420);
        // In YUV a chroma of 128 means no colour, so filling the whole buffer makes it mid-grey.
        // The next line then turns the upper half of the luma white, which lets the two corner
        // checks notice a frame that is upside down.
        std::fill_n(source.y, source.size, 128);
        std::fill_n(source.y, size.cx * size.cy / 2, 255);
        ASSERT_TRUE(CImageCtrl::ScaleFrame(source, scaled, target));
        EXPECT_EQ((SIZE{scaled.width, scaled.height}), expected);

        const QImage pixels = PixelsOf(CImageCtrl::CreateDIBFromFrame(scaled).get());
        EXPECT_TRUE(SameColor(ColorAt(pixels, {0, 0}), kWhite));
        EXPECT_TRUE(SameColor(ColorAt(pixels, {expected.cx - 1, expected.cy - 1}), RGB(128, 128, 128)));
    }
}

TEST_F(ImageCtrl, MakesABitmapOfAnOddFrameButNotOfAnUnknownFormat)
{
    const QImage picture = NumberedPicture({5, 3});
    OwnedFrame frame;
    AllocFrameBuffer(frame, 5, 3, FRAME_FORMAT_RGB565);
    // The frame's rows are 5 * 2 = 10 bytes with nothing between them, while QImage pads each row
    // to a multiple of 4, here 12. One copy of the whole block would shear the picture.
    for (int y = 0; y < 3; ++y)
        std::copy_n(picture.scanLine(y), 10, frame.y + y * 10);
    EXPECT_EQ(PixelsOf(CImageCtrl::CreateDIBFromFrame(frame).get()), picture);

    frame.format = FRAME_FORMAT_RGB24;
    EXPECT_FALSE(CImageCtrl::CreateDIBFromFrame(frame));
}

} // namespace
