/*
 * Generates videos with chosen containers, codecs and sizes, writes them to the device and asks
 * the image control for a thumbnail, a size and a duration. Make joins the writing to the decoding
 * and leaves the details in info, which a test reads before it calls Make again. The later tests
 * feed it misnamed, inflated or damaged files, which must end in an empty bitmap rather than in a
 * crash, a huge allocation or messages on standard error.
 */
#include "media/imaging/ImageCtrl.h"
#include "platform/Graphics.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Pictures.h"
#include "tests/support/Videos.h"

#include <QtEndian>
#include <gmock/gmock.h>

#include <random>

using testing::HasSubstr;

namespace {

constexpr SIZE kBox{70, 50};

class VideoThumbnail : public DeviceTest {
protected:
    // Runs before the DeviceTest destructor, so the control goes while the device still stands,
    // and the next test gets a new instance.
    ~VideoThumbnail() override { CImageCtrl::releaseInstance(); }

    // Clearing info first keeps the last video's figures from passing for this one's.
    Thumbnail Make(std::u16string_view path, std::string_view bytes)
    {
        Write(path, bytes);
        info = {};
        return control.CreateVideoThumbnail(path, kBox, &info);
    }

    static COLORREF PixelOf(const Thumbnail& thumbnail, POINT point)
    {
        return GetPixel(MemoryDC(thumbnail.bitmap.get()).Dc(), point);
    }

