/*
 * Builds each picture file in memory and returns its bytes as a string. PNG, plain BMP and the
 * body of a JPEG come from Qt's image writers through one helper, GIF goes through giflib, and
 * WBMP and the BMP with alpha are laid out by hand. The extras of a JPEG are not given to the
 * encoder: they are wrapped as marker segments and inserted into the finished bytes. The functions
 * share no state, so calls do not affect one another.
 */
#include "tools/pictures/PictureFiles.h"

#include <QBuffer>
#include <QImageWriter>

#include <gif_lib.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Big-endian. The block's header and the values written into its entries must agree on this, or a
// reader would swap the bytes of the numbers.
constexpr ExifByteOrder kOrder = EXIF_BYTE_ORDER_MOTOROLA;

// A quality of -1 leaves the choice to Qt. The buffer is not opened here because QImageWriter
// opens a closed device itself.
std::string Written(const QImage& picture, const char* format, int quality = -1, bool progressive = false)
{
    QBuffer buffer;
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return buffer.data().toStdString();
}

// Returns the entry's zeroed storage for the caller to fill; it stays valid as long as the
// directory holds the entry. The tag is an int because libexif defines the GPS tags as plain
// numbers outside ExifTag. Three rationals, for example, take 3 * 8 = 24 bytes.
BYTE* AddEntry(ExifContent* directory, int tag, ExifFormat format, std::size_t count)
{
    ExifEntry* entry = exif_entry_new();
    entry->tag = static_cast<ExifTag>(tag);
    entry->format = format;
    entry->components = count;
    entry->size = static_cast<unsigned>(count * exif_format_get_size(format));
    // This comes from the C heap because libexif frees it along with the entry.
    entry->data = static_cast<BYTE*>(std::calloc(entry->size, 1));
    BYTE* const data = entry->data;
    exif_content_add_entry(directory, entry);
    // The directory has taken its own reference, so giving up this one leaves it the sole owner.
    exif_entry_unref(entry);
    return data;
}

void AddText(ExifContent* directory, int tag, const std::string& text)
{
    // The extra byte keeps its zero from calloc and ends the text: "N" is stored with a count of
    // 2. Empty text makes no entry.
    if (!text.empty())
        std::ranges::copy(text, AddEntry(directory, tag, EXIF_FORMAT_ASCII, text.size() + 1));
}

// Signed where a value is negative, as some cameras write them.
void AddRationals(ExifContent* directory, int tag, const std::vector<double>& values)
{
    // An entry has a single format, so one negative value makes the whole list signed.
    const bool isSigned = std::ranges::any_of(values, [](double value) { return value < 0; });
    const ExifFormat format = isSigned ? EXIF_FORMAT_SRATIONAL : EXIF_FORMAT_RATIONAL;
    BYTE* data = AddEntry(directory, tag, format, values.size());
    for (const double value : values) {
        constexpr double kFine = 1e-9;
        constexpr double kMostHundredths = std::numeric_limits<ExifSLong>::max();
        // The tolerance absorbs binary rounding. 12.34 becomes 1234/100, while 12.345 gives 1234.5
        // hundredths and becomes 123450/10000. Beyond 2,147,483,647 hundredths the denominator
        // drops to 1.
        const bool fine = std::abs(value * 100 - std::round(value * 100)) < kFine;
        const ExifLong denominator = std::abs(value * 100) > kMostHundredths ? 1 : fine ? 100 : 10'000;
        const std::int64_t numerator = std::llround(value * denominator);
        if (isSigned)
            exif_set_srational(data, kOrder, {static_cast<ExifSLong>(numerator), static_cast<ExifSLong>(denominator)});
        else
            exif_set_rational(data, kOrder, {static_cast<ExifLong>(numerator), denominator});
        data += exif_format_get_size(format);
    }
}

void AddPosition(ExifContent* directory, const ExifPosition& gps)
{
    // The string has a length of 0 or 1, so a zero reference becomes empty text, which AddText
    // leaves out.
    AddText(directory, EXIF_TAG_GPS_LATITUDE_REF, std::string(gps.latitudeRef != 0, gps.latitudeRef));
    AddRationals(directory, EXIF_TAG_GPS_LATITUDE, {gps.latitude.begin(), gps.latitude.end()});
    AddText(directory, EXIF_TAG_GPS_LONGITUDE_REF, std::string(gps.longitudeRef != 0, gps.longitudeRef));
    AddRationals(directory, EXIF_TAG_GPS_LONGITUDE, {gps.longitude.begin(), gps.longitude.end()});
    if (gps.altitudeRef)
        *AddEntry(directory, EXIF_TAG_GPS_ALTITUDE_REF, EXIF_FORMAT_BYTE, 1) = static_cast<BYTE>(*gps.altitudeRef);
    // Unlike the references, the altitude and both coordinates are written even when they are
    // zero.
    AddRationals(directory, EXIF_TAG_GPS_ALTITUDE, {gps.altitude});
}

