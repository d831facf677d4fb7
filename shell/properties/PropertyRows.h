// What the properties view says about an item.
#pragma once

#include "platform/Types.h"

#include <vector>

class CMediaItem;

struct PropertyRow {
    std::u16string label;
    std::u16string value;
    bool wraps = false; // the value may take two lines
};

// Name, type, date and size; then a folder's contents, a picture's position, or a video's length.
// Only a video that could be decoded has a resolution and a length.
std::vector<PropertyRow> DescribeItem(CMediaItem& item, bool videoDecoded);

std::u16string FormatSize(double kilobytes);
std::u16string FormatDuration(int milliseconds);
