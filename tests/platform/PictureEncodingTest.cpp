/*
 * Checks the writing side: bitmaps decoded from made-up files are saved or encoded, and the result
 * is read back with ReadPicture, which gives pixels, Exif and colour profile. The properties of a
 * photo travel with its bitmap through cropping, resizing and turning up to the encoder, so
 * several tests start from a JPEG with CameraExtras(). Others check what a save does to the files
 * already there, also when it fails. Two tests call the JPEG header reader directly.
 */
#include "platform/JpegKit.h"
#include "tests/support/ImagingFixture.h"

namespace {

using PictureEncoding = ImagingFixture;

// Hundredths hold these numbers exactly: 14.25 seconds become 1425 and 519.5 metres 51950 over
// 100. So a position can be compared for equality after a round trip.
constexpr ExifPosition kPosition{{48, 8, 14.25}, {11, 34, 31.5}, 519.5};

JpegExtras CameraExtras()
{
    // The values go by position, so their order must stay that of the fields of JpegExtras.
    return {6, kPosition, QuadrantPicture({32, 24}), "Pocket 7", "2024:05:17 14:30:00", ColorProfile()};
}

TEST_F(PictureEncoding, WritesFilesThatOtherDecodersRead)
{
    constexpr Quadrants kColors{RGB(200, 90, 70), RGB(30, 130, 80), RGB(70, 80, 170), RGB(230, 220, 120)};
    const Bitmap bitmap = Decode(Open(PngFile(QuadrantPicture({97, 65}, kColors))));
    for (const ImageCodecInfo& codec : factory->GetInstalledEncoders()) {
        // The name has no extension and is the same for each codec, so the format can only come
        // from the identifier, and each file after the first needs Replace.
        EXPECT_EQ(Save(bitmap, codec.FormatID, u"\\saved", ExistingFile::Replace), S_OK);
        const SavedPicture saved = ReadPicture(Contents(u"\\saved"));
        EXPECT_TRUE(std::ranges::equal("image/" + saved.format, codec.MimeType)) << saved.format;
        EXPECT_EQ(saved.size, (SIZE{97, 65}));
        // JPEG may shift the colours a little; the other formats must keep these four exactly.
        EXPECT_TRUE(HasQuadrants(saved.pixels, kColors, saved.format == "jpeg" ? 16 : 0));
    }
}

TEST_F(PictureEncoding, KeepsTransparencyWhereTheFormatHasIt)
{
    QImage picture = NoisePicture({16, 16}, QImage::Format_ARGB32);
    EXPECT_EQ(ReadPicture(Encoded(Decode(Open(PngFile(picture))), ImageFormatPNG)).pixels, picture);

    // Red that is fully transparent: formats without alpha must show white and let no red through.
    picture.fill(qRgba(255, 0, 0, 0));
    const Bitmap clear = Decode(Open(PngFile(picture)));
    EXPECT_EQ(qAlpha(ReadPicture(Encoded(clear, ImageFormatGIF)).pixels.pixel(3, 3)), 0);
    for (const GUID& format : {ImageFormatJPEG, ImageFormatBMP})
        EXPECT_EQ(ColorAt(ReadPicture(Encoded(clear, format)).pixels, {3, 3}), kWhite);
}

TEST_F(PictureEncoding, CarriesExifAndProfileWithTheNewSizeButNoThumbnail)
{
    const std::string photo = JpegFile(QuadrantPicture({64, 48}), CameraExtras());
    // Decoding to 16 bits checks as well that the properties survive a change of pixel format.
    const auto operations = Decode(Open(photo), {}, PixelFormat16bppRGB565).As<IBasicBitmapOps>();
    Bitmap cropped, resized, flipped, turned, turnedThenResized;
    operations->Clone(RECT{0, 0, 30, 20}, cropped);
    operations->Resize({16, 12}, PixelFormatDontCare, InterpolationHintDefault, resized);
    operations->Flip(true, false, flipped);
    operations->Rotate(90, InterpolationHintDefault, turned);
    turned.As<IBasicBitmapOps>()->Resize({12, 16}, PixelFormatDontCare, InterpolationHintDefault, turnedThenResized);

    // Cropping and resizing keep the camera's orientation 6. Flipping and turning set it to 1, and
    // a resize after that must not bring the 6 back.
    for (const auto& [bitmap, orientation] :
         {std::pair{cropped, 6}, {resized, 6}, {flipped, 1}, {turned, 1}, {turnedThenResized, 1}}) {
        const std::string bytes = Encoded(bitmap);
        const SavedPicture saved = ReadPicture(bytes);
        EXPECT_EQ(saved.exifSize, bitmap->GetSize());
        EXPECT_EQ(saved.extras.orientation, orientation);
        EXPECT_EQ(saved.extras.gps, kPosition);
        EXPECT_EQ(saved.extras.camera, CameraExtras().camera);
        EXPECT_EQ(saved.extras.date, CameraExtras().date);
        EXPECT_EQ(saved.extras.profile, ColorProfile());
        // The search starts at 1 to pass over the file's own start. Any further start marker would
        // be that of the embedded thumbnail, a JPEG in itself.
        EXPECT_EQ(bytes.find("\xFF\xD8\xFF", 1), std::string::npos) << "the thumbnail's bytes are still there";
    }

    // The properties also have to survive the way through a PNG and back into a JPEG.
    const std::string png = Encoded(cropped, ImageFormatPNG);
    const SavedPicture back = ReadPicture(Encoded(Decode(Open(png))));
    EXPECT_EQ(back.extras.gps, kPosition);
    EXPECT_EQ(back.extras.profile, ColorProfile());
}

TEST_F(PictureEncoding, CarriesAProfileInPiecesButNoneOfAnotherColourSpace)
{
    const auto saved = [this](const std::string& profile) {
        return Encoded(Decode(Open(JpegFile(FlatPicture({8, 8}, kRed), {.profile = profile}))));
    };
    // A JPEG segment holds less than 64 KiB, so this profile has to be split over segments and
    // joined again without a byte lost.
    const std::string large = ColorProfile() + std::string(100'000, 'x');
    EXPECT_EQ(ReadPicture(saved(large)).extras.profile, large);
    // Bytes 16 to 19 of a profile name its colour space. A grey profile does not fit a picture in
    // RGB, so it must be left out.
    EXPECT_EQ(saved(ColorProfile().replace(16, 4, "GRAY")).find("ICC_PROFILE"), std::string::npos);
}

TEST_F(PictureEncoding, TakesAQualityAndDropsThePropertiesWhenAsked)
{
    const Bitmap bitmap = Decode(Open(JpegFile(NoisePicture({64, 48}), CameraExtras())));
    const auto encoded = [&](DWORD quality) {
        return Encoded(bitmap, ImageFormatJPEG, [quality](IImageEncoder& encoder) {
            encoder.SetEncoderParameters({EncoderQuality, quality});
            encoder.DropProperties();
        });
    };
    const SavedPicture saved = ReadPicture(encoded(80));
    EXPECT_EQ(saved.size, (SIZE{64, 48}));
    EXPECT_FALSE(saved.hasExif);
    EXPECT_EQ(saved.extras.profile, "");
    EXPECT_LT(encoded(30).size(), encoded(80).size());
}

TEST_F(PictureEncoding, ReplacesOnlyWhenAskedAndNeverThroughALink)
{
    const Bitmap bitmap = Decode(Open(PngFile(FlatPicture({8, 8}, kRed))));
    Write(u"\\Out\\old.png", "old");
    MakeLink(u"\\Out\\link.png", u"\\Out\\old.png");
    EXPECT_TRUE(FAILED(Save(bitmap, ImageFormatPNG, u"\\Out\\old.png")));
    EXPECT_TRUE(FAILED(Save(bitmap, ImageFormatPNG, u"\\Out\\link.png")));
    // With Replace the link itself gives way to the new file; the file that it pointed to keeps
    // its contents.
    EXPECT_EQ(Save(bitmap, ImageFormatPNG, u"\\Out\\link.png", ExistingFile::Replace), S_OK);
    EXPECT_EQ(Contents(u"\\Out\\old.png"), "old");
}

TEST_F(PictureEncoding, LeavesNoFileAfterAFailure)
{
    const Bitmap noise = Decode(Open(PngFile(NoisePicture({64, 64}))));
    // JPEG and GIF store a side in 16 bits, at most 65,535, so neither can hold this width.
    const Bitmap tooWide = Decode(Open(PngFile(FlatPicture({70'000, 1}, kRed))));
    Write(u"\\Out\\old", "old");
    EXPECT_TRUE(FAILED(Save(tooWide, ImageFormatJPEG, u"\\Out\\new")));
    EXPECT_TRUE(FAILED(Save(tooWide, ImageFormatGIF, u"\\Out\\new")));
    FailWritesAfter(1000);
    // Fails for want of space under a new name and over an existing file. Afterwards the folder
    // may hold only the old file, unchanged, with nothing half written beside it.
    for (const ImageCodecInfo& codec : factory->GetInstalledEncoders()) {
        EXPECT_EQ(Save(noise, codec.FormatID, u"\\Out\\new"), HResultFromError(ERROR_DISK_FULL));
        EXPECT_TRUE(FAILED(Save(noise, codec.FormatID, u"\\Out\\old", ExistingFile::Replace)));
    }
    AllowWrites();
    EXPECT_EQ(Names(u"\\Out"), std::vector<std::u16string>{u"old"});
    EXPECT_EQ(Contents(u"\\Out\\old"), "old");
}

TEST(JpegKit, ReadsExifFromAHeadThatEndsAnywhere)
{
    const std::string photo = JpegFile(QuadrantPicture({64, 48}), CameraExtras());
    const std::size_t profileStart = photo.find("ICC_PROFILE");
    for (std::size_t length = 0; length <= photo.size(); ++length) {
        // Each head is a buffer of its own that ends at the cut, so reading further would leave
        // the buffer.
        const std::vector<BYTE> head(photo.begin(), photo.begin() + length);
        JpegImageInfo info;
        const int result = JpegDecoderCreate(JpegHeaderScan(head), info);
        ASSERT_EQ(info.size, (result == 0 ? SIZE{64, 48} : SIZE{}));
        // For the other lengths it is enough that a size is given only on success. Where the
        // profile begins, the Exif data before it is complete, so it must be readable although the
        // header as a whole is not.
        if (length != profileStart && length != photo.size())
            continue;
        EXPECT_EQ(result == 0, length == photo.size());
        EXPECT_EQ(info.thumbnailSize, (SIZE{32, 24}));
        EXPECT_EQ(info.exif.orientation, 6);
        EXPECT_EQ(info.exif.latitude[2].numerator, 1425U);
        EXPECT_EQ(info.exif.longitude[1].numerator, 3400U);
        EXPECT_EQ(info.exif.altitude.numerator, 51950U);
        EXPECT_EQ(info.exif.altitude.denominator, 100U);
        EXPECT_EQ((std::array{info.exif.latitudeRef, info.exif.longitudeRef}), (std::array{'N', 'E'}));
    }
}

TEST_F(PictureEncoding, PatchesLittleEndianExifToo)
{
    using namespace std::string_literals;
    // The length 0x22 is 34 bytes: 2 for itself, 6 for the Exif name, 10 up to the entry count, 12
    // for the entry and 4 for the end of the list. The entry is tag 0x0112, orientation, with the
    // value 8, low bytes first.
    const std::string segment = "\xFF\xE1\0\x22"
                                "Exif\0\0"s +
                                "II*\0\x08\0\0\0\1\0"s + "\x12\1\3\0\1\0\0\0\x08\0\0\0"s + "\0\0\0\0"s;
    const std::string photo = JpegFile(FlatPicture({8, 8}, kRed)).insert(2, segment);
    JpegImageInfo info;
    JpegDecoderCreate(JpegHeaderScan(AsBytes(photo)), info);
    EXPECT_EQ(info.exif.orientation, 8);

    Bitmap flipped;
    Decode(Open(photo)).As<IBasicBitmapOps>()->Flip(false, true, flipped);
    // The new orientation has to be written in the segment's own byte order to be read back as 1.
    EXPECT_EQ(ReadPicture(Encoded(flipped)).extras.orientation, 1);
}

} // namespace
