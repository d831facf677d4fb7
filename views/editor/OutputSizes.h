// The sizes that the editor offers to save a picture in.
#pragma once

#include "media/edit/ImageEditInfo.h"

#include <optional>
#include <vector>

// `value` is the long side in pixels, or a percentage. No side becomes 0; a source without pixels gives nothing.
std::optional<SIZE> CalculateResolution(ResizeMode mode, int value, SIZE source);

struct SizeRow {
    std::u16string text;
    SIZE size;
};

// The source's own size comes first. Any other is left out when, uncompressed, it would not fit `room` bytes.
std::vector<SizeRow> ListOutputSizes(ResizeMode mode, SIZE source, std::optional<std::int64_t> room);
