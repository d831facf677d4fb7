// Where the parts of the "Set as" view stand, and the arithmetic of its selection frame.
#pragma once

#include "views/ScreenMetrics.h"

struct TodayLayout {
    RECT banner;
    RECT area; // for the preview
    RECT minusButton;
    RECT plusButton;
    RECT bar;
};

TodayLayout LayOutToday(const ScreenMetrics& screen, SIZE client, int bannerHeight, SIZE button, SIZE bar);

// Frames are in the pixels of the preview, which shows a file of the size `image` at the size `preview`.

// The first frame: as much as the screen can show, at the top-left corner.
RECT PlaceFrame(SIZE screen, SIZE image, SIZE preview);

// The frame stops at the picture's edges.
RECT MoveFrame(const RECT& frame, LONG dx, LONG dy, SIZE preview);

// The same part in the file's pixels.
RECT GetSelectionInImage(const RECT& frame, SIZE screen, SIZE image, SIZE preview);
