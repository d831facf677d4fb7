// Where the properties view has its title, its picture box and its rows.
#pragma once

#include "platform/Types.h"

#include <array>

constexpr std::size_t kPropertyRows = 5;

struct PropertiesLayout {
    RECT title;
    POINT pictureBox;
    std::array<RECT, kPropertyRows> labels;
    std::array<RECT, kPropertyRows> values;
    RECT position; // the last row's value, when it takes two lines
};

PropertiesLayout LayoutProperties(SIZE screen, int dpi);
