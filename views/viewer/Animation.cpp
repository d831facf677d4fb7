#include "views/viewer/Animation.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kZoomStep = 30;
constexpr int kPanStep = 100;
constexpr int kEdgeStep = 20;
constexpr int kSlideStep = 20;
constexpr int kLandscapeSlideStep = 40;
constexpr int kAlphaStep = 20;
constexpr int kNavigatorSide = 80;

// Zooming a picture that is one pixel high must not overflow its width.
constexpr std::int64_t kLongestLength = 1 << 28;

int Toward(int value, int target, int step)
{
    return std::clamp(target, value - step, value + step);
}

int Scaled(int length, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    return static_cast<int>(
        std::clamp(std::int64_t{length} * numerator / denominator, -kLongestLength, kLongestLength));
}

// The window as the stored picture sees it: turned about its middle when the picture is.
RECT Viewport(const Stage& stage)
{
    const int margin = stage.IsSideways() ? (stage.client.cx - stage.client.cy) / 2 : 0;
    return RECT::Of(stage.client).Grown(-margin, margin);
}

// How far to move a side that overhangs the window at one end and leaves a gap at the other.
int EdgePull(int start, int end, int windowStart, int windowEnd)
{
    if (start > windowStart && end > windowEnd)
        return -std::min({start - windowStart, end - windowEnd, kEdgeStep});
    if (start < windowStart && end < windowEnd)
        return std::min({windowStart - start, windowEnd - end, kEdgeStep});
    return 0;
}

Frame NextZoomFrame(const Motion& before, const Stage& stage, const Pen& pen)
{
    Motion motion = before;
    motion.zoomShown = Toward(motion.zoomShown, motion.zoomTarget, kZoomStep);
    motion.panShown = {Toward(motion.panShown.x, motion.panTarget.x, kPanStep),
                       Toward(motion.panShown.y, motion.panTarget.y, kPanStep)};
    if (motion.zoomShown == 0) {
        motion.panTarget = motion.panShown = {};
        // A zoom drag starts from no zoom, so it must outlive the frames that come before its next move.
        if (motion.mode != TOUCH_ZOOM || !pen.isDown)
            motion.mode = TOUCH_IDLE;
    }

    const RECT picture = ZoomedRect(stage, motion.zoomShown, motion.panTarget);
    const RECT window = Viewport(stage);
    motion.panTarget.x += EdgePull(picture.left, picture.right, window.left, window.right);
    motion.panTarget.y += EdgePull(picture.top, picture.bottom, window.top, window.bottom);
    return {motion, motion != before};
}

Frame NextSlideFrame(Motion motion, const Stage& stage, const Pen& pen)
{
    const SlideRequest request = motion.slide;
    if (request == SLIDE_NONE) {
        if (pen.isDown)
            motion.slideOffset = pen.Travel().x;
        return {motion};
    }

    const int step = stage.client.cx > stage.client.cy ? kLandscapeSlideStep : kSlideStep;
    const int beyond = stage.client.cx + step;
    bool done = false;
    if (request == SLIDE_BACK) {
        done = std::abs(motion.slideOffset) < step;
        motion.slideOffset = Toward(motion.slideOffset, 0, step);
    } else {
        const int sign = request == SLIDE_NEXT ? -1 : 1;
        motion.slideOffset += sign * step;
        done = sign * motion.slideOffset >= beyond;
    }
    if (!done)
        return {motion, true};

    // However the slide ends, and whether or not a picture comes with it, the viewer is at rest, as when it opened.
    return {Motion{}, true, request == SLIDE_BACK ? SLIDE_NONE : request};
}

// The window's top-left corner, measured from that of the upright picture.
POINT WindowOnPicture(const Stage& stage, const RECT& zoomed)
{
    const RECT window = Viewport(stage);
    switch (stage.angle) {
    case kQuarterTurn: return {zoomed.bottom - window.bottom, window.left - zoomed.left};
    case kThreeQuarterTurn: return {window.top - zoomed.top, zoomed.right - window.right};
    default: return {-zoomed.left, -zoomed.top};
    }
}

} // namespace

Frame NextFrame(const Motion& motion, const Stage& stage, const Pen& pen)
{
    if (motion.IsZoomed())
        return NextZoomFrame(motion, stage, pen);
    return motion.mode == TOUCH_SLIDE ? NextSlideFrame(motion, stage, pen) : Frame{motion};
}

int NextOverlayAlpha(int alpha, bool wanted)
{
    return Toward(alpha, wanted ? kOverlayAlpha : 0, kAlphaStep);
}

RECT ZoomedRect(const Stage& stage, int zoom, POINT pan)
{
    const auto [cx, cy] = stage.client;
    const auto [width, height] = stage.fitted;
    const RECT fitted{(cx - width) / 2, (cy - height) / 2, width / 2 + cx / 2, height / 2 + cy / 2};
    return fitted.Grown(Scaled(zoom, stage.stored.cx, stage.stored.cy), zoom).Moved(pan.x, pan.y);
}

Navigator LayoutNavigator(const Stage& stage, const RECT& zoomed)
{
    const SIZE upright = TurnedSize(stage.stored, stage.angle);
    const bool wide = upright.cx > upright.cy;
    const int longSide = std::max(upright.cx, upright.cy);
    const int box = std::min(longSide, kNavigatorSide);
    const SIZE thumbnail{Scaled(upright.cx, box, longSide), Scaled(upright.cy, box, longSide)};

    const int extent = wide == stage.IsSideways() ? zoomed.Height() : zoomed.Width();
    const POINT corner = WindowOnPicture(stage, zoomed);
    const RECT part = RECT::At({Scaled(corner.x, box, extent), Scaled(corner.y, box, extent)},
                               {Scaled(stage.client.cx, box, extent), Scaled(stage.client.cy, box, extent)});
    return {thumbnail,
            {std::max(part.left, 1), std::max(part.top, 1), std::min(part.right, thumbnail.cx - 1),
             std::min(part.bottom, thumbnail.cy - 1)}};
}
