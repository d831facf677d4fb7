// Picture files: the Exif head by itself, and the whole way from a file to the screen and back.
#include "media/imaging/DecodedImage.h"
#include "media/imaging/Encoding.h"
#include "media/imaging/ImageLib.h"
#include "media/library/MediaItem.h"
#include "platform/Windows.h"
#include "platform/imaging/Exif.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/Pictures.h"
#include "tests/support/UiThread.h"

#include <QtEndian>

#include <zlib.h>

using namespace std::string_literals;

namespace {

constexpr SIZE kCell{20, 16};
constexpr SIZE kScreen{24, 40};

// A few bytes that claim a large picture are only opened: decoding it would take the time of thousands of inputs.
bool IsWorthDecoding(SIZE size, std::string_view input)
{
    // An input of 100 bytes may claim 16384 + 6400 = 22784 pixels: 150 by 150 is decoded, 200 by
    // 200 is not.
    constexpr std::int64_t kPixelsAlways = 1 << 14;
    constexpr std::int64_t kPixelsPerByte = 64;
    return std::int64_t{size.cx} * size.cy <= kPixelsAlways + kPixelsPerByte * std::ssize(input);
}

std::string CameraFile(SIZE size, SIZE thumbnail)
{
    // Fills the Exif head with an orientation, a position and a thumbnail, so that changed bytes
    // reach the code that reads each of them.
    return JpegFile(FlatPicture(size, kRed), {.orientation = 6,
                                              .gps = ExifPosition{{48, 8, 13.5}, {11, 34, 31}, 519},
                                              .thumbnail = QuadrantPicture(thumbnail),
                                              .camera = "Camera",
                                              .quality = 20});
}

void CheckRewriting(const std::vector<BYTE>& exif, bool upright)
{
    const std::vector<BYTE> updated = platform::UpdatedExif(exif, {640, 480}, upright);
    // The rewritten head may shrink but never grow.
    ASSERT_LE(updated.size(), exif.size());
    const std::span<const BYTE> thumbnail = platform::ExifThumbnail(exif);
    // The thumbnail is a view into exif, so the difference of the pointers is its offset, and the
    // same offset is looked up in the rewritten head.
    const std::size_t start = thumbnail.data() - exif.data();
    // Stops at the end of the rewritten head, which may have been cut within or before the old
    // thumbnail. Without a thumbnail there is nothing to compare.
    for (std::size_t at = start; at < std::min(start + thumbnail.size(), updated.size()); ++at)
        ASSERT_EQ(updated[at], 0) << "the old thumbnail is still there";
    // The result does not matter, only that the rewritten head can be read without a crash.
    platform::ReadExifInfo(updated);
}

TEST_F(DeviceTest, Exif)
{
    // The literal is broken before Exif because the E would otherwise count as a hexadecimal digit
    // of \x22.
    const std::string bigEndian = "\xFF\xD8\xFF\xE1\0\x22"
                                  "Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x08\0\0\0\0\0\0"s;
    const std::string profiled = JpegFile(FlatPicture({8, 8}, kRed), {.profile = "profile", .progressive = true});
    Fuzz({CameraFile({8, 8}, {8, 8}), bigEndian, profiled}, [](std::string_view input) {
        const std::vector<BYTE> head = Elements<BYTE>(input);
        const JpegHeader header = JpegHeaderScan(head);
        JpegImageInfo info;
        JpegDecoderCreate(header, info);
        if (const std::optional<GpsPosition> position = GpsPositionOf(info.exif))
            EXPECT_TRUE(position->m_nLatDeg >= 0 && std::isfinite(position->m_fAltitude));
        // The parity of the length picks the upright flag, so both cases get tried without
        // spending a byte of the input on it.
        CheckRewriting({header.exif.begin(), header.exif.end()}, input.size() % 2);
    });
}

// Without this, nearly every change to a PNG would end at a checksum.
std::string WithChecksums(std::string file)
{
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kField = 4; // a chunk is a length, a name, the data, and the checksum of those two
    // A chunk has at least 12 bytes, for length, name and checksum; with fewer left, the walk
    // ends.
    for (std::size_t at = kSignature; file.starts_with("\x89PNG") && at + 3 * kField <= file.size();) {
        // Counts the name along with the data, since the checksum covers both. For a first chunk
        // with 13 bytes of data, at is 8, the name starts at 12, length is 17, the checksum goes
        // to 29 and the next chunk starts at 33.
        const std::size_t length = kField + qFromBigEndian<quint32>(&file[at]);
        const std::size_t name = at + kField;
        at = name + length + kField;
        // A chunk that claims more than the file holds has no place for a checksum; at is then
        // past the end, which also stops the loop.
        if (at <= file.size())
            qToBigEndian<quint32>(crc32(0, reinterpret_cast<const BYTE*>(&file[name]), length), &file[name + length]);
    }
    return file;
}

// The writers make neither run lengths nor masks nor interlacing, but a changed byte does.
std::string Patched(std::string file, std::size_t offset, char value)
{
    // The offset must lie within the file; it is not checked.
    file[offset] = value;
    return file;
}

Seeds PictureSeeds()
{
    constexpr std::size_t kBmpBits = 28;
    // BMP fields are little-endian, so changing the first byte is enough for a small value. In
    // this field 1 and 2 mean run lengths for 8 and 4 bits per pixel, and 3 means masks.
    constexpr std::size_t kBmpCompression = 30;
    // The patch leaves the chunk's checksum wrong until the test passes the file through
    // WithChecksums.
    constexpr std::size_t kPngInterlace = 28;
    const QImage picture = QuadrantPicture({12, 10});
    const QImage small = QuadrantPicture({5, 4});
    Seeds seeds{
        CameraFile({64, 48}, {32, 24}),
        CameraFile({1281, 961}, {320, 240}),
        JpegFile(picture, {.profile = ColorProfile(), .progressive = true}),
        JpegFile(picture.convertToFormat(QImage::Format_Grayscale8)),
        GifFile(picture),
        AnimatedGifFile({{picture}, {small, 0, {9, 8}, 2}, {small, 5, {1, 1}, 3}, {small}}),
        WbmpFile(picture),
        Patched(BmpFile(picture.convertToFormat(QImage::Format_Grayscale8)), kBmpCompression, 1),
        Patched(BmpFile(picture.convertToFormat(QImage::Format_Indexed8)), kBmpCompression, 2),
        Patched(Patched(BmpFile(picture), kBmpBits, 16), kBmpCompression, 3),
        Patched(PngFile(FlatPicture({1, 1}, kRed)), kPngInterlace, 1),
    };
    // Each pixel format is written as both PNG and BMP, as the depth decides which path a decoder
    // takes.
    for (const auto format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB32, QImage::Format_ARGB32,
                              QImage::Format_Grayscale16}) {
        seeds.push_back(PngFile(picture.convertToFormat(format)));
        seeds.push_back(BmpFile(picture.convertToFormat(format)));
    }
    return seeds;
}

