// Reads the size and the Exif data of a JPEG picture from the head of its file, which may end anywhere.
#pragma once

#include "platform/Types.h"

#include <array>
#include <span>

// A signed rational is given by its size and its sign.
struct ExifRational {
    DWORD numerator = 0;
    DWORD denominator = 0;
    bool negative = false;
};

// What the picture lacks is zero.
struct ExifInfo {
    WORD orientation = 0;
    std::array<ExifRational, 3> latitude{}; // degrees, minutes, seconds
    std::array<ExifRational, 3> longitude{};
    ExifRational altitude;
    char latitudeRef = 0; // the letters as written, 'N' or 'S' and 'E' or 'W'
    char longitudeRef = 0;
    BYTE altitudeRef = 0; // 1 below sea level
};

struct JpegHeader {
    SIZE size;
    std::span<const BYTE> exif;      // these two lie in the scanned buffer
    std::span<const BYTE> thumbnail; // the embedded JPEG
};

struct JpegImageInfo {
    SIZE size;
    SIZE thumbnailSize;
    ExifInfo exif;
};

JpegHeader JpegHeaderScan(std::span<const BYTE> head);

// 0, or 1 when the head ends before the picture's size or is no JPEG. The Exif values are filled in either way.
int JpegDecoderCreate(const JpegHeader& header, JpegImageInfo& info);
