/*
 * Paints small test pictures and reads saved files back for comparison. ReadPicture decodes the
 * pixels with Qt and, for a JPEG, has ReadExif fill in the size, texts, thumbnail and position
 * through libexif. The painted pictures are divided at half the width and half the height, and
 * HasQuadrants samples the middle of each part, away from the edges where compression mixes
 * colours.
 */
#include "tests/support/Pictures.h"

#include "platform/base/QtTypes.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <libexif/exif-data.h>

namespace {

ExifEntry* Entry(ExifData* exif, ExifIfd directory, int tag)
{
    return exif_content_get_entry(exif->ifd[directory], static_cast<ExifTag>(tag));
}

// Gives 0 for a missing tag, so a caller can't tell that from a stored 0.
int Number(ExifData* exif, ExifIfd directory, int tag)
{
    const ExifEntry* entry = Entry(exif, directory, tag);
    if (!entry)
        return 0;
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    // Exif allows a pixel dimension to be a SHORT or a LONG. Reading a two-byte value as a LONG
    // would take in bytes that don't belong to it.
    return entry->format == EXIF_FORMAT_SHORT ? exif_get_short(entry->data, order) : exif_get_long(entry->data, order);
}

std::string Text(ExifData* exif, ExifIfd directory, int tag)
{
    const ExifEntry* entry = Entry(exif, directory, tag);
    // Exif counts the closing zero in the size: "N" is stored as two bytes. The search stops at
    // that zero, or at the end of the entry if there is none.
    return entry ? std::string(entry->data, std::find(entry->data, entry->data + entry->size, 0)) : "";
}

// Degrees, minutes and seconds, or a single value such as the altitude in the first place. What
// the entry doesn't hold stays 0.
std::array<double, 3> GpsValues(ExifData* exif, int tag)
{
    std::array<double, 3> values{};
    const ExifEntry* entry = Entry(exif, EXIF_IFD_GPS, tag);
    for (std::size_t index = 0; entry && index < std::min(entry->components, values.size()); ++index) {
        // A rational is two 32-bit numbers, so the value at index 2 starts at byte 16.
        const ExifRational value = exif_get_rational(entry->data + 8 * index, exif_data_get_byte_order(exif));
        values[index] = static_cast<double>(value.numerator) / value.denominator;
    }
    return values;
}

void ReadExif(std::string_view bytes, SavedPicture& saved)
{
    const Owned<ExifData*, exif_data_unref> owner(exif_data_new());
    ExifData* const exif = owner.get();
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION); // or missing tags are made up
    exif_data_load_data(exif, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    // libexif makes its directories even when the bytes hold no Exif, so the entries are what
    // tells.
    saved.hasExif = std::ranges::any_of(exif->ifd, [](const ExifContent* directory) { return directory->count > 0; });
    saved.exifSize = {Number(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION),
                      Number(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION)};
    JpegExtras& extras = saved.extras;
    extras.orientation = Number(exif, EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    extras.camera = Text(exif, EXIF_IFD_0, EXIF_TAG_MODEL);
    extras.date = Text(exif, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    // The data that libexif keeps beside the directories is the embedded thumbnail.
    if (exif->data)
        extras.thumbnail = QImage::fromData(exif->data, static_cast<int>(exif->size));
    // The latitude decides whether there is a position at all. A missing reference letter becomes
    // '\0', because c_str() of an empty string still has its closing zero.
    if (Entry(exif, EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE)) {
        const ExifEntry* altitudeRef = Entry(exif, EXIF_IFD_GPS, EXIF_TAG_GPS_ALTITUDE_REF);
        extras.gps = {GpsValues(exif, EXIF_TAG_GPS_LATITUDE),
                      GpsValues(exif, EXIF_TAG_GPS_LONGITUDE),
                      GpsValues(exif, EXIF_TAG_GPS_ALTITUDE)[0],
                      Text(exif, EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE_REF).c_str()[0],
                      Text(exif, EXIF_IFD_GPS, EXIF_TAG_GPS_LONGITUDE_REF).c_str()[0],
                      altitudeRef && altitudeRef->size > 0 ? std::optional<int>(altitudeRef->data[0]) : std::nullopt};
    }
}

} // namespace

QImage FlatPicture(SIZE size, COLORREF color)
{
    return QuadrantPicture(size, {color, color, color, color});
}

QImage QuadrantPicture(SIZE size, const Quadrants& colors)
{
    QImage picture(size.cx, size.cy, QImage::Format_RGB32);
    for (int y = 0; y < size.cy; ++y) {
        auto* const row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Index of the left colour in this row: 0 and 1 are the top pair, 2 and 3 the bottom one.
        // With an odd size the extra row or column goes to the bottom or the right: of 5 rows, 2
        // are top and 3 bottom.
        const int left = y < size.cy / 2 ? 0 : 2;
        std::fill(row, row + size.cx / 2, platform::ToQColor(colors[left]).rgb());
        std::fill(row + size.cx / 2, row + size.cx, platform::ToQColor(colors[left + 1]).rgb());
    }
    return picture;
}

QImage HalfClearPicture(SIZE size)
{
    constexpr QRgb kClearRed = 0x00FF0000;
    // RGB32 has no alpha to clear. ARGB32 is not premultiplied, so the red survives under an alpha
    // of 0.
    QImage picture = QuadrantPicture(size).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.cy; ++y) {
        auto* const row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const bool top = y < size.cy / 2;
        std::fill(top ? row : row + size.cx / 2, top ? row + size.cx / 2 : row + size.cx, kClearRed);
    }
    return picture;
}

std::vector<TransparentFile> TransparentFiles(const QImage& picture)
{
    return {
        {"PNG", u".png", PngFile(picture)},
        {"BMP with an alpha mask", u".bmp", AlphaBmpFile(picture)},
        {"GIF", u".gif", GifFile(picture)},
        {"animated GIF", u".gif", AnimatedGifFile({{picture}, {picture}})},
    };
}

std::string ColorProfile()
{
    return QColorSpace(QColorSpace::DisplayP3).iccProfile().toStdString();
}

SavedPicture ReadPicture(std::string_view bytes)
{
    QBuffer buffer;
    buffer.setData(bytes.data(), static_cast<int>(bytes.size()));
    QImageReader reader(&buffer);
    SavedPicture saved;
    const std::string format = reader.format().toStdString();
    // On failure the format stays empty and the pixels null, which HasQuadrants reports as "no
    // picture".
    if (!reader.read(&saved.pixels))
        return {};
    saved.format = format;
    saved.size = {saved.pixels.width(), saved.pixels.height()};
    saved.extras.profile = saved.pixels.colorSpace().iccProfile().toStdString();
    if (format == "jpeg")
        ReadExif(bytes, saved);
    return saved;
}

COLORREF ColorAt(const QImage& picture, POINT point)
{
    const QRgb color = picture.pixel(point.x, point.y);
    return RGB(qRed(color), qGreen(color), qBlue(color));
}

testing::AssertionResult SameColor(COLORREF actual, COLORREF expected, int tolerance)
{
    // Red is in the lowest byte, then green and blue. Each channel is judged alone and the
    // tolerance is inclusive: 255 against 239 passes at 16, 255 against 238 does not.
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<BYTE>(actual >> shift) - static_cast<BYTE>(expected >> shift)) > tolerance)
            return testing::AssertionFailure() << platform::ToQColor(actual).name().toStdString() << " in place of "
                                               << platform::ToQColor(expected).name().toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult HasQuadrants(const QImage& picture, const Quadrants& colors, int tolerance)
{
    if (picture.isNull())
        return testing::AssertionFailure() << "no picture";
    for (int index = 0; index < 4; ++index) {
        // The factors are 1 or 3 quarters. In a 240 x 400 picture, index 2 is the bottom left and
        // looks at (60, 300).
        const POINT middle{picture.width() * (1 + index % 2 * 2) / 4, picture.height() * (1 + index / 2 * 2) / 4};
        if (auto same = SameColor(ColorAt(picture, middle), colors[index], tolerance); !same)
            return same << " in quadrant " << index;
    }
    return testing::AssertionSuccess();
}