void View(std::u16string_view path)
{
    constexpr int kFramesPlayed = 5;
    // 200 by 200, reaching past the 24 by 40 screen on all four sides, so that drawing has to
    // clip.
    constexpr RECT kZoomed{-70, -90, 130, 110};
    const Canvas canvas(kScreen);
    CDecodedImage picture;
    picture.Load(path, kScreen, true);
    picture.Rotate(picture.GetExifRotation(), kScreen);
    picture.Draw(canvas.Dc(), kScreen, RECT::Of(picture.GetDisplaySize()), true, 0);
    // An animation may loop without end, so only a few frames are played.
    for (int frame = 0; picture.IsAnimatedGif() && frame < kFramesPlayed; ++frame) {
        EXPECT_GT(picture.GetNextFrameDelay(), 0U);
        picture.Draw(canvas.Dc(), kScreen, RECT::Of(kScreen), false, 0);
    }
    picture.StartFullSizeDecode(HWND_BROADCAST);
    // Placed between starting the full-size decode and the last Draw, so that this Draw can meet
    // its result.
    Settle();
    picture.Draw(canvas.Dc(), kScreen, kZoomed, false, picture.GetExifRotation());
}

// What is saved must open again.
void Save(std::u16string_view path, std::u16string_view copy)
{
    CImageLib& library = *CImageLib::getInstance();
    ComPtr<IImage> image;
    ImageInfo info;
    CImageLib::Bitmap bitmap;
    // Each step needs what the one before it produced, and the first failure ends the chain.
    // Failing is no error here, as an input need not be a picture. The copy is written in the
    // format that the source was found to have.
    if (FAILED(library.CreateImageFromFile(path, image)) || FAILED(image->GetImageInfo(info)) ||
        FAILED(library.CreateBitmapFromImage(*image, bitmap, PixelFormat16bppRGB565, kCell)) ||
        FAILED(EncodeImageToFile(*library.GetFactory(), *bitmap.As<IImage>(), info.RawDataFormat, copy,
                                 ExistingFile::Replace)))
        return;
    CImageLibPicture saved;
    // Reached only when the encoder reported success, so a copy that does not load is a real
    // failure.
    EXPECT_EQ(library.LoadPicture(copy, saved), S_OK);
}

TEST_F(DeviceTest, Picture)
{
    // Done once, ahead of the inputs, as all the pictures share it.
    CDecodedImage::InitializeShared(u"Failed");
    Fuzz(PictureSeeds(), [this](std::string_view input) {
        // The contents decide the format, whatever the name says.
        Write(u"\\a.jpg", WithChecksums(std::string(input)));
        CImageItem item;
        item.SetFileName(u"a.jpg");
        item.ReadGpsInfo();
        // Asked before anything is decoded in full, so that a huge claimed size costs little.
        if (!IsWorthDecoding(item.GetResolution(), input))
            return;
        // Expected of every input that gets this far, whether or not it can be decoded.
        EXPECT_TRUE(item.MakeThumbnail(kCell));
        View(item.GetFullPath());
        // Each input saves under the same name, which is why Save asks for an existing file to be
        // replaced.
        Save(item.GetFullPath(), u"\\saved");
    });
}

} // namespace
