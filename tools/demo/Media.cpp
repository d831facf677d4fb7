/*
 * Turns painted landscapes into the bytes of picture and video files, and makes a sound and a
 * contact card from nothing but numbers and text. A landscape goes through Paint at one of three
 * fixed sizes and then to an encoder; photos pass through CameraFile on the way. Animations paint
 * the same scene at evenly spaced phases. The functions keep no state of their own between calls.
 */
#include "tools/demo/Media.h"

#include "tools/pictures/PictureFiles.h"
#include "tools/videos/VideoWriter.h"

#include <QDataStream>
#include <QTemporaryFile>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr QSize kPhotoSize(1600, 1200);
constexpr QSize kDrawingSize(640, 480);
constexpr QSize kMovieSize(320, 240);

// Callers set only what is special to their photo, such as a position; the thumbnail, camera and
// quality given here replace theirs. A picture of 1600 x 1200 gets a thumbnail of 160 x 120.
std::string CameraFile(const QImage& picture, JpegExtras extras = {})
{
    constexpr int kThumbnailSide = 160;
    extras.thumbnail = picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    extras.camera = "Lumetta demo";
    extras.quality = 90;
    return JpegFile(picture, extras);
}

// The picture's most frequent colours, as many as a GIF can hold.
QList<QRgb> Palette(const QImage& picture)
{
    // Setting the low three bits of each channel lets near shades count as one: 0x10 and 0x15 both
    // become 0x17. Otherwise a smooth sky would split into many rare colours and lose its place
    // among the first 256.
    constexpr qsizetype kColors = 256;
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0x070707];
    }
    QList<QRgb> colors;
    for (const auto& [color, count] : counts)
        colors.append(color);
    std::ranges::sort(colors, std::greater(), [&](QRgb color) { return counts[color]; });
    return colors.mid(0, kColors);
}

} // namespace

std::string Photo(const Landscape& landscape)
{
    return CameraFile(Paint(landscape, kPhotoSize));
}

std::string TallPhoto(const Landscape& landscape)
{
    return CameraFile(Paint(landscape, kPhotoSize.transposed()));
}

std::string PhotoWithPosition(const Landscape& landscape)
{
    return CameraFile(Paint(landscape, kPhotoSize), {.gps = ExifPosition{{46, 40, 9.5}, {8, 1, 22.25}, 2265}});
}

std::string TurnedPhoto(const Landscape& landscape)
{
    constexpr int kTurnClockwise = 6;
    // Painted upright at 1200 x 1600, then turned anticlockwise to 1600 x 1200, which the
    // orientation undoes. The thumbnail is made from the turned picture and so lies on its side
    // too.
    const QImage stored = Paint(landscape, kPhotoSize.transposed()).transformed(QTransform().rotate(-90));
    return CameraFile(stored, {.orientation = kTurnClockwise});
}

std::string Png(const Landscape& landscape)
{
    return PngFile(Paint(landscape, kDrawingSize));
}

std::string Bmp(const Landscape& landscape)
{
    return BmpFile(Paint(landscape, kDrawingSize));
}

std::string Wbmp(const Landscape& landscape)
{
    return WbmpFile(Paint(landscape, kDrawingSize).convertToFormat(QImage::Format_Mono, Qt::OrderedDither));
}

std::string AnimatedGif(const Landscape& landscape)
{
    constexpr int kFrames = 16;
    // All frames share the first one's palette, so that still parts keep their colours from frame
    // to frame.
    const QList<QRgb> palette = Palette(Paint(landscape, kMovieSize));
    std::vector<GifFrame> frames(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        // The last phase is 15/16, not 1, which would show the first frame twice when the
        // animation loops.
        const QImage picture = Paint(landscape, kMovieSize, static_cast<double>(frame) / kFrames);
        frames[frame].picture = picture.convertToFormat(QImage::Format_Indexed8, palette);
    }
    return AnimatedGifFile(frames);
}

std::string Video(const Landscape& landscape)
{
    VideoRecipe recipe{.width = kMovieSize.width(), .height = kMovieSize.height(), .frames = 60, .framesPerSecond = 15};
    // The recipe asks for single pixels, so all 60 frames, four seconds of them, are painted
    // beforehand. Its function refers to this vector, which must live until WriteVideo is done.
    std::vector<QImage> frames(recipe.frames);
    for (int frame = 0; frame < recipe.frames; ++frame)
        frames[frame] = Paint(landscape, kMovieSize, static_cast<double>(frame) / recipe.frames);
    recipe.colour = [&](int x, int y, int frame) { return frames[frame].pixel(x, y) & RGB_MASK; };

    QTemporaryFile file;
    // A QTemporaryFile has a name only once it is open, so open() must come first.
    if (!file.open() || !WriteVideo(file.fileName().toStdString(), recipe))
        return {};
    return file.readAll().toStdString();
}

// A WAV file of a few bell-like notes.
std::string Chimes()
{
    constexpr quint32 kRate = 22050;
    constexpr quint32 kSamples = 4 * kRate;
    constexpr quint16 kSampleBytes = 2;
    constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.5, 880, 783.99, 659.25, 783.99}; // Hz
    constexpr double kBeat = 0.28;                                                             // seconds

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The tag may hold more than four letters: "WAVE" has no size of its own and goes in front of
    // "fmt ". Together with both chunk headers and the format this makes the 36 bytes counted
    // above the samples.
    const auto chunk = [&](std::string_view tag, quint32 size) {
        out.writeRawData(tag.data(), static_cast<int>(tag.size()));
        out << size;
    };
    chunk("RIFF", 36 + kSamples * kSampleBytes);
    chunk("WAVEfmt ", 16);
    out << quint16{1} << quint16{1} << kRate << kRate * kSampleBytes << kSampleBytes << quint16{16}; // plain, mono
    chunk("data", kSamples * kSampleBytes);

    for (quint32 sample = 0; sample < kSamples; ++sample) {
        double level = 0;
        double age = static_cast<double>(sample) / kRate;
        // Each note starts one beat after the last and rings on. At 0.5 seconds the ages are 0.5,
        // 0.22 and -0.06, so two notes sound. Even with all of them ringing the level stays below
        // 1.8, or 16200 after scaling, which fits 16 bits.
        for (const double note : kNotes) {
            if (age > 0)
                level += std::exp(-3 * age) * std::sin(2 * std::numbers::pi * note * age);
            age -= kBeat;
        }
        out << static_cast<qint16>(level * 9000);
    }
    return bytes.toStdString();
}

std::string VCard(const std::string& given, const std::string& family, const std::string& phone)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";" + given + ";;;\r\nFN:" + given + " " + family +
           "\r\nTEL;TYPE=CELL:" + phone + "\r\nEND:VCARD\r\n";
}
