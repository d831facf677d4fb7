// Small pictures for fixtures, and reading a saved file back with decoders that are not the platform's.
#pragma once

#include "media/common/Drawing.h" // kBlack, kWhite
#include "tools/pictures/PictureFiles.h"

#include <gtest/gtest.h>

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Top left, top right, bottom left, bottom right.
using Quadrants = std::array<COLORREF, 4>;
constexpr Quadrants kQuadrants{kRed, kGreen, kBlue, kYellow};

QImage FlatPicture(SIZE size, COLORREF color);
QImage QuadrantPicture(SIZE size, const Quadrants& colors = kQuadrants);

// The quadrants with the top left and the bottom right clear, red behind: green and blue stand on what lies beneath.
QImage HalfClearPicture(SIZE size);

struct TransparentFile {
    std::string format;
    std::u16string extension;
    std::string bytes;
};

// The same picture in each format that holds transparency. GIF holds none in part, so the alpha should be 0 or 255.
std::vector<TransparentFile> TransparentFiles(const QImage& picture);

// The bytes of a real RGB colour profile.
std::string ColorProfile();

// The pixels are as stored, whatever the orientation says. WBMP is not read.
struct SavedPicture {
    std::string format; // "jpeg", "png", "bmp" or "gif"; empty when the bytes are no picture
    QImage pixels;
    SIZE size;
    bool hasExif = false;
    SIZE exifSize;
    JpegExtras extras; // without `progressive` and `quality`
};

SavedPicture ReadPicture(std::string_view bytes);

COLORREF ColorAt(const QImage& picture, POINT point);

// The default tolerance of a channel allows for 16-bit colour and JPEG together.
testing::AssertionResult SameColor(COLORREF actual, COLORREF expected, int tolerance = 16);

// Looks at the middle of each quadrant.
testing::AssertionResult HasQuadrants(const QImage& picture, const Quadrants& colors = kQuadrants, int tolerance = 16);
