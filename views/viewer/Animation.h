// One frame of the viewer: a bounded step toward the targets, and where that leaves the picture.
#pragma once

#include "views/viewer/Gestures.h"

struct Frame {
    Motion motion;
    bool busy = false;                 // another frame must follow
    SlideRequest arrived = SLIDE_NONE; // the picture has slid out, and this neighbour is to take its place
};

Frame NextFrame(const Motion& motion, const Stage& stage, const Pen& pen);

// The zoom strip fades toward this opacity or toward none.
constexpr int kOverlayAlpha = 160;
int NextOverlayAlpha(int alpha, bool wanted);

// The zoomed picture as it would lie before it is turned about the middle of the window.
RECT ZoomedRect(const Stage& stage, int zoom, POINT pan);

// The thumbnail in the window's corner, and on it the part that the window shows.
struct Navigator {
    SIZE thumbnail;
    RECT visible;
};

Navigator LayoutNavigator(const Stage& stage, const RECT& zoomed);