// The result begins with the "Exif" header that libexif puts in front, so it can go straight into
// a segment.
std::string ExifBlock(QSize size, const JpegExtras& extras)
{
    const Owned<ExifData*, exif_data_unref> exif(exif_data_new());
    exif_data_set_byte_order(exif.get(), kOrder);
    ExifContent* const main = exif->ifd[EXIF_IFD_0];
    ExifContent* const photo = exif->ifd[EXIF_IFD_EXIF];
    if (extras.orientation != 0)
        exif_set_short(AddEntry(main, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, 1), kOrder, extras.orientation);
    AddText(main, EXIF_TAG_MODEL, extras.camera);
    AddText(photo, EXIF_TAG_DATE_TIME_ORIGINAL, extras.date);
    exif_set_long(AddEntry(photo, EXIF_TAG_PIXEL_X_DIMENSION, EXIF_FORMAT_LONG, 1), kOrder, size.width());
    exif_set_short(AddEntry(photo, EXIF_TAG_PIXEL_Y_DIMENSION, EXIF_FORMAT_SHORT, 1), kOrder, size.height());
    if (extras.gps)
        AddPosition(exif->ifd[EXIF_IFD_GPS], *extras.gps);
    if (!extras.thumbnail.isNull()) {
        const std::string thumbnail = Written(extras.thumbnail, "jpeg", 90);
        exif->size = static_cast<unsigned>(thumbnail.size());
        // The ExifData owns the thumbnail's bytes and frees them when it is released, hence malloc
        // and no clean-up here.
        exif->data = static_cast<BYTE*>(std::malloc(exif->size));
        std::ranges::copy(thumbnail, exif->data);
    }
    BYTE* bytes = nullptr;
    unsigned length = 0;
    exif_data_save_data(exif.get(), &bytes, &length);
    // The saved block is a separate allocation that belongs to the caller; it is released once the
    // string has been copied from it.
    const Owned<BYTE*, std::free> owner(bytes);
    return {bytes, bytes + length};
}

std::string Segment(char marker, const std::string& content)
{
    // The length counts its own two bytes but not the marker's, and is stored high byte first: 300
    // bytes of content give 302, or 01 2E. With 16 bits for it, content may be at most 65,533
    // bytes.
    const std::size_t length = content.size() + 2;
    return std::string{'\xFF', marker, static_cast<char>(length >> 8), static_cast<char>(length)} + content;
}

std::string ProfileSegments(const std::string& profile)
{
    constexpr std::size_t kChunk = 60'000;
    // Rounds up: 130,000 bytes make three pieces of 60,000, 60,000 and 10,000, and an empty
    // profile makes none. Number and count take one byte each, so 255 pieces are the limit.
    const std::size_t count = (profile.size() + kChunk - 1) / kChunk;
    std::string segments;
    for (std::size_t index = 0; index < count; ++index) {
        // The leading zero ends the "ICC_PROFILE" text, whose own terminator is lost when the
        // strings are joined. Pieces are numbered from 1.
        const std::string numbering{'\0', static_cast<char>(index + 1), static_cast<char>(count)};
        segments += Segment('\xE2', "ICC_PROFILE" + numbering + profile.substr(index * kChunk, kChunk));
    }
    return segments;
}

void PutFrame(GifFileType* gif, const GifFrame& frame)
{
    QImage indexed = frame.picture.convertToFormat(QImage::Format_Indexed8);
    GraphicsControlBlock control{frame.disposal, false, frame.delay, NO_TRANSPARENT_COLOR};
    std::array<GifColorType, 256> colors{};
    for (int index = 0; index < indexed.colorCount(); ++index) {
        const QRgb color = indexed.color(index);
        colors[index] = {BYTE(qRed(color)), BYTE(qGreen(color)), BYTE(qBlue(color))};
        // GIF allows one transparent index per frame, so the first fully transparent colour takes
        // it.
        if (qAlpha(color) == 0 && control.TransparentColor == NO_TRANSPARENT_COLOR)
            control.TransparentColor = index;
    }
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    // The control block applies to the image that follows, so it has to be written before the
    // descriptor.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data());
    // giflib wants a power of two of colours; the full 256 are passed and unused ones stay black.
    const ColorMapObject palette{colors.size(), 8, false, colors.data()};
    EGifPutImageDesc(gif, frame.origin.x, frame.origin.y, indexed.width(), indexed.height(), false, &palette);
    for (int y = 0; y < indexed.height(); ++y)
        EGifPutLine(gif, indexed.scanLine(y), indexed.width());
}

