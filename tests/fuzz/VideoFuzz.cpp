// Video and sound files: the thumbnail, the properties and the ring-tone check.
#include "media/library/MediaItem.h"
#include "platform/Ringtones.h"
#include "tests/fuzz/Fuzz.h"
#include "tools/videos/VideoWriter.h"

namespace {

constexpr SIZE kCell{60, 50};

// Where the encoder is null the size is left out, and so is 0 x 0.
constexpr struct {
    const char* container;
    const char* encoder;
    SIZE size;
} kKinds[] = {
    {"mp4", "mpeg4", {32, 18}}, {"mp4", "libx264", {32, 32}},
    {"3gp", "h263", {128, 96}}, {"avi", "mjpeg", {18, 32}},
    {"avi", "mpeg4", {32, 32}}, {"mp4", nullptr},
    {"adts", nullptr},          {"asf", nullptr},
};

TEST_F(DeviceTest, Video)
{
    Seeds seeds{"MThd", "Tune:d=4,o=5,b=63:8c,8d"};
    for (const auto& [container, encoder, size] : kKinds) {
        // Each kind is written to the same file, so its bytes are taken before the next one
        // replaces them.
        ASSERT_TRUE(WriteVideo(HostPath(u"\\seed"), {container, encoder, size.cx, size.cy, 3, 10, true})) << container;
        seeds.push_back(Contents(u"\\seed"));
    }
    Fuzz(seeds, [this](std::string_view input) {
        CVideoItem item;
        // AVI is a RIFF format, so such input gets that extension. The rest, the two text seeds
        // included, is offered as MP4.
        item.SetFileName(input.starts_with("RIFF") ? u"a.avi" : u"a.mp4");
        Write(item.GetFullPath(), input);
        EXPECT_GE(item.GetDuration(), 0);
        // Even input that holds no picture must yield a thumbnail.
        EXPECT_TRUE(item.MakeThumbnail(kCell));
        EXPECT_LE(item.GetThumbnailRect().Width(), kCell.cx);
        EXPECT_LE(item.GetThumbnailRect().Height(), kCell.cy);
        // The result is dropped: the call has only to come back.
        CheckRingtone(nullptr, item.GetFullPath(), {}, {});
    });
}

} // namespace
