// Where the parts of the editor stand.
#pragma once

#include "views/ScreenMetrics.h"

#include <array>

constexpr int kEditToolCount = 6;

// The sizes of the bitmaps, which are the same at every density.
struct EditPartSizes {
    int banner;
    int toolStrip;
    SIZE toolIcon;
    SIZE turnButton; // flips or rotates
    SIZE stepButton;
    SIZE slider;
};

struct EditLayout {
    RECT banner;
    RECT toolStrip;
    std::array<RECT, kEditToolCount> tools;
    RECT frame;
    RECT modeList; // the lists are given closed
    RECT sizeList;
    RECT effectList;
    std::array<RECT, 2> turnButtons;
    std::array<RECT, 2> stepButtons;
    RECT slider;
};

EditLayout LayOutEditor(const ScreenMetrics& screen, SIZE client, const EditPartSizes& sizes);

// The picture enlarged or shrunk to touch the inside of the frame, and centred there.
RECT PlacePreview(const RECT& frame, SIZE picture);
