/*
 * Exercises media items against real files on the test device: the type chosen from a name,
 * thumbnails, remembered size, length and position, and the uses an item allows. The fixture
 * builds items through the container's own lookup by extension and owns them, so a test can hold
 * plain references while it rewrites the file underneath. Several tests depend on that order: read
 * once, change the file, read again to see what was remembered, then drop it with FreeThumbnail or
 * ForgetContent.
 */
#include "media/library/MediaContainer.h"
#include "platform/JpegKit.h"
#include "platform/Text.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Pictures.h"
#include "tests/support/Videos.h"

namespace {

constexpr SIZE kCell{70, 68};

class MediaItem : public DeviceTest {
protected:
    // The extension in the name decides which class is created, and the cast to Item is unchecked,
    // so the template argument has to match: CImageItem for a.jpg, CVideoItem for a.mp4. The
    // vector holds pointers, so earlier references stay valid when it grows.
    template <typename Item = CMediaItem>
    Item& Named(std::u16string_view name)
    {
        CMediaItem& item = *m_items.emplace_back(CMediaItem::Create(CMediaContainer::GetMediaTypeByExt(name)));
        item.SetFileName(name);
        return static_cast<Item&>(item);
    }

    template <typename Item = CMediaItem>
    Item& Written(std::u16string_view name, std::string_view contents)
    {
        Item& item = Named<Item>(name);
        Write(item.GetFullPath(), contents);
        return item;
    }

