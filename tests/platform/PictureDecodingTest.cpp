/*
 * Runs picture files through the imaging factory: a test builds a file's bytes, opens them as an
 * image and then decodes, thumbnails or draws it, comparing the pixels with the expected colours.
 * Quadrants are listed top left, top right, bottom left, bottom right. Samples() feeds both the
 * test of intact files and the one of damaged files. Open keeps its bytes in the file kPath, which
 * one test removes or empties beneath a live image. The GIF tests go through a stream and a
 * decoder instead, to reach single frames.
 */
#include "tests/support/ImagingFixture.h"

using namespace std::string_literals;

namespace {

using PictureDecoding = ImagingFixture;

// The four quadrants, 16 x 16, in forms that the fixtures' writers do not make.
constexpr char kCmykJpeg[] =
    "/9j/7gAOQWRvYmUAZAAAAAAA/9sAQwABAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEB"
    "AQEBAQEBAQEBAQEB/8AAFAgAEAAQBEMRAE0RAFkRAEsRAP/EABYAAQEBAAAAAAAAAAAAAAAAAAsACv/EABQQAQAAAAAAAAAAAAAA"
    "AAAAAAD/2gAOBEMATQBZAEsAAD8A38D/AMf+38ABz/CSADn+Ef4P8AB0/9k=";
constexpr char kInterlacedDeepPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQEAIAAAG3BoTjAAAAaUlEQVQ4y9WS2wqAMAxDT/z/f44vKh0ScEi99GWsIU2yFRsA9hPb"
    "tkvnhOjoACo3MdBsaQMSYyFUHJUZVWMAAhInXfJUq/q7p9CeoZ/Q/0oPZEj/EAmTjGlH7ZE/JxD3KFXar9cS/F9gBUigRfmAT6r+"
    "AAAAAElFTkSuQmCC";
constexpr char kInterlacedGif[] =
    "R0lGODlhEAAQAPEAAP8AAAD/AP//AAAA/yH5BAAAAAAALAAAAAAQABAAQAIqhG+hq+PvhJwSIcYgpNQevHgJGGgPN5kRKogAGbiw"
    "TNKgOrACrvOsjyoAADs=";

std::string FromBase64(const char* text)
{
    return QByteArray::fromBase64(text).toStdString();
}

// The words' bytes as they lie in memory, low byte first on a little-endian host, which is the
// order that BMP and the GIF screen size need. The length comes from the two pointers, so zero
// bytes are kept.
std::string Words(std::initializer_list<DWORD> words)
{
    return {reinterpret_cast<const char*>(words.begin()), reinterpret_cast<const char*>(words.end())};
}

// `table` is the palette or the masks.
std::string HandMadeBmp(SIZE size, int bits, DWORD compression, const std::string& table, const std::string& data)
{
    // The two headers take 14 and 40 bytes. A palette of four colours (16 bytes) puts the pixels
    // at 70, three masks (12 bytes) put them at 66.
    const auto offset = static_cast<DWORD>(54 + table.size());
    // Two letters and 13 words make the 54 bytes. The file size, the image size and the colour
    // counts stay 0, so only the offset tells where the pixels start. A negative height means that
    // the top row comes first; otherwise the bottom row does.
    return "BM" +
           Words({0, 0, offset, 40, DWORD(size.cx), DWORD(size.cy), MAKELONG(1, bits), compression, 0, 0, 0, 0, 0}) +
           table + data;
}

// A file and what opening it must report. The pixel format is the one that the image announces,
// not the one stored: the 4-bit and 1-bit BMPs are expected as 24-bit.
struct Sample {
    const char* name;
    std::string bytes;
    GUID format;
    SIZE size;
    PixelFormatID pixelFormat = PixelFormat24bppRGB;
    Quadrants colors = kQuadrants;
};

std::vector<Sample> Samples()
{
    // At this width BMP rows need padding: 37 pixels of 3 bytes are 111 bytes, stored as 112.
    constexpr SIZE kOdd{37, 21};
    constexpr Quadrants kChecks{kBlack, kWhite, kWhite, kBlack};
    const QImage colored = QuadrantPicture(kOdd);
    const QImage checks = QuadrantPicture(kOdd, kChecks);
    const QImage indexed = colored.convertToFormat(QImage::Format_Indexed8);
    // The same pixels with a palette of 256 entries: this one is expected to stay 8-bit indexed,
    // while the short palette serves for the 4-bit BMP.
    QImage fullPalette = indexed;
    fullPalette.setColorCount(256);
    // Each entry is stored as blue, green, red and a spare byte, so 0xFF0000 is red. Indices 0 to
    // 3 are red, green, blue and yellow.
    const std::string palette = Words({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
    // The orientation asks for a quarter turn, yet the sample expects 37 x 21 with the quadrants
    // in place: decoding leaves the turning to others.
    const JpegExtras camera{.orientation = 6, .gps = ExifPosition{}, .thumbnail = QuadrantPicture({8, 5})};
    // In the run-length data the bottom row comes first. For 8 bits, 2 2 2 3 is two blue and two
    // yellow pixels, 0 0 ends the row, 0 3 announces three literal pixels (0 0 1 and a padding
    // byte), 1 1 adds one green and 0 1 ends the picture. In the 4-bit data, 0 2 1 0 moves one
    // pixel to the right without drawing it. That pixel must come out as index 0, red.
    return {
        {"JPEG", JpegFile(colored, camera), ImageFormatJPEG, kOdd},
        {"progressive JPEG", JpegFile(colored, {.progressive = true}), ImageFormatJPEG, kOdd},
        {"grey JPEG", JpegFile(checks.convertToFormat(QImage::Format_Grayscale8)), ImageFormatJPEG, kOdd,
         PixelFormat24bppRGB, kChecks},
        {"CMYK JPEG", FromBase64(kCmykJpeg), ImageFormatJPEG, {16, 16}},
        {"PNG", PngFile(colored), ImageFormatPNG, kOdd},
        {"indexed PNG", PngFile(indexed), ImageFormatPNG, kOdd},
        {"interlaced PNG", FromBase64(kInterlacedDeepPng), ImageFormatPNG, {16, 16}},
        {"BMP", BmpFile(colored), ImageFormatBMP, kOdd},
        {"indexed BMP", BmpFile(fullPalette), ImageFormatBMP, kOdd, PixelFormat8bppIndexed},
        {"4-bit BMP", BmpFile(indexed), ImageFormatBMP, kOdd},
        {"1-bit BMP", BmpFile(checks.convertToFormat(QImage::Format_Mono)), ImageFormatBMP, kOdd, PixelFormat24bppRGB,
         kChecks},
        {"top-down BMP with masks",
         HandMadeBmp({2, -2}, 16, 3, Words({0xF800, 0x07E0, 0x001F}), Words({0x07E0F800, 0xFFE0001F})),
         ImageFormatBMP,
         {2, 2}},
        {"32-bit BMP, the fourth byte unused",
         HandMadeBmp({2, 2}, 32, 0, "", Words({0x0000FF, 0xFFFF00, 0xFF0000, 0x00FF00})),
         ImageFormatBMP,
         {2, 2}},
        {"BMP with an alpha mask", AlphaBmpFile(colored), ImageFormatBMP, kOdd, PixelFormat32bppARGB},
        {"run-length BMP",
         HandMadeBmp({4, 2}, 8, 1, palette, "\2\2\2\3\0\0"s + "\0\3\0\0\1\0\1\1\0\1"s),
         ImageFormatBMP,
         {4, 2},
         PixelFormat8bppIndexed},
        {"4-bit run-length BMP",
         HandMadeBmp({2, 2}, 4, 2, palette, "\2\x23\0\0\0\2\1\0\1\x10\0\1"s),
         ImageFormatBMP,
         {2, 2}},
        {"GIF", GifFile(colored), ImageFormatGIF, kOdd, PixelFormat32bppARGB},
        {"interlaced GIF", FromBase64(kInterlacedGif), ImageFormatGIF, {16, 16}, PixelFormat32bppARGB},
        {"WBMP",
         WbmpFile(QuadrantPicture({131, 21}, kChecks)),
         ImageFormatWBMP,
         {131, 21},
         PixelFormat24bppRGB,
         kChecks},
    };
}

TEST_F(PictureDecoding, ReadsEveryFormatByItsContent)
{
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        const ComPtr<IImage> image = Open(sample.bytes);
        ASSERT_TRUE(image);
        ImageInfo info;
        image->GetImageInfo(info);
        EXPECT_EQ(info.RawDataFormat, sample.format);
        EXPECT_EQ((SIZE{info.Width, info.Height}), sample.size);
        EXPECT_EQ(info.PixelFormat, sample.pixelFormat);
        // The formats are no format asked for, then both 16-bit layouts, so that each sample is
        // also converted on its way to the bitmap.
        for (const PixelFormatID format : {PixelFormatDontCare, PixelFormat16bppRGB555, PixelFormat16bppRGB565})
            EXPECT_TRUE(HasQuadrants(PixelsOf(Decode(image, {}, format)), sample.colors));
    }
}

TEST_F(PictureDecoding, RefusesWhatIsNoPicture)
{
    // The "s" suffix keeps the zero bytes. The literal is split before "ftyp" because "\x18f"
    // would be read as one longer escape. The GIF header is whole but gives a size of 0 x 0.
    for (const std::string& bytes : {""s, "Some text"s, "\xFF\xD8\xFF"s,
                                     "\0\0\0\x18"
                                     "ftypmp42"s,
                                     "BM"s, "GIF89a\0\0\0\0\0\0\0"s})
        EXPECT_FALSE(Open(bytes));
    EXPECT_FALSE(OpenFile(u"\\Pictures"));
    EXPECT_FALSE(OpenFile(u"\\missing.jpg"));
}

TEST_F(PictureDecoding, FailsOnACutFileInsteadOfFillingItUp)
{
    // Noise hardly compresses, so a file cut to three quarters has lost pixels and not just
    // trailing data.
    const QImage noise = NoisePicture({64, 64});
    for (const std::string& whole : {JpegFile(noise), JpegFile(noise, {.progressive = true}), PngFile(noise),
                                     BmpFile(noise), GifFile(noise), WbmpFile(noise)})
        EXPECT_FALSE(Decode(Open(whole.substr(0, whole.size() * 3 / 4)))) << whole.substr(0, 4);

    // The last two bytes of a JPEG are its end marker. Without them every scan is still complete,
    // so this cut must not count as damage.
    const std::string jpeg = JpegFile(noise);
    EXPECT_TRUE(Decode(Open(jpeg.substr(0, jpeg.size() - 2)))) << "only the end marker is missing";
}

TEST_F(PictureDecoding, SurvivesDamagedFilesSilently)
{
    // With its default seed the generator gives the same damage on every run, so a failure can be
    // repeated.
    std::mt19937 random;
    testing::internal::CaptureStderr();
    for (const Sample& sample : Samples()) {
        for (int round = 0; round < 60; ++round) {
            std::string bytes = sample.bytes;
            // One to four bytes change, in odd rounds only among the first 200, where the headers
            // are. Round 7, for instance, changes four bytes there, and round 0 one byte anywhere.
            for (int change = 0; change <= round % 4; ++change)
                bytes[random() % std::min<std::size_t>(bytes.size(), round % 2 ? 200 : SIZE_MAX)] = char(random());
            // Whether a damaged file opens is left open; what counts is that nothing crashes and
            // that no codec writes a warning to standard error.
            if (const ComPtr<IImage> image = Open(bytes)) {
                Thumbnail(image, {8, 5});
                if (const Bitmap bitmap = Decode(image, {9, 9}))
                    Encoded(bitmap);
            }
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PictureDecoding, RefusesADecodeBeyondTheMemoryLimit)
{
    std::string progressive = JpegFile(FlatPicture({16, 16}, kRed), {.progressive = true});
    // After the frame marker come two bytes of length and one of precision, then height and width
    // with two bytes each. 0xEA60 is 60,000, so a tiny file claims 3.6 billion pixels.
    progressive.replace(progressive.find("\xFF\xC2") + 5, 4, "\xEA\x60\xEA\x60");
    // A GIF has its width and height at bytes 6 to 9; this makes both 65,535.
    const std::string gif = GifFile(FlatPicture({16, 16}, kRed)).replace(6, 4, "\xFF\xFF\xFF\xFF");
    for (const std::string& bomb : {progressive, gif, HandMadeBmp({60'000, 60'000}, 8, 1, "", "\0\1"s)}) {
        // A small target must not help, as these files are refused for the size that they claim.
        // The error has to name memory, not a damaged file.
        for (const SIZE size : {SIZE{}, SIZE{10, 10}}) {
            EXPECT_FALSE(Decode(Open(bomb), size));
            EXPECT_EQ(lastResult, E_OUTOFMEMORY) << bomb.substr(0, 3);
        }
    }
}

TEST_F(PictureDecoding, RefusesAJpegWhoseScansWouldTakeTooLong)
{
    const auto withScans = [](const char* sides, int count) {
        const QImage grey = FlatPicture({8, 8}, kRed).convertToFormat(QImage::Format_Grayscale8);
        std::string jpeg = JpegFile(grey, {.progressive = true});
        // The sides are passed as a C string, so none of their bytes may be 0: "\1\1" is 257 and
        // "\x16\1" is 5633, whose square is about 32 million.
        jpeg.replace(jpeg.find("\xFF\xC2") + 5, 4, sides);
        // With one component a scan's header is exactly 10 bytes: marker 2, length 2, count 1,
        // component 2 and parameters 3. The copies carry no data of their own, so they add scans
        // at almost no size.
        const std::string lastScan = jpeg.substr(jpeg.rfind("\xFF\xDA"), 10);
        while (count-- > 0)
            jpeg.insert(jpeg.size() - 2, lastScan);
        return jpeg.insert(jpeg.size() - 2, "\xFF\xFE\0\2"s); // so that the last scan does not look cut
    };
    // The same count of added scans passes at 257 x 257 and fails at 5633 x 5633, so the limit
    // depends on the pixels as well as on the scans.
    EXPECT_TRUE(Decode(Open(withScans("\1\1\1\1", 90)), {8, 8}));
    EXPECT_FALSE(Decode(Open(withScans("\1\1\1\1", 200)), {8, 8}));
    EXPECT_FALSE(Decode(Open(withScans("\x16\1\x16\1", 90)), {8, 8})) << "32 megapixels";
}

TEST_F(PictureDecoding, FiltersWhenItShrinks)
{
    // White and black columns alternate, and about 14 of them fall on each target pixel. Averaging
    // gives middle grey, whereas picking single pixels would give black or white.
    QImage stripes = FlatPicture({999, 300}, kBlack);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); x += 2)
            stripes.setPixel(x, y, qRgb(255, 255, 255));
    const ComPtr<IImage> image = Open(PngFile(stripes));
    // Here the decoder shrinks the picture; in the next line a bitmap of full size is shrunk while
    // it is drawn. Both ways must filter.
    const QImage decoded = PixelsOf(Decode(image, {70, 21}));
    const QImage drawn = Drawn(Decode(image).As<IImage>(), {0, 0, 70, 21});
    for (int x = 0; x < 70; ++x) {
        EXPECT_TRUE(SameColor(ColorAt(decoded, {x, 10}), RGB(128, 128, 128)));
        EXPECT_TRUE(SameColor(ColorAt(drawn, {x, 10}), RGB(128, 128, 128)));
    }
    EXPECT_TRUE(HasQuadrants(PixelsOf(Decode(Open(JpegFile(QuadrantPicture({1601, 1203}))), {99, 75}))));
    // Shrinks in width while it grows in height, down to the last pixel of the last row.
    EXPECT_TRUE(
        SameColor(ColorAt(PixelsOf(Decode(Open(PngFile(FlatPicture({10'000, 1}, kBlue))), {3, 2})), {2, 1}), kBlue, 0));
}

TEST_F(PictureDecoding, NeverShowsTheColourOfTransparentPixels)
{
    // Columns of fully transparent red and opaque blue alternate. Red would show up if colours
    // were averaged without regard to alpha.
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, x % 2 ? qRgb(0, 0, 255) : qRgba(255, 0, 0, 0));
    const ComPtr<IImage> image = Open(PngFile(picture));
    // A format without alpha is filled up with white, so half blue and half white gives (128, 128,
    // 255). Drawing mixes with the black surface instead and gives (0, 0, 128).
    EXPECT_TRUE(
        SameColor(ColorAt(PixelsOf(Decode(image, {8, 8}, PixelFormat16bppRGB565)), {4, 4}), RGB(128, 128, 255)));
    EXPECT_TRUE(SameColor(ColorAt(Drawn(image, {0, 0, 8, 8}), {4, 4}), RGB(0, 0, 128)));
    EXPECT_TRUE(SameColor(ColorAt(Drawn(Decode(image).As<IImage>(), {0, 0, 8, 8}), {4, 4}), RGB(0, 0, 128)));
}

TEST_F(PictureDecoding, TakesTheEmbeddedThumbnailOnlyWhenItServes)
{
    const auto photo = [](SIZE size) {
        return JpegFile(FlatPicture(size, kRed), {.thumbnail = FlatPicture({160, 120}, kBlue)});
    };
    std::string damaged = photo({640, 480});
    // The first scan marker belongs to the thumbnail, which lies ahead of the photo's own data.
    // With an end marker in its place the thumbnail has no pixels, and the photo must step in.
    damaged.replace(damaged.find("\xFF\xDA"), 2, "\xFF\xD9");
    // In turn: a thumbnail just large enough, one too small, one of another shape (4:3 in a 16:9
    // photo) and a damaged one.
    const std::tuple<std::string, SIZE, COLORREF> cases[] = {
        {photo({640, 480}), {160, 120}, kBlue},
        {photo({640, 480}), {200, 150}, kRed},
        {photo({640, 360}), {80, 45}, kRed},
        {damaged, {80, 60}, kRed},
    };
    for (const auto& [bytes, size, color] : cases) {
        const QImage thumbnail = Thumbnail(Open(bytes), size);
        EXPECT_EQ(thumbnail.size(), QSize(size.cx, size.cy));
        EXPECT_TRUE(SameColor(ColorAt(thumbnail, {9, 9}), color));
    }
    // A decode must give the photo itself, even at a size for which the thumbnail would do.
    EXPECT_TRUE(SameColor(ColorAt(PixelsOf(Decode(Open(photo({640, 480})), {80, 60})), {9, 9}), kRed));
}

TEST_F(PictureDecoding, OutlivesItsFile)
{
    const ComPtr<IImage> removed = Open(JpegFile(QuadrantPicture({400, 400})));
    Remove(kPath);
    EXPECT_TRUE(HasQuadrants(PixelsOf(Decode(removed))));

    const ComPtr<IImage> emptied = Open(PngFile(QuadrantPicture({400, 400})));
    // This first drawing is needed: it leaves the image with pixels of its own, from which the
    // last line can draw once the file is empty. A new decode goes back to the file and fails.
    Drawn(emptied, {0, 0, 50, 50});
    std::filesystem::resize_file(HostPath(kPath), 0);
    EXPECT_FALSE(Decode(emptied));
    EXPECT_TRUE(HasQuadrants(Drawn(emptied, {0, 0, 100, 100})));
}

TEST_F(PictureDecoding, DrawsStretchedMirroredAndZoomed)
{
    const ComPtr<IImage> file = Open(PngFile(QuadrantPicture({800, 600})));
    for (const ComPtr<IImage>& image : {file, Decode(file, {}, PixelFormat16bppRGB565).As<IImage>()}) {
        // The right and bottom edges of a rectangle lie outside it, so the picture covers x 10 to
        // 49 and y 20 to 49.
        const QImage small = Drawn(image, {10, 20, 50, 50});
        EXPECT_TRUE(HasQuadrants(small.copy(10, 20, 40, 30)));
        EXPECT_EQ(ColorAt(small, {49, 49}), kYellow);
        EXPECT_EQ(ColorAt(small, {50, 49}), kBlack);
        EXPECT_EQ(ColorAt(small, {10, 19}), kBlack);
        // With right and bottom smaller than left and top, both directions are mirrored and the
        // quadrants come in reverse order.
        EXPECT_TRUE(HasQuadrants(Drawn(image, {100, 100, 0, 0}), {kYellow, kBlue, kGreen, kRed}));
        // Only the picture's own pixels give sharp edges at this zoom.
        EXPECT_TRUE(HasQuadrants(Drawn(image, RECT{50, 50, 50, 50}.Grown(16'000, 12'000))));
    }
}

// Plays a GIF from memory. Play gives a null decoder for bytes that are no animation source, such
// as a PNG. Frame draws one frame on a new 20 x 20 bitmap, so what it shows of earlier frames must
// come from the decoder.
class GifPlaying : public ImagingFixture {
public:
    ComPtr<IImageDecoder> Play(const std::string& bytes)
    {
        ComPtr<IStream> stream;
        CreateStreamOnHGlobal({bytes.begin(), bytes.end()}, stream);
        ComPtr<IImageDecoder> decoder;
        factory->CreateImageDecoder(*stream, decoder);
        return decoder;
    }

    QImage Frame(IImageDecoder& decoder, UINT index)
    {
        Bitmap bitmap;
        factory->CreateNewBitmap({20, 20}, PixelFormat32bppARGB, bitmap);
        EXPECT_EQ(decoder.SelectActiveFrame(decoder.GetFrameDimensionsList().at(0), index), S_OK);
        decoder.BeginDecode(*bitmap.As<IImageSink>());
        EXPECT_EQ(decoder.EndDecode(decoder.Decode()), S_OK);
        return PixelsOf(bitmap);
    }
};

TEST_F(GifPlaying, ComposesFramesInAnyOrder)
{
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // A frame is its picture, delay, position and disposal. Disposal 3 brings back what was there
    // before the frame, and 2 clears its area to transparent.
    const std::string file = AnimatedGifFile({
        {FlatPicture({20, 20}, kRed), 0},
        {FlatPicture({10, 10}, kGreen), 5, {10, 0}, 3},
        {FlatPicture({10, 10}, kBlue), 20, {0, 10}, 2},
        {clear, 300},
    });
    const ComPtr<IImageDecoder> decoder = Play(file);
    const std::vector<PropertyItem> items = decoder->GetAllPropertyItems();
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].id, PropertyTagFrameDelay);
    EXPECT_TRUE(std::ranges::equal(items[0].value, AsBytes(Words({0, 5, 20, 300}))));

    // Green is gone in the third picture, as its frame was undone. In the fourth, blue's area is
    // cleared; it compares as black, and the alpha is checked further down.
    const Quadrants expected[] = {
        {kRed, kRed, kRed, kRed}, {kRed, kGreen, kRed, kRed}, {kRed, kRed, kBlue, kRed}, {kRed, kRed, kBlack, kRed}};
    // Goes forwards, stays, goes back and skips, so a frame must not depend on which one was asked
    // for before.
    for (const UINT index : {0, 1, 1, 2, 3, 0, 3, 1})
        EXPECT_TRUE(HasQuadrants(Frame(*decoder, index), expected[index], 0)) << index;
    EXPECT_EQ(qAlpha(Frame(*decoder, 3).pixel(5, 15)), 0);
    EXPECT_EQ(decoder->SelectActiveFrame(FrameDimensionTime, 4), E_INVALIDARG);

    // Without its last four bytes the file has three whole frames left, and only their delays are
    // listed. A GIF of one frame lists none.
    EXPECT_EQ(Play(file.substr(0, file.size() - 4))->GetAllPropertyItems().at(0).value.size(), 3 * sizeof(DWORD));
    EXPECT_TRUE(Play(GifFile(clear))->GetAllPropertyItems().empty());
    EXPECT_FALSE(Play(PngFile(clear)));
}

TEST_F(GifPlaying, ClipsAFrameThatLeavesThePicture)
{
    std::string file = AnimatedGifFile({{FlatPicture({60, 60}, kRed)},
                                        {FlatPicture({30, 30}, kBlue), 1, {10, 10}, 3},
                                        {FlatPicture({30, 10}, kGreen), 1, {30, 0}, 2},
                                        {FlatPicture({1, 1}, kRed)}});
    // Writes a screen of 20 x 20 over the real one, so the first frame is too large, the blue one
    // sticks out and the green one lies wholly outside.
    const ComPtr<IImageDecoder> decoder = Play(file.replace(6, 4, Words({MAKELONG(20, 20)})));
    EXPECT_TRUE(HasQuadrants(Frame(*decoder, 1), {kRed, kRed, kRed, kBlue}));
    // Red everywhere shows that blue was undone and that clearing the green frame's area touched
    // nothing inside the picture.
    EXPECT_TRUE(HasQuadrants(Frame(*decoder, 3), {kRed, kRed, kRed, kRed}));
}

} // namespace