// Seven bits a byte, the highest first.
std::string WbmpNumber(int value)
{
    // The last byte has its top bit clear, which ends the number; those put before it have it set.
    // 300 becomes 82 2C: 300 & 0x7F is 2C, and 300 >> 7 is 2. The value must not be negative, or
    // the shifts would never reach zero.
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(value | 0x80));
    return bytes;
}

} // namespace

std::string JpegFile(const QImage& picture, const JpegExtras& extras)
{
    const bool hasExif = extras.orientation != 0 || extras.gps || !extras.thumbnail.isNull() ||
                         !extras.camera.empty() || !extras.date.empty();
    const std::string exif = hasExif ? Segment('\xE1', ExifBlock(picture.size(), extras)) : "";
    // Position 2 is just behind the start marker FF D8, so the segments precede everything else
    // the encoder wrote. Had it written nothing, insert would throw std::out_of_range.
    return Written(picture, "jpeg", extras.quality, extras.progressive)
        .insert(2, exif + ProfileSegments(extras.profile));
}

std::string PngFile(const QImage& picture)
{
    return Written(picture, "png");
}

std::string BmpFile(const QImage& picture)
{
    return Written(picture, "bmp");
}

std::string AlphaBmpFile(const QImage& picture)
{
    constexpr std::uint32_t kHeadersSize = 14 + 124; // the file's, and one with a colour space
    constexpr std::uint32_t kMasks = 3;
    constexpr std::uint32_t kSrgb = 0x73524742;
    constexpr int kFirstMask = 13; // after the sizes, the resolution and the palette's counts
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32); // blue, green, red, alpha
    const auto width = static_cast<std::uint32_t>(pixels.width());
    const auto height = static_cast<std::uint32_t>(pixels.height());
    const std::uint32_t dataSize = width * 4 * height;
    // The fields begin after the two letters "BM", which lets the rest of both headers be 34 whole
    // 32-bit numbers in the machine's little-endian order. A picture of 10 by 10 has 400 bytes of
    // pixels and a file size of 538. Fields not listed stay zero.
    std::array<std::uint32_t, (kHeadersSize - 2) / 4> fields{
        kHeadersSize + dataSize, 0, kHeadersSize, kHeadersSize - 14, width, height, 1 | 32 << 16, kMasks, dataSize};
    const std::array<std::uint32_t, 5> masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kSrgb};
    std::ranges::copy(masks, fields.begin() + kFirstMask);
    std::string file = "BM" + std::string(reinterpret_cast<const char*>(fields.data()), sizeof fields);
    // A positive height means that the bottom row comes first. Four bytes a pixel need no padding
    // at the end of a row.
    for (int y = pixels.height() - 1; y >= 0; --y)
        file.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), width * 4);
    return file;
}

std::string WbmpFile(const QImage& picture)
{
    std::string file = std::string(2, '\0') + WbmpNumber(picture.width()) + WbmpNumber(picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        // Rows start on a whole byte, so 10 pixels take 2 bytes. A light pixel sets its bit, the
        // leftmost in the highest: x = 10 sets 0x20 in the second byte.
        std::string row((picture.width() + 7) / 8, '\0');
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) >= 128)
                row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> x % 8);
        file += row;
    }
    return file;
}

std::string GifFile(const QImage& picture)
{
    return AnimatedGifFile({{picture}});
}

// There must be at least one frame, since the first is read for the size.
std::string AnimatedGifFile(const std::vector<GifFrame>& frames)
{
    std::string file;
    // giflib takes a return value other than the count as a failed write.
    const auto append = [](GifFileType* gif, const GifByteType* bytes, int count) {
        static_cast<std::string*>(gif->UserData)->append(bytes, bytes + count);
        return count;
    };
    GifFileType* const gif = EGifOpen(&file, append, nullptr);
    // The version goes out with the screen descriptor, so it is chosen first; the control blocks
    // need the newer one.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, frames.front().picture.width(), frames.front().picture.height(), 8, 0, nullptr);
    for (const GifFrame& frame : frames)
        PutFrame(gif, frame);
    // Closing writes the end of the file, so the string is complete only after this.
    EGifCloseFile(gif, nullptr);
    return file;
}