    const std::string m_picture = JpegFile(QuadrantPicture({200, 100}));

private:
    std::vector<std::unique_ptr<CMediaItem>> m_items;
};

// A folder's extension does not count and a name without a dot has none, so "jpg" is unknown
// although "photo.JPG" is an image. Some extensions match in one case only: "song.wav" is music,
// "song.WAV" is not.
TEST(MediaTypes, FollowTheLastExtensionAndForSomeItsCase)
{
    const std::pair<std::u16string_view, MediaType> cases[] = {
        {u"photo.JPG", MEDIA_TYPE_IMAGE},   {u"\\a.txt\\b.mp3.Wbmp", MEDIA_TYPE_IMAGE},
        {u"a.XLTX", MEDIA_TYPE_DOCUMENT},   {u"song.MP3", MEDIA_TYPE_MUSIC},
        {u"song.wav", MEDIA_TYPE_MUSIC},    {u"song.WAV", MEDIA_TYPE_UNKNOWN},
        {u"clip.3gp", MEDIA_TYPE_VIDEO},    {u"clip.3GP", MEDIA_TYPE_UNKNOWN},
        {u"clip.3GPP", MEDIA_TYPE_VIDEO},   {u"jpg", MEDIA_TYPE_UNKNOWN},
        {u"a.jpg.zip", MEDIA_TYPE_UNKNOWN}, {u"", MEDIA_TYPE_UNKNOWN},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(CMediaContainer::GetMediaTypeByExt(name), type) << ToUtf8(name);
}

TEST_F(MediaItem, KeepsAThumbnailUntilItIsFreed)
{
    auto& item = Written<CImageItem>(u"a.jpg", m_picture);
    EXPECT_TRUE(item.MakeThumbnail(kCell));
    // The 200 by 100 picture keeps its 2:1 shape and becomes 68 by 34.
    EXPECT_EQ(item.GetThumbnailRect(), (RECT{0, 16, 68, 50}));
    EXPECT_TRUE(item.IsThumbnailDecoded());
    // False means that nothing was made, because the thumbnail from the first call is still held.
    EXPECT_FALSE(item.MakeThumbnail(kCell));

    item.FreeThumbnail();
    EXPECT_EQ(item.GetThumbnail(), nullptr);
    // Without a thumbnail the rectangle falls back to that of a 31 by 24 icon (48 - 17 by 43 -
    // 19).
    EXPECT_EQ(item.GetThumbnailRect(), (RECT{17, 19, 48, 43}));
    EXPECT_FALSE(item.IsThumbnailDecoded());

    CMediaItem& document = Named(u"a.txt");
    EXPECT_TRUE(document.MakeThumbnail(kCell));
    EXPECT_EQ(document.GetThumbnailRect(), RECT::At({21, 13}, {27, 33}));
    EXPECT_FALSE(document.MakeThumbnail(kCell));
}

TEST_F(MediaItem, ShowsAnIconForABrokenPictureAndTriesAgain)
{
    auto& item = Written<CImageItem>(u"a.jpg", "still being written");
    EXPECT_TRUE(item.MakeThumbnail(kCell));
    EXPECT_TRUE(item.IsThumbnailFailed());
    EXPECT_EQ(item.GetThumbnailRect(), RECT::At({20, 19}, {31, 24}));
    EXPECT_FALSE(item.IsDecodable());
    EXPECT_EQ(item.GetResolution(), SIZE{});

    // No ForgetContent is needed here: a failed thumbnail does not count as made, so the next call
    // reads the file again.
    Write(u"\\a.jpg", m_picture);
    EXPECT_TRUE(item.MakeThumbnail(kCell));
    EXPECT_FALSE(item.IsThumbnailFailed());
    EXPECT_EQ(item.GetResolution(), (SIZE{200, 100}));
}

TEST_F(MediaItem, KnowsAVideosSizeAndLengthUntilItChanges)
{
    auto& item = Written<CVideoItem>(u"a.mp4", VideoBytes());
    EXPECT_EQ(item.GetDuration(), 1500);
    EXPECT_EQ(item.GetResolution(), (SIZE{176, 144}));
    EXPECT_TRUE(item.MakeThumbnail(kCell));
    EXPECT_TRUE(item.IsThumbnailDecoded());

    Write(u"\\a.mp4", "no video");
    item.ForgetContent(kCell);
    EXPECT_EQ(item.GetDuration(), 0);
    EXPECT_FALSE(item.IsThumbnailDecoded());
    EXPECT_EQ(item.GetThumbnailRect().Size(), (SIZE{31, 24}));
}

TEST_F(MediaItem, ReadsThePositionFromTheHeadOfAJpeg)
{
    CMediaItem& item = Named(u"a.JPE");
    item.ReadGpsInfo();
    EXPECT_FALSE(item.HasGpsInfo());

    const std::string file = JpegFile(QuadrantPicture({16, 16}), {.gps = {{{48, 8, 13.5}, {11, 34, 31.25}, 519.5}}});
    // FF DB opens the quantisation tables, so the cut leaves the header segments with the EXIF
    // data and no picture at all.
    Write(u"\\a.JPE", file.substr(0, file.find("\xFF\xDB")));
    item.ReadGpsInfo();
    ASSERT_TRUE(item.HasGpsInfo());
    EXPECT_EQ(*item.GetGpsPosition(), (GpsPosition{519.5F, 48, 8, 13.5F, 11, 34, 31.25F, u'N', u'E'}));

    // This picture has no position, yet the one already read stays until ForgetContent drops it.
    Write(u"\\a.JPE", m_picture);
    item.ReadGpsInfo();
    EXPECT_TRUE(item.HasGpsInfo());
    item.ForgetContent({});
    item.ReadGpsInfo();
    EXPECT_FALSE(item.HasGpsInfo());
}

TEST(GpsPositions, NeedEveryDenominatorAndSomeDegreesOrAltitude)
{
    // Zero degrees with zero altitude counts as no position, even though minutes and seconds are
    // 5.
    ExifInfo exif{0, {{{0, 1}, {5, 1}, {5, 1}}}, {{{0, 1}, {5, 1}, {5, 1}}}, {0, 1}};
    EXPECT_FALSE(GpsPositionOf(exif));
    exif.longitude[0].numerator = 0xFFFFFFFF;
    // The largest numerator must not come out as a negative number of degrees.
    EXPECT_GT(GpsPositionOf(exif).value().m_nLonDeg, 0);
    exif.altitude.denominator = 0;
    EXPECT_FALSE(GpsPositionOf(exif));
}

TEST_F(MediaItem, SaysWhatItCanBeUsedFor)
{
    EXPECT_TRUE(Named(u"a.3gp").CanSetAs());
    EXPECT_TRUE(Named(u"a.Mp3").CanSetAs());
    EXPECT_FALSE(Named(u"a.3gpp").CanSetAs());
    EXPECT_FALSE(Named(u"a.txt").CanSetAs());

    const QImage picture = QuadrantPicture({8, 8});
    const std::tuple<CMediaItem&, bool, bool> cases[] = {
        {Written(u"a.jpg", m_picture), true, true},         {Written(u"locked.jpg", m_picture), true, false},
        {Written(u"a.GIF", GifFile(picture)), true, false}, {Written(u"a.wbmp", WbmpFile(picture)), false, false},
        {Written(u"broken.png", "text"), false, true},      {Named(u"missing.jpg"), false, false},
    };
    // Only now, since Written had to fill the file first. Being read-only costs an item its
    // editing but not its use as a background or the like.
    MakeReadOnly(u"\\locked.jpg");
    for (const auto& [item, canSetAs, canEdit] : cases) {
        EXPECT_EQ(item.CanSetAs(), canSetAs) << ToUtf8(item.GetFileName());
        EXPECT_EQ(item.CanEdit(), canEdit) << ToUtf8(item.GetFileName());
    }
}

} // namespace