    CImageCtrl& control = *CImageCtrl::getInstance();
    VideoInfo info;
};

TEST_F(VideoThumbnail, ShowsTheFirstPictureOfEveryCodecInItsColours)
{
    const std::pair<std::u16string_view, VideoRecipe> cases[] = {
        {u"\\a.MP4", {"mp4", "mpeg4"}},    {u"\\a.mp4", {.encoder = "libx264", .sound = true}},
        {u"\\a.3gp", {"3gp", "h263"}},     {u"\\a.3g2", {"3g2", "mpeg4"}},
        {u"\\a.3gpp", {"3gp", "libx264"}}, {u"\\a.avi", {"avi", "mjpeg"}},
        {u"\\b.avi", {"avi", "mpeg4"}},    {u"\\c.avi", {"avi", "libx264"}},
    };
    // Copied rather than referenced, because the recipe gets its colours below while the table is
    // const.
    for (auto [path, recipe] : cases) {
        SCOPED_TRACE(std::string(recipe.container) + " " + recipe.encoder);
        // 176 by 144 splits into quarters at x = 88 and y = 72. Later frames are plain blue, so a
        // thumbnail taken from the wrong frame fails the colour checks.
        recipe.colour = [](int x, int y, int frame) {
            constexpr std::uint32_t kFirst[2][2] = {{0xC83232, 0x32C832}, {0x000000, 0xFFFFFF}};
            return frame == 0 ? kFirst[y / 72][x / 88] : 0x0000FF;
        };
        const Thumbnail thumbnail = Make(path, VideoBytes(recipe));
        ASSERT_TRUE(thumbnail.bitmap) << DebugOutput();
        // Height sets the scale: 144 becomes 50 and 176 about 61, widened to 62. Centred in 70,
        // that leaves 4 on the left.
        EXPECT_EQ(thumbnail.rect, (RECT{4, 0, 66, 50}));
        EXPECT_EQ(GetObject(thumbnail.bitmap.get()).bmWidth, 62);
        EXPECT_TRUE(SameColor(PixelOf(thumbnail, {15, 12}), RGB(200, 50, 50), 12));
        EXPECT_TRUE(SameColor(PixelOf(thumbnail, {45, 12}), RGB(50, 200, 50), 12));
        EXPECT_TRUE(SameColor(PixelOf(thumbnail, {15, 37}), kBlack, 8));
        EXPECT_TRUE(SameColor(PixelOf(thumbnail, {45, 37}), kWhite, 8));
        EXPECT_EQ(info.size, (SIZE{176, 144}));
        EXPECT_EQ(info.duration, 1500);

        const VideoInfo alone = control.GetVideoInfo(path).value_or(VideoInfo());
        EXPECT_EQ(alone.size, info.size);
        EXPECT_EQ(alone.duration, 1500);
    }
}

TEST_F(VideoThumbnail, TakesSmallOddAndVeryShortVideos)
{
    // A video smaller than the box is not enlarged, only centred: (70 - 40) / 2 = 15 and (50 - 30)
    // / 2 = 10.
    EXPECT_EQ(Make(u"\\a.mp4", VideoBytes({.width = 40, .height = 30})).rect, (RECT{15, 10, 55, 40}));
    EXPECT_TRUE(Make(u"\\a.mp4", VideoBytes({.encoder = "libx264", .frames = 1})).bitmap);
    // Scaled to a width of 70, the height would be 0.035 of a pixel, and there must still be a
    // bitmap.
    EXPECT_TRUE(Make(u"\\a.avi", VideoBytes({"avi", "mjpeg", 4000, 2, 1})).bitmap);

    const Thumbnail odd = Make(u"\\a.avi", VideoBytes({"avi", "mjpeg", 41, 31}));
    EXPECT_EQ(info.size, (SIZE{41, 31}));
    // The video's own last column and row are 40 and 30, so this point lies one beyond them.
    EXPECT_TRUE(SameColor(PixelOf(odd, {41, 31}), kWhite));
}

TEST_F(VideoThumbnail, KeepsWhatItLearntWhenThereIsNoPicture)
{
    EXPECT_FALSE(Make(u"\\a.avi", VideoBytes({"avi", "msmpeg4v2"})).bitmap);
    EXPECT_THAT(DebugOutput(), HasSubstr("Unknown codec in file \\a.avi"));
    EXPECT_EQ(info.duration, 1500);
    // The failed thumbnail reports a duration but no size, while GetVideoInfo finds the size in
    // the same file.
    EXPECT_EQ(info.size, SIZE());
    EXPECT_EQ(control.GetVideoInfo(u"\\a.avi").value_or(VideoInfo()).size, (SIZE{176, 144}));

    EXPECT_FALSE(Make(u"\\sound.mp4", VideoBytes({.encoder = nullptr})).bitmap);
    EXPECT_NEAR(info.duration, 1500, 150);
}

TEST_F(VideoThumbnail, ReadsOnlyTheContainerThatTheNamePromises)
{
    const std::string video = VideoBytes();
    Write(u"\\real.mp4", video);
    // The videos would be readable under a fitting name. In "\\a.mp4\\name" the extension belongs
    // to the folder, and the list is a script that would lead the reader on to real.mp4.
    const std::pair<std::u16string_view, std::string> cases[] = {
        {u"\\a.m4v", video},  {u"\\a.mp4\\name", video},
        {u"\\a.avi", video},  {u"\\b.mp4", VideoBytes({"matroska"})},
        {u"\\empty.mp4", ""}, {u"\\list.avi", "ffconcat version 1.0\nfile " + HostPath(u"\\real.mp4").string() + "\n"},
    };
    for (const auto& [path, bytes] : cases) {
        EXPECT_FALSE(Make(path, bytes).bitmap);
        EXPECT_FALSE(control.GetVideoInfo(path));
    }
    EXPECT_FALSE(control.GetVideoInfo(u"\\gone.mp4"));
    EXPECT_THAT(DebugOutput(), HasSubstr("Warning: File \\gone.mp4 cannot be accessed."));
}

// A few bytes of an index can claim samples by the million, and every track can do so again.
TEST_F(VideoThumbnail, RefusesAnIndexThatWouldFillTheMemory)
{
    const std::string video = VideoBytes({"mp4", "mpeg4", 32, 32, 1});
    // A box starts with four bytes of size, then its name, so the name's position minus 4 is the
    // box's start and field counts from there. Field 16 of stsz is the sample count, and field 20
    // of stsc the samples per chunk of its first entry.
    const auto set = [](std::string& bytes, const char* box, std::size_t field, std::size_t value) {
        qToBigEndian<quint32>(value, &bytes[bytes.find(box) - 4 + field]);
    };
    // The untouched video has to work, or the refusals below would prove nothing.
    ASSERT_TRUE(Make(u"\\a.mp4", video).bitmap);

    constexpr std::size_t kSamples = 10'000'000;
    std::string manySamples = video;
    set(manySamples, "stsz", 16, kSamples);
    set(manySamples, "stsc", 20, kSamples);
    EXPECT_FALSE(Make(u"\\a.mp4", manySamples).bitmap);

    const std::size_t start = video.find("trak") - 4;
    const std::string track = video.substr(start, qFromBigEndian<quint32>(&video[start]));
    // The copies go in before the first track, so moov keeps its start and only its size needs
    // correcting. Letting it run to the end of the file relies on moov being the last box.
    std::string manyTracks = video;
    for (int count = 0; count < 100; ++count)
        manyTracks.insert(start, track);
    set(manyTracks, "moov", 0, manyTracks.size() - (video.find("moov") - 4));
    EXPECT_FALSE(Make(u"\\a.mp4", manyTracks).bitmap);
}

TEST_F(VideoThumbnail, SurvivesDamagedFilesInSilence)
{
    const std::pair<std::u16string_view, std::string> videos[] = {
        {u"\\a.mp4", VideoBytes({"mp4", "libx264", 32, 32, 3})},
        {u"\\a.3gp", VideoBytes({"3gp", "h263", 128, 96, 2})},
        {u"\\a.avi", VideoBytes({"avi", "mjpeg", 32, 32, 3})},
    };
    // The default seed gives the same damage on each run.
    std::minstd_rand random;
    int made = 0;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 300; ++round) {
        auto [path, bytes] = videos[round % std::size(videos)];
        // Every fourth round also cuts the file short, down to one byte at the least, so the
        // modulo below never divides by zero.
        if (round % 4 == 0)
            bytes.resize(1 + random() % bytes.size());
        for (int i = 0; i < 12; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        made += Make(path, bytes).bitmap != nullptr;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // If all rounds failed, the damage would hide the decoders from the test; if none did, it
    // would be too slight.
    EXPECT_THAT(made, testing::AllOf(testing::Gt(0), testing::Lt(300)));
}

} // namespace
