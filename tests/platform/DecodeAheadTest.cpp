/*
 * Checks that pictures decoded in the background are handed out once, at a fitting size, and only
 * for the file contents they came from. A test writes pictures, hints at their paths with a
 * purpose and a box, waits for the work to end, then takes the result directly or through the
 * ordinary imaging calls. The last test skips the waiting and lets two threads hint, fetch and
 * stop at once.
 */
#include "platform/imaging/DecodeAhead.h"
#include "platform/files/Mounts.h"
#include "tests/support/ImagingFixture.h"

#include <thread>

using namespace std::chrono_literals;

namespace {

class DecodingAhead : public ImagingFixture {
public:
    // Returns once the file is old enough to be decoded ahead.
    platform::PictureFile WritePicture(const std::u16string& path, const std::string& bytes)
    {
        Write(path, bytes);
        platform::PictureFile file;
        file.Open(*platform::ToHostPath(path));
        while (!file.Version())
            std::this_thread::sleep_for(1ms);
        return file;
    }

    // Waits for the work to finish, so that a picture missing afterwards was dropped or refused
    // and is not merely late.
    static void Hint(DecodeFor purpose, const std::vector<std::u16string>& paths, SIZE box)
    {
        DecodeAhead(purpose, paths, box);
        platform::WaitForDecodingAhead();
    }

    // Asking takes the picture away, so a second call for it gives the empty size, as does a
    // request that nothing fits.
    static SIZE Taken(const platform::PictureFile& file, SIZE size) { return TakeDecodedAhead(file, size).Size(); }

