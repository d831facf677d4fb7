/*
 * Loads picture files through CDecodedImage, draws them into memory bitmaps and compares the
 * pixels. The fixture writes each file to one path and fits it into one box. A full-size decode
 * runs on a thread of its own and reports to a window, whose procedure counts the notices. Tests
 * that must delay or fail such a decode swap the shared factory for a hooked one once the picture
 * is loaded. The image has to be destroyed before that factory, because its destructor waits for
 * the thread.
 */
#include "media/imaging/DecodedImage.h"
#include "platform/Windows.h"
#include "tests/media/Bitmaps.h"
#include "tests/support/PhoneTest.h"

#include <future>

namespace {

constexpr SIZE kBox{240, 268};
constexpr std::u16string_view kPath = u"\\a.jpg";

// The platform's factory, but for a hook that may delay or fail a decode.
class HookedFactory : public IImagingFactory {
public:
    explicit HookedFactory(std::function<HRESULT(SIZE)> hook) : m_hook(std::move(hook)) {}

    HRESULT CreateBitmapFromImage(IImage& image, SIZE size, PixelFormatID format, InterpolationHint hint,
                                  ComPtr<IBitmapImage>& bitmap) override
    {
        // The hook sees the requested size first. Its failure is returned without decoding, while
        // a success goes on to a real factory.
        const HRESULT result = m_hook(size);
        return FAILED(result) ? result : NewImagingFactory()->CreateBitmapFromImage(image, size, format, hint, bitmap);
    }

    HRESULT CreateImageFromFile(std::u16string_view, ComPtr<IImage>&) override { return E_NOTIMPL; }
    HRESULT CreateNewBitmap(SIZE, PixelFormatID, ComPtr<IBitmapImage>&) override { return E_NOTIMPL; }
    HRESULT CreateImageDecoder(IStream&, ComPtr<IImageDecoder>&) override { return E_NOTIMPL; }
    std::vector<ImageCodecInfo> GetInstalledEncoders() override { return {}; }
    HRESULT CreateImageEncoderToFile(const CLSID&, std::u16string_view, ComPtr<IImageEncoder>&, ExistingFile) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateImageEncoderToStream(const CLSID&, IStream&, ComPtr<IImageEncoder>&) override { return E_NOTIMPL; }

private:
    std::function<HRESULT(SIZE)> m_hook;
};

class DecodedImage : public PhoneTest {
protected:
    DecodedImage()
    {
        CDecodedImage::InitializeShared(u"Cannot show this");
        // The window procedure has no fixture to refer to, so the counter is static and has to
        // start afresh for each test.
        notices = 0;
        // A window belongs to the thread that creates it, so this one is made on the UI thread for
        // its messages to be handled there.
        window = OnUi([] {
            RegisterClassW({.lpfnWndProc = CountNotices, .lpszClassName = u"Test"});
            return CreateWindowExW(0, u"Test", u"", WS_POPUP, RECT::Of(kBox), nullptr);
        });
    }
    ~DecodedImage() override
    {
        image.reset();
        // The factory outlives the fixture, so a hook left in it would reach the next test.
        g_ptSharedImgFactory.Reset();
    }

    bool Load(const std::string& file, bool readExif = true)
    {
        Write(kPath, file);
        image = std::make_unique<CDecodedImage>();
        return image->Load(kPath, kBox, readExif);
    }

    QImage Drawn(SIZE area, const RECT& target, bool useRotated, int angle, COLORREF beneath = kBlack)
    {
        const UniqueBitmap bitmap(CreateCompatibleBitmap(nullptr, area));
        {
            // The inner scope releases the bitmap before PixelsOf selects it into a DC of its own.
            const MemoryDC memory(bitmap.get());
            FillSolidRect(memory.Dc(), RECT::Of(area), beneath);
            image->Draw(memory.Dc(), area, target, useRotated, angle);
        }
        return PixelsOf(bitmap.get());
    }

