// Where the parts of the "Set as" view stand, and the arithmetic of its selection frame.
#pragma once

#include "views/ScreenMetrics.h"

struct TodayLayout {
    RECT m_rcBanner;
    RECT m_rcArea; // for the preview
    RECT m_rcMinusButton;
    RECT m_rcPlusButton;
    RECT m_rcBar;
};

TodayLayout LayOutToday(const ScreenMetrics& screen, SIZE client, int bannerHeight, SIZE button, SIZE bar);

// Frames are in the pixels of the preview, which shows a file of the size `image` at the size `preview`.

// The first frame: as much as the screen can show, at the top-left corner.
RECT PlaceFrame(SIZE screen, SIZE image, SIZE preview);

// The frame stops at the picture's edges.
RECT MoveFrame(const RECT& frame, LONG dx, LONG dy, SIZE preview);

// The same part in the file's pixels.
RECT GetSelectionInImage(const RECT& frame, SIZE screen, SIZE image, SIZE preview);
