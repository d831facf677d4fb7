// The segments at the head of a JPEG file.
#pragma once

#include "platform/imaging/Codec.h"

namespace platform {

constexpr int kExifMarker = 0xE1;
constexpr std::string_view kExifSignature{"Exif\0\0", 6};

struct Extent {
    std::uint64_t offset = 0;
    std::size_t size = 0;
};

// What was found before the picture's data began, or the input ended.
struct JpegSegments {
    SIZE size;
    bool progressive = false;
    Extent exif;
    std::vector<Extent> profile; // its pieces in order
};

JpegSegments ScanJpegSegments(Input& input);

} // namespace platform