    QImage Drawn() { return Drawn({40, 40}, {0, 0, 40, 40}, true, 0); }

    // Hooks capture locals of the test by reference and run on the decoding thread, so a decode
    // must be over before the test body returns.
    static void HookDecodes(std::function<HRESULT(SIZE)> hook)
    {
        g_ptSharedImgFactory = MakeComObject<HookedFactory>(std::move(hook));
    }

    void DecodeFullSize()
    {
        image->StartFullSizeDecode(window);
        Settle();
    }

    static LRESULT CountNotices(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        notices += message == WM_EV_INVALIDATE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    std::unique_ptr<CDecodedImage> image;
    HWND window = nullptr;
    static inline std::atomic<int> notices;
};

TEST_F(DecodedImage, FitsEveryFormatIntoItsBoxAndNeverEnlarges)
{
    // The box is 240 x 268. The first picture is bound by its width, 240 / 800 = 0.3, and the last
    // by its height, 268 / 536 = 0.5, while the middle one fits as it is.
    const std::pair<SIZE, SIZE> sizes[] = {{{800, 600}, {240, 180}}, {{101, 51}, {101, 51}}, {{300, 536}, {150, 268}}};
    for (const auto& [size, fitted] : sizes) {
        const QImage picture = QuadrantPicture(size);
        for (const std::string& file : {JpegFile(picture), BmpFile(picture), PngFile(picture), GifFile(picture)}) {
            ASSERT_TRUE(Load(file));
            EXPECT_EQ(image->GetDisplaySize(), fitted);
            EXPECT_FALSE(image->IsAnimatedGif());
            EXPECT_TRUE(HasQuadrants(Drawn()));
        }
    }
    // The height would be 240 / 10000 = 0.024, but a side stays at least 1 pixel long.
    ASSERT_TRUE(Load(BmpFile(FlatPicture({10000, 1}, kRed))));
    EXPECT_EQ(image->GetDisplaySize(), (SIZE{240, 1}));
}

TEST_F(DecodedImage, DrawsATextForWhatIsNoPicture)
{
    EXPECT_FALSE(Load("no picture"));
    EXPECT_TRUE(image->IsLoadFailed());
    EXPECT_EQ(image->GetPath(), kPath);
    EXPECT_FALSE(image->Rotate(90, kBox));

    // The target is an empty rectangle in the middle of the area, and the text must still leave a
    // mark on the black.
    const QImage drawn = Drawn({200, 40}, {100, 20, 100, 20}, true, 0);
    EXPECT_NE(drawn, FlatPicture({200, 40}, kBlack).convertToFormat(drawn.format()));
}

TEST_F(DecodedImage, FailsToLoadWhatHasAHeaderButCannotBeDecoded)
{
    const QImage picture = NumberedPicture({64, 64}).convertToFormat(QImage::Format_RGB32);
    const std::string png = PngFile(picture);
    // Half of the file keeps the header with its size but lacks the end of the pixel data.
    EXPECT_FALSE(Load(png.substr(0, png.size() / 2)));

    std::string animation = AnimatedGifFile({{FlatPicture({9, 9}, kRed)}, {FlatPicture({9, 9}, kBlue)}});
    ASSERT_TRUE(Load(animation));
    // Bytes 6 to 9 of a GIF hold the width and height of its screen. As the same file loaded
    // before the change, the size alone makes it fail.
    animation.replace(6, 4, "\xFF\xFF\xFF\xFF"); // 65535 x 65535
    EXPECT_FALSE(Load(animation));
}

TEST_F(DecodedImage, StandsAPhotoUprightByItsExifOrientation)
{
    // The columns are the Exif orientation, the rotation reported, the size shown and the colours
    // once upright. The mirrored orientation 2 counts as no rotation. For 6 and 8 the photo stands
    // 400 x 800, and 268 / 800 = 0.335 makes it 134 x 268.
    const std::tuple<int, int, SIZE, Quadrants> cases[] = {
        {1, 0, {240, 120}, kQuadrants},
        {2, 0, {240, 120}, kQuadrants},
        {3, 180, {240, 120}, {kYellow, kBlue, kGreen, kRed}},
        {6, 270, {134, 268}, {kBlue, kRed, kYellow, kGreen}},
        {8, 90, {134, 268}, {kGreen, kYellow, kRed, kBlue}},
    };
    for (const auto& [orientation, rotation, display, upright] : cases) {
        SCOPED_TRACE(orientation);
        ASSERT_TRUE(Load(JpegFile(QuadrantPicture({800, 400}), {.orientation = orientation})));
        EXPECT_EQ(image->GetExifRotation(), rotation);
        EXPECT_EQ(image->GetDisplaySize(), display);
        // The decode happens before turning, so a photo shown at 134 x 268 is decoded at 268 x
        // 134.
        EXPECT_EQ(image->GetDecodeSize(), TurnedSize(display, rotation));

        // Rotating by the rest of the circle stands the photo upright: a rotation of 270 needs 90
        // more. The display size already allowed for this and must not change.
        EXPECT_TRUE(image->Rotate(360 - rotation, kBox));
        EXPECT_EQ(image->GetDisplaySize(), display);
        EXPECT_TRUE(HasQuadrants(Drawn(), upright));

        // Zoomed in on the middle of an area whose sides are odd and unequal.
        DecodeFullSize();
        // The centre is 41 / 2 = 20 and 63 / 2 = 31, both rounded down. Drawing from the unrotated
        // picture needs the angle passed along, with 360 brought back to 0.
        const RECT target = RECT::At({20, 31}, {}).Grown(40, 40);
        EXPECT_TRUE(HasQuadrants(Drawn({41, 63}, target, false, (360 - rotation) % 360), upright));
    }

    ASSERT_TRUE(Load(JpegFile(QuadrantPicture({800, 400}), {.orientation = 6}), false));
    EXPECT_EQ(image->GetExifRotation(), 0);
}

TEST_F(DecodedImage, TakesTheOrientationFromAHeadThatEndsBeforeThePicture)
{
    std::string file = JpegFile(QuadrantPicture({64, 32}), {.orientation = 6});
    // Each turn puts a filler segment of the greatest length before the first quantization table.
    // The length 0xFFFF includes its own two bytes, which leaves 0xFFFD for the filler. Three of
    // them push the picture data back by 196611 bytes, while the orientation stays near the start.
    for (int segment = 0; segment < 3; ++segment)
        file.insert(file.find("\xFF\xDB"), "\xFF\xEB\xFF\xFF" + std::string(0xFFFD, 'x'));
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(image->GetExifRotation(), 270);
}

TEST_F(DecodedImage, ShowsOnlyALargePhotoFromALargeEmbeddedThumbnail)
{
    // The photo is red and its thumbnail blue, so the colour tells which was used. Against the
    // first case, each of the others changes one condition: Exif is not read, the thumbnail is too
    // small, or the photo is. All sizes are 4:3, so the shape plays no part.
    const std::tuple<SIZE, SIZE, bool, COLORREF> cases[] = {
        {{1284, 963}, {320, 240}, true, kBlue},
        {{1284, 963}, {320, 240}, false, kRed},
        {{1284, 963}, {316, 237}, true, kRed},
        {{1280, 960}, {320, 240}, true, kRed},
    };
    for (const auto& [size, thumbnail, readExif, color] : cases) {
        ASSERT_TRUE(Load(JpegFile(FlatPicture(size, kRed), {.thumbnail = FlatPicture(thumbnail, kBlue)}), readExif));
        EXPECT_TRUE(SameColor(ColorAt(Drawn(), {20, 20}), color)) << size.cx << ", " << thumbnail.cx;
    }
}

TEST_F(DecodedImage, DrawsEveryPixelOnceItIsDecodedAtFullSize)
{
    const QImage picture = NumberedPicture({601, 9});
    ASSERT_TRUE(Load(BmpFile(picture.convertToFormat(QImage::Format_RGB32))));
    const auto whole = [&] { return Drawn({601, 9}, {0, 0, 601, 9}, false, 0); };
    // The fitted copy is just 240 pixels wide, so it cannot give back 601 different columns. This
    // also holds once the full-size bitmap is freed.
    EXPECT_NE(whole(), picture);
    DecodeFullSize();
    EXPECT_EQ(whole(), picture);
    image->FreeFullSizeBitmap();
    EXPECT_NE(whole(), picture);
}

TEST_F(DecodedImage, SharpensAPngBeforeItIsDrawnLarger)
{
    const QImage picture = NumberedPicture({601, 9});
    ASSERT_TRUE(Load(PngFile(picture)));
    DecodeFullSize();
    DecodeFullSize();
    // For a PNG the second request has nothing to do and sends no notice. IsFullSizeDecoded stays
    // false, although the sharper pixels are there for drawing.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(image->IsFullSizeDecoded());
    std::filesystem::resize_file(HostPath(kPath), 0); // so the drawing cannot decode it
    EXPECT_EQ(Drawn({601, 9}, {0, 0, 601, 9}, false, 0), picture);

    // It may go while its thread is at work.
    ASSERT_TRUE(Load(PngFile(QuadrantPicture({1000, 1000}))));
    // The drawing asks for more than the fitted size while the thread may still be busy with the
    // same file.
    image->StartFullSizeDecode(window);
    EXPECT_TRUE(HasQuadrants(Drawn({400, 400}, {0, 0, 400, 400}, false, 0)));
    image.reset();
}

TEST_F(DecodedImage, RetriesTheStoredSizeInTenthsWhileMemoryIsShort)
{
    ASSERT_TRUE(Load(JpegFile(QuadrantPicture({326, 244}), {.orientation = 6})));
    std::vector<SIZE> sizes;
    HRESULT failure = E_FAIL;
    // More failures than there are attempts, so that every attempt fails until this is lowered.
    std::size_t failures = 100;
    HookDecodes([&](SIZE size) {
        sizes.push_back(size);
        return sizes.size() > failures ? S_OK : failure;
    });

    DecodeFullSize();
    // A failure other than a lack of memory ends the decode at the first size. The exchange also
    // empties the list, which restarts the hook's count.
    EXPECT_EQ(std::exchange(sizes, {}).size(), 1);
    failure = E_OUTOFMEMORY;
    DecodeFullSize();
    // The last attempt is at two tenths: 326 * 0.2 = 65.2 and 244 * 0.2 = 48.8, both rounded down.
    EXPECT_EQ(std::exchange(sizes, {}).back(), (SIZE{65, 48}));
    EXPECT_FALSE(image->IsFullSizeDecoded());

    // The first two sizes fail and the third is decoded. The second request finds the picture done
    // and asks for no further size.
    failures = 2;
    DecodeFullSize();
    DecodeFullSize();
    EXPECT_TRUE(image->IsFullSizeDecoded());
    EXPECT_EQ(notices, 4) << "also after a failure, and when there was nothing left to do";
    // Ten, nine and eight tenths of the stored size. Orientation 6 doesn't swap the sides, since
    // turning comes after decoding.
    EXPECT_EQ(sizes, (std::vector<SIZE>{{326, 244}, {293, 219}, {260, 195}}));
}

TEST_F(DecodedImage, DrawsDuringAFullSizeDecodeAndOutlivesIt)
{
    ASSERT_TRUE(Load(JpegFile(QuadrantPicture({400, 300}))));
    std::promise<void> drawn;
    std::atomic<int> decodes = 0;
    HookDecodes([&](SIZE) {
        // The decode is held here until the drawing is done, so a drawing that waited for it would
        // hang. A future can be fetched just once from a promise, which fits the single decode
        // expected.
        drawn.get_future().wait();
        ++decodes;
        return S_OK;
    });
    image->StartFullSizeDecode(window);
    // A request during a running decode must not start another.
    image->StartFullSizeDecode(window);
    EXPECT_TRUE(image->IsDecoding());
    EXPECT_TRUE(HasQuadrants(Drawn({40, 40}, {0, 0, 40, 40}, false, 0)));
    drawn.set_value();
    // Destroying the image waits for the thread, so the count is final on the next line and the
    // hook's locals are still alive.
    image.reset();
    EXPECT_EQ(decodes, 1);
}

TEST_F(DecodedImage, WaitsForADecodeThatHasNotBegunYet)
{
    const std::string file = JpegFile(QuadrantPicture({16, 16}));
    // Whether the thread has started by the time the image goes is a matter of timing, hence the
    // many rounds.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(Load(file));
        image->StartFullSizeDecode(window);
        image.reset();
        // The trace shows that the decode ran and was not dropped. It is cleared afterwards so
        // that it cannot vouch for the next round.
        ASSERT_NE(DebugOutput().find("Big("), std::string::npos);
        ClearDebugOutput();
    }
}

// As the viewer and the slide show draw it, and zoomed in after a decode at full size.
TEST_F(DecodedImage, BlendsTransparencyOnWhatLiesBeneathInEveryFormat)
{
    constexpr SIZE kSize{200, 120};
    constexpr SIZE kZoomed{400, 240};
    constexpr COLORREF kBeneath = RGB(90, 90, 90);
    // The first and last quadrants are transparent and show the grey beneath.
    constexpr Quadrants kShown{kBeneath, kGreen, kBlue, kBeneath};
    std::optional<std::pair<QImage, QImage>> png;
    for (const TransparentFile& file : TransparentFiles(HalfClearPicture(kSize))) {
        SCOPED_TRACE(file.format);
        ASSERT_TRUE(Load(file.bytes));
        const QImage shown = Drawn(kSize, RECT::Of(kSize), true, 0, kBeneath);
        image->Rotate(360, kBox); // as the viewer has it turned upright
        // A full turn makes a rotated copy, which must keep the transparency and match to the
        // pixel.
        EXPECT_TRUE(Drawn(kSize, RECT::Of(kSize), true, 0, kBeneath) == shown);
        DecodeFullSize();
        const QImage zoomed = Drawn(kZoomed, RECT::Of(kZoomed), false, 0, kBeneath);
        EXPECT_TRUE(HasQuadrants(shown, kShown));
        EXPECT_TRUE(HasQuadrants(zoomed, kShown));
        // The first file's drawings become the measure for the other formats, both at the stored
        // size and at twice that.
        if (!png)
            png = {shown, zoomed};
        EXPECT_TRUE(shown == png->first) << "not as the PNG";
        EXPECT_TRUE(zoomed == png->second) << "not as the PNG";
    }
}

TEST_F(DecodedImage, PlaysAGifRoundAndRound)
{
    const auto frame = [](COLORREF color, int delay) { return GifFrame{FlatPicture({9, 9}, color), delay}; };
    // GIF delays are in hundredths of a second and the image reports milliseconds, so 5 becomes
    // 50. A delay of 0 is played as 100.
    ASSERT_TRUE(Load(AnimatedGifFile({frame(kRed, 0), frame(kGreen, 5), frame(kBlue, 20)})));
    ASSERT_TRUE(image->IsAnimatedGif());
    EXPECT_EQ(image->GetFirstFrameDelay(), 100);
    EXPECT_TRUE(SameColor(ColorAt(Drawn(), {20, 20}), kRed));
    for (const auto& [color, delay] : {std::pair{kGreen, 50U}, {kBlue, 200U}, {kRed, 100U}, {kGreen, 50U}}) {
        // Asking for the delay also moves on to the next frame, so it has to come before the
        // drawing. After blue the round starts again with red and its 100.
        EXPECT_EQ(image->GetNextFrameDelay(), delay);
        EXPECT_TRUE(SameColor(ColorAt(Drawn(), {20, 20}), color));
    }
}

} // namespace