    const std::string photo = JpegFile(QuadrantPicture({800, 600}));
};

TEST_F(DecodingAhead, ServesARoundedSizeOnceButNoLargerOne)
{
    const platform::PictureFile file = WritePicture(u"\\a.jpg", photo);
    // 800 by 600 fits into this box as 100 by 75. The missing file comes first to show that it
    // does not stop the rest.
    Hint(DecodeFor::Viewing, {u"\\missing.jpg", u"\\a.jpg"}, {100, 200});
    // A refused request must leave the picture in place for the next line, where one pixel more
    // each way still counts as the same size.
    EXPECT_EQ(Taken(file, {800, 600}), SIZE{});
    EXPECT_EQ(Taken(file, {101, 76}), (SIZE{100, 75}));
    EXPECT_EQ(Taken(file, {100, 75}), SIZE{});

    Hint(DecodeFor::Viewing, {u"\\a.jpg"}, {100, 200});
    // These are the box's sides exchanged, which is still larger than the 100 by 75 that was
    // decoded.
    EXPECT_EQ(Taken(file, {200, 100}), SIZE{});
}

TEST_F(DecodingAhead, ServesAPhotoThatIsShownTurned)
{
    const platform::PictureFile file =
        WritePicture(u"\\a.jpg", JpegFile(QuadrantPicture({800, 600}), {.orientation = 6}));
    // Orientation 6 shows the photo as 600 by 800, which fills this box. The picture is taken in
    // the file's own layout, hence 200 by 150 below.
    Hint(DecodeFor::Viewing, {u"\\a.jpg"}, {150, 200});
    EXPECT_EQ(Taken(file, {200, 150}), (SIZE{200, 150}));
}

TEST_F(DecodingAhead, IsTakenByTheOrdinaryCalls)
{
    const platform::PictureFile file = WritePicture(u"\\a.jpg", photo);
    const std::function<QImage(const ComPtr<IImage>&)> calls[] = {
        [](const auto& image) {
            return Thumbnail(image, {100, 76});
        },
        [this](const auto& image) {
            return PixelsOf(Decode(image, {100, 75}, PixelFormat16bppRGB565));
        },
        [](const auto& image) {
            return Drawn(image, {0, 0, 100, 75});
        },
    };
    for (const auto& call : calls) {
        Hint(DecodeFor::Viewing, {u"\\a.jpg"}, {100, 100});
        // The crop leaves the part that all three calls cover, as the thumbnail's box is one row
        // higher.
        EXPECT_TRUE(HasQuadrants(call(OpenFile(u"\\a.jpg")).copy(0, 0, 100, 75)));
        // Nothing is left to take, so the call above used the prepared picture and did not decode
        // the file by itself.
        EXPECT_EQ(Taken(file, {100, 75}), SIZE{});
    }
}

TEST_F(DecodingAhead, DropsOnlyTheOldHintOfTheSameKind)
{
    const platform::PictureFile a = WritePicture(u"\\a.jpg", photo);
    const platform::PictureFile b = WritePicture(u"\\b.jpg", photo);
    const platform::PictureFile c = WritePicture(u"\\c.jpg", photo);
    Hint(DecodeFor::Viewing, {u"\\c.jpg"}, {100, 100});
    Hint(DecodeFor::Thumbnails, {u"\\a.jpg", u"\\b.jpg"}, {40, 40});
    Hint(DecodeFor::Thumbnails, {u"\\b.jpg"}, {30, 30});
    // The second thumbnail hint no longer names a.jpg, so its picture is gone. The viewing hint
    // for c.jpg is of another kind and survives both.
    EXPECT_EQ(Taken(a, {40, 30}), SIZE{});
    // 80 by 60 is twice the 40 by 30 that fits the first box, so this is the first hint's picture.
    EXPECT_EQ(Taken(b, {30, 23}), (SIZE{80, 60})) << "the work for the larger box is kept";
    EXPECT_NE(Taken(c, {100, 75}), SIZE{});
}

TEST_F(DecodingAhead, NeverServesAFileThatHasChanged)
{
    const std::string red = BmpFile(FlatPicture({80, 60}, kRed));
    const std::string blue = BmpFile(FlatPicture({80, 60}, kBlue));
    // The hint comes once when the file is old enough to be decoded ahead and once straight after
    // the write.
    for (const bool settled : {true, false}) {
        settled ? void(WritePicture(u"\\a.bmp", red)) : Write(u"\\a.bmp", red);
        const auto modified = std::filesystem::last_write_time(HostPath(u"\\a.bmp"));
        Hint(DecodeFor::Thumbnails, {u"\\a.bmp"}, {40, 40});
        WritePicture(u"\\a.bmp", blue);
        // Both bitmaps have the same dimensions and so the same file size. With the old time put
        // back, neither size nor modification time tells them apart.
        std::filesystem::last_write_time(HostPath(u"\\a.bmp"), modified);
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(ColorAt(Thumbnail(OpenFile(u"\\a.bmp"), {40, 30}), {5, 5}), kBlue);
    }
}

TEST_F(DecodingAhead, GivesEachFileItsOwnPictureWhileHintsComeAndGo)
{
    std::vector<std::u16string> paths;
    // Neighbours differ by 20 in red, far more than JPEG loss, so a picture served for the wrong
    // file is noticed. The twelfth reaches 220 and still fits a byte.
    const auto colorOf = [](std::size_t index) { return RGB(static_cast<int>(index) * 20, 0, 0); };
    for (char16_t name = u'a'; name < u'm'; ++name) {
        WritePicture({u'\\', name}, JpegFile(FlatPicture({640, 480}, colorOf(paths.size()))));
        paths.push_back({u'\\', name});
    }
    const auto browse = [&](DecodeFor purpose) {
        for (std::size_t first = 0; first < paths.size(); ++first) {
            // Each hint drops the file already passed, and the box widens by one at every second
            // file, so old work is sometimes reusable and sometimes for another box.
            DecodeAhead(purpose, std::span(paths).subspan(first), {60 + LONG(first / 2), 60});
            EXPECT_TRUE(SameColor(ColorAt(Thumbnail(OpenFile(paths[first]), {60, 46}), {5, 5}), colorOf(first), 4));
            if (first % 5 == 0)
                StopDecodingAhead();
        }
    };
    // Declared after all that browse refers to, so it is joined before any of that is destroyed.
    const std::jthread other(browse, DecodeFor::Viewing);
    browse(DecodeFor::Thumbnails);
}

} // namespace
