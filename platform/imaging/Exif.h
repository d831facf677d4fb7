// An Exif block, from its byte-order mark on. Whatever points outside the block counts as missing.
#pragma once

#include "platform/JpegKit.h"

#include <vector>

namespace platform {

ExifInfo ReadExifInfo(std::span<const BYTE> exif);

// The embedded JPEG, inside the block.
std::span<const BYTE> ExifThumbnail(std::span<const BYTE> exif);

// The block for a picture that was saved anew: with its size, without the thumbnail, and upright if asked. It is
// patched in place, since a camera's maker note breaks when it is moved.
std::vector<BYTE> UpdatedExif(std::span<const BYTE> exif, SIZE size, bool upright);

} // namespace platform
