#include "views/viewer/Gestures.h"

#include "platform/Windows.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kZoomStripWidth = 50;
constexpr DWORD kTapTime = 300;
constexpr int kTapReach = 10;
constexpr SIZE kDragReach{10, 40};
constexpr int kSlideReach = 40;
constexpr int kZoomReach = 20;
constexpr int kSwipeParts = 4; // a swipe crosses more than this part of the window

bool IsInZoomStrip(const Stage& stage, POINT at)
{
    return at.x >= stage.client.cx - kZoomStripWidth;
}

// A step on the screen, taken along the sides of the stored picture.
POINT Panned(POINT pan, POINT step, int angle)
{
    switch (angle) {
    case kQuarterTurn: return {pan.x + step.y, pan.y - step.x};
    case kThreeQuarterTurn: return {pan.x - step.y, pan.y + step.x};
    default: return {pan.x + step.x, pan.y + step.y};
    }
}

SlideRequest IfPossible(SlideRequest step, const Stage& stage)
{
    return stage.canStep ? step : SLIDE_BACK;
}

SlideRequest AfterSwipe(const Motion& motion, const Stage& stage, int distance)
{
    if (std::abs(distance) > stage.client.cx / kSwipeParts)
        return IfPossible(distance > 0 ? SLIDE_PREVIOUS : SLIDE_NEXT, stage);
    const bool leftAside = motion.slide == SLIDE_NONE && motion.slideOffset != 0;
    return distance != 0 || leftAside ? SLIDE_BACK : motion.slide;
}

} // namespace

bool IsTap(const Pen& pen, DWORD now)
{
    const POINT travel = pen.Travel();
    return pen.canTap && now - pen.downTime < kTapTime && std::abs(travel.x) <= kTapReach &&
           std::abs(travel.y) <= kTapReach;
}

bool IsDrag(const Pen& pen)
{
    const POINT travel = pen.Travel();
    return std::abs(travel.x) > kDragReach.cx || std::abs(travel.y) > kDragReach.cy;
}

Motion AfterPenDown(Motion motion, const Stage& stage, POINT at)
{
    if (motion.mode == TOUCH_PAN && stage.loaded && IsInZoomStrip(stage, at))
        motion.mode = TOUCH_ZOOM;
    return motion;
}

Motion AfterPenMove(Motion motion, const Stage& stage, const Pen& pen, POINT previous)
{
    const POINT step{pen.at.x - previous.x, pen.at.y - previous.y};
    const bool inStrip = IsInZoomStrip(stage, pen.at);

    if (motion.mode == TOUCH_ZOOM && inStrip) {
        motion.zoomTarget = std::max(motion.zoomTarget - step.y, 0);
    } else if (motion.mode == TOUCH_ZOOM && motion.zoomTarget == 0) {
        return motion;
    } else if (motion.IsZoomed()) {
        motion.mode = TOUCH_PAN;
        motion.panTarget = Panned(motion.panTarget, step, stage.angle);
    } else if (std::abs(pen.Travel().x) > kSlideReach) {
        motion.mode = TOUCH_SLIDE;
    } else if (std::abs(pen.Travel().y) > kZoomReach && inStrip && stage.loaded) {
        motion = {.mode = TOUCH_ZOOM}; // a slide that had begun is given up
    }
    return motion;
}

Motion AfterPenUp(Motion motion, const Stage& stage, const Pen& pen)
{
    if (motion.mode == TOUCH_SLIDE) {
        motion.slide = AfterSwipe(motion, stage, pen.Travel().x);
        // A pen that came back to where it started leaves nothing to slide.
        return motion.slide == SLIDE_NONE ? Motion{} : motion;
    }
    if (motion.mode == TOUCH_ZOOM && motion.zoomTarget == 0)
        motion.panTarget = {};
    else if (motion.mode == TOUCH_ZOOM)
        motion.mode = TOUCH_PAN;
    return motion;
}

Motion AfterDoubleTap(Motion motion, const Stage& stage)
{
    if (stage.loaded) {
        motion.mode = TOUCH_PAN;
        motion.zoomTarget = TurnedSize(stage.fitted, stage.angle).cy;
    }
    return motion;
}

Motion AfterKey(Motion motion, const Stage& stage, WPARAM key)
{
    // Only the arrows slide; any other key leaves the picture as it stands.
    if (motion.IsZoomed() || (key != VK_LEFT && key != VK_RIGHT))
        return motion;
    motion.mode = TOUCH_SLIDE;
    motion.slide = IfPossible(key == VK_LEFT ? SLIDE_PREVIOUS : SLIDE_NEXT, stage);
    return motion;
}
