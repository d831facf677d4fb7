// What the head of a JPEG file tells about its picture.
#pragma once

#include "platform/JpegKit.h"

#include <optional>

// Nothing when the file cannot be opened; what the head does not tell is zero.
std::optional<JpegImageInfo> ReadJpegInfo(std::u16string_view path);
