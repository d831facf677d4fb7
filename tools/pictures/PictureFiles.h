// Makes the bytes of picture files for the tests and the demo device, without the platform's own codecs.
#pragma once

#include "platform/Types.h"

#include <QImage>

#include <array>
#include <optional>
#include <vector>

// Degrees, minutes and seconds are stored in hundredths, or in ten-thousandths where hundredths fall short, or whole
// where hundredths do not fit; as signed rationals where one is negative.
struct ExifPosition {
    std::array<double, 3> latitude{};
    std::array<double, 3> longitude{};
    double altitude = 0;
    char latitudeRef = 'N'; // 0 is left out
    char longitudeRef = 'E';
    std::optional<int> altitudeRef; // 1 below sea level
    bool operator==(const ExifPosition&) const = default;
};

// What is left empty is left out. A JPEG gets an Exif block when one of the first five is given.
struct JpegExtras {
    int orientation = 0;
    std::optional<ExifPosition> gps;
    QImage thumbnail;
    std::string camera;
    std::string date; // "2024:05:17 14:30:00"
    std::string profile;
    bool progressive = false;
    int quality = 95;
};

std::string JpegFile(const QImage& picture, const JpegExtras& extras = {});

// These two keep the depth of the image: indexed, grey, RGB or, for PNG, with alpha.
std::string PngFile(const QImage& picture);
std::string BmpFile(const QImage& picture);

// 32 bits with masks for red, green, blue and alpha, as programs write a picture with transparency.
std::string AlphaBmpFile(const QImage& picture);

// Black and white.
std::string WbmpFile(const QImage& picture);

struct GifFrame {
    QImage picture;
    int delay = 10;   // hundredths of a second
    POINT origin;     // the first frame gives the size of the whole
    int disposal = 1; // afterwards: 1 stays, 2 is cleared, 3 gives way to what lay under it
};

std::string GifFile(const QImage& picture);
std::string AnimatedGifFile(const std::vector<GifFrame>& frames);
