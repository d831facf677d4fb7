// What the pen and the keys ask of the viewer. They only set targets, which the frames then move toward.
#pragma once

#include "media/imaging/Geometry.h"

enum SlideRequest { SLIDE_NONE, SLIDE_NEXT, SLIDE_PREVIOUS, SLIDE_BACK };
enum TouchMode { TOUCH_IDLE, TOUCH_PAN, TOUCH_ZOOM, TOUCH_SLIDE };

// The window and the picture in it. The sizes of a picture that is not loaded are empty.
struct Stage {
    SIZE client;
    SIZE stored;   // the picture's pixels, as they lie in the file
    SIZE fitted;   // `stored` at the scale at which the picture fits the window
    int angle = 0; // the clockwise turn that sets the picture upright
    bool loaded = false;
    bool canStep = false; // there is another picture, and nothing keeps the viewer from going to it

    bool IsSideways() const { return IsQuarterTurn(angle); }
};

// In client coordinates, which may lie outside the window.
struct Pen {
    bool isDown = false;
    bool canTap = false; // the second touch of a double tap is no tap of its own
    POINT down;
    POINT at;
    DWORD downTime = 0;

    POINT Travel() const { return {at.x - down.x, at.y - down.y}; }
};

// Where the picture is and where it is going. Zoom counts the pixels added above and below the fitted picture; both
// zoom and pan run along the sides of the stored picture.
struct Motion {
    TouchMode mode = TOUCH_IDLE;
    SlideRequest slide = SLIDE_NONE;
    int slideOffset = 0;
    int zoomTarget = 0;
    int zoomShown = 0;
    POINT panTarget;
    POINT panShown;

    bool IsZoomed() const { return mode == TOUCH_PAN || mode == TOUCH_ZOOM; }
    bool operator==(const Motion&) const = default;
};

// A short touch that stayed in place.
bool IsTap(const Pen& pen, DWORD now);
// The pen has gone far enough to take the viewer to full screen.
bool IsDrag(const Pen& pen);

Motion AfterPenDown(Motion motion, const Stage& stage, POINT at);
// The pen has come from `previous` to where it is.
Motion AfterPenMove(Motion motion, const Stage& stage, const Pen& pen, POINT previous);
Motion AfterPenUp(Motion motion, const Stage& stage, const Pen& pen);
// To three times the fitted size.
Motion AfterDoubleTap(Motion motion, const Stage& stage);
Motion AfterKey(Motion motion, const Stage& stage, WPARAM key);
