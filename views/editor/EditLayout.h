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
    RECT m_rcBanner;
    RECT m_rcToolStrip;
    std::array<RECT, kEditToolCount> m_aTools;
    RECT m_rcFrame;
    RECT m_rcModeList; // the lists are given closed
    RECT m_rcSizeList;
    RECT m_rcEffectList;
    RECT m_rcButtonA; // A and B flip or rotate
    RECT m_rcButtonB;
    RECT m_rcButtonC; // C and D step down and up
    RECT m_rcButtonD;
    RECT m_rcSlider;
};

EditLayout LayOutEditor(const ScreenMetrics& screen, SIZE client, const EditPartSizes& sizes);

// The picture enlarged or shrunk to touch the inside of the frame, and centred there.
RECT PlacePreview(const RECT& frame, SIZE picture);
