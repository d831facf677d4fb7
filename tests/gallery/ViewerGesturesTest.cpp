/*
 * Checks the arithmetic behind the viewer's touch, keys and animation without opening a window. A
 * Stage describes window and picture, a Pen the contact, and a Motion the state in between. The
 * After functions answer an input with a new Motion, and NextFrame moves what is shown towards its
 * target and reports a slide that has arrived. Tests hand each result on to the next call and
 * often compare the end with Motion(), the picture at rest in its fitted size.
 */
#include "platform/Windows.h"
#include "views/viewer/Animation.h"

#include <gtest/gtest.h>

namespace {

// A photo of 800 x 600 as it lies in its file, on a full screen.
Stage Photo(int angle = 0)
{
    // The fitted size is given as the picture lies in its file. Turned by 90 degrees the photo
    // fills 240 x 320 of the window, which is 320 x 240 before turning.
    const bool sideways = angle % 180 != 0;
    return {{240, 400}, {800, 600}, sideways ? SIZE{320, 240} : SIZE{240, 180}, angle, true, true};
}

Pen Dragged(POINT from, POINT to)
{
    // The pen goes down at 1000 ms; the times passed to IsTap count from there.
    return {.isDown = true, .canTap = true, .down = from, .at = to, .downTime = 1000};
}

Motion Zoomed(int zoom, POINT pan = {})
{
    // Target and shown value are equal, so the next frames move nothing unless the pan lies
    // outside its limits.
    return {.mode = TOUCH_PAN, .zoomTarget = zoom, .zoomShown = zoom, .panTarget = pan, .panShown = pan};
}

// Runs frames with the pen lifted until one reports that nothing is left to do. The limit turns an
// animation without end into a failure, and ADD_FAILURE is used because a fatal assertion cannot
// stand in a function that returns a value.
Motion AtRest(Motion motion, const Stage& stage)
{
    for (int frames = 0; frames < 1000; ++frames) {
        const Frame frame = NextFrame(motion, stage, {});
        motion = frame.motion;
        if (!frame.busy)
            return motion;
    }
    ADD_FAILURE() << "the picture never came to rest";
    return motion;
}

} // namespace

TEST(ViewerGestures, ATapIsShortAndStaysInPlace)
{
    // Ten pixels on either axis still count as a tap and eleven do not; 299 ms are short enough
    // and 300 are not.
    EXPECT_TRUE(IsTap(Dragged({50, 50}, {60, 40}), 1299));
    EXPECT_FALSE(IsTap(Dragged({50, 50}, {50, 50}), 1300));
    EXPECT_FALSE(IsTap(Dragged({50, 50}, {39, 50}), 1000));
    EXPECT_FALSE(IsTap(Dragged({50, 50}, {50, 61}), 1000));
}

TEST(ViewerGestures, AMoveChoosesBetweenSlidingAndZooming)
{
    // A slide needs more than 40 pixels sideways. A zoom needs more than 20 up or down and has to
    // start in the right-hand 50 pixels of the window, from x = 190 on; the last case merely ends
    // there and so is a slide.
    const struct {
        POINT from, to;
        TouchMode mode;
    } cases[] = {
        {{100, 200}, {140, 200}, TOUCH_IDLE},  {{100, 200}, {141, 200}, TOUCH_SLIDE},
        {{10, 200}, {-31, 200}, TOUCH_SLIDE},  {{190, 200}, {190, 180}, TOUCH_IDLE},
        {{190, 200}, {190, 179}, TOUCH_ZOOM},  {{189, 200}, {189, 100}, TOUCH_IDLE},
        {{150, 200}, {200, 100}, TOUCH_SLIDE},
    };
    for (const auto& [from, to, mode] : cases)
        EXPECT_EQ(AfterPenMove({}, Photo(), Dragged(from, to), from).mode, mode) << to.x << "," << to.y;

    // A stage without picture sizes takes up neither a zoom nor a double tap.
    const Stage unreadable{.client = {240, 400}};
    EXPECT_EQ(AfterPenMove({}, unreadable, Dragged({200, 200}, {200, 100}), {200, 200}).mode, TOUCH_IDLE);
    EXPECT_EQ(AfterDoubleTap({}, unreadable), Motion());
}

TEST(ViewerGestures, ASwipeMustCrossAQuarterOfTheWindow)
{
    const struct {
        int distance;
        bool canStep;
        // A quarter of 240 is 60, and the swipe has to exceed it. Shorter ones, and long ones when
        // there is nothing to step to, go back.
        SlideRequest request;
    } cases[] = {{61, true, SLIDE_PREVIOUS}, {60, true, SLIDE_BACK},    {-60, true, SLIDE_BACK},
                 {-61, true, SLIDE_NEXT},    {-200, false, SLIDE_BACK}, {0, true, SLIDE_NONE}};
    for (const auto& [distance, canStep, request] : cases) {
        Stage stage = Photo();
        stage.canStep = canStep;
        const Motion motion = AfterPenUp({.mode = TOUCH_SLIDE}, stage, Dragged({100, 0}, {100 + distance, 0}));
        EXPECT_EQ(motion.slide, request) << distance;
        // Whatever it asked for, the slide ends at rest.
        EXPECT_EQ(AtRest(motion, stage), Motion()) << distance;
    }
    // The pen came back to where it started since the last frame.
    EXPECT_EQ(AfterPenUp({.mode = TOUCH_SLIDE, .slideOffset = 45}, Photo(), Dragged({9, 9}, {9, 9})).slide, SLIDE_BACK);
}

TEST(ViewerGestures, ASlideArrivesOnceThePictureHasLeftTheWindow)
{
    for (const auto& [client, frames] : {std::pair{SIZE{240, 400}, 13}, {{400, 240}, 11}}) {
        Stage stage = Photo();
        stage.client = client;
        Frame frame{AfterKey({}, stage, VK_RIGHT)};
        for (int count = 0; count < frames; ++count) {
            // Checked before each frame, so the slide must arrive with exactly the last one,
            // neither earlier nor later.
            EXPECT_EQ(frame.arrived, SLIDE_NONE);
            frame = NextFrame(frame.motion, stage, {});
        }
        EXPECT_EQ(frame.arrived, SLIDE_NEXT);
        EXPECT_EQ(frame.motion, Motion()); // even when no picture comes to take the place
    }
    EXPECT_EQ(AtRest({.mode = TOUCH_SLIDE, .slide = SLIDE_BACK, .slideOffset = -55}, Photo()), Motion());
    // While the picture is zoomed the arrow key does not step.
    EXPECT_EQ(AfterKey(Zoomed(50), Photo(), VK_RIGHT), Zoomed(50));
    for (const WPARAM key : {VK_UP, VK_DOWN, VK_RETURN})
        EXPECT_EQ(AfterKey({}, Photo(), key), Motion()) << key;
}

TEST(ViewerGestures, AZoomDragSurvivesAFrameBetweenItsMoves)
{
    // The first move, 30 pixels, just selects zooming. The frame in between must not drop that
    // mode although nothing is enlarged yet.
    Pen pen = Dragged({220, 300}, {220, 270});
    Motion motion = AfterPenMove({}, Photo(), pen, pen.down);
    motion = NextFrame(motion, Photo(), pen).motion;

    pen.at.y = 200;
    motion = AfterPenMove(motion, Photo(), pen, {220, 270});
    // Counts from the last position, 270 - 200 = 70. One frame brings the shown value to 30 on its
    // way there.
    EXPECT_EQ(motion.zoomTarget, 70);
    EXPECT_EQ(NextFrame(motion, Photo(), pen).motion.zoomShown, 30);
    EXPECT_EQ(AfterPenUp(motion, Photo(), pen).mode, TOUCH_PAN);

    pen.at.y = 390;
    motion = AfterPenMove(motion, Photo(), pen, {220, 200});
    // Pulling down by 190 goes below the fitted size, so the picture settles at rest again.
    EXPECT_EQ(AtRest(AfterPenUp(motion, Photo(), pen), Photo()), Motion());
}

TEST(ViewerGestures, ADoubleTapTriplesThePicture)
{
    const Motion motion = AtRest(AfterDoubleTap({}, Photo()), Photo());
    // Three times 240 x 180 is 720 x 540, centred in the window: (240 - 720) / 2 = -240 and (400 -
    // 540) / 2 = -70.
    EXPECT_EQ(ZoomedRect(Photo(), motion.zoomShown, motion.panShown), (RECT{-240, -70, 480, 470}));
}

TEST(ViewerGestures, APicturePulledPastItsEdgeComesBackToIt)
{
    const Motion upright = AtRest(Zoomed(180, {500, -300}), Photo());
    // A zoom of 180 adds that much above and below, 180 + 2 * 180 = 540. Pulled too far right and
    // up, the picture returns until its left edge is at 0 and its bottom edge at 400.
    EXPECT_EQ(ZoomedRect(Photo(), 180, upright.panShown), (RECT{0, -140, 720, 400}));

    // Turned, the window covers x from -80 to 320 and y from 80 to 320.
    const Motion turned = AtRest(Zoomed(120, {-999, 999}), Photo(90));
    // A zoom of 120 doubles 320 x 240 to 640 x 480, and the edges come to rest on the window's at
    // x = 320 and y = 80.
    EXPECT_EQ(ZoomedRect(Photo(90), 120, turned.panShown), (RECT{-320, 80, 320, 560}));

    // A side shorter than the window stays where it is put.
    EXPECT_EQ(AtRest(Zoomed(30, {0, 50}), Photo()).panShown, (POINT{0, 50}));
}

TEST(ViewerGestures, TheNavigatorMarksTheCornerThatWasPulledIntoView)
{
    for (const int angle : {0, 90, 180, 270}) {
        const Stage stage = Photo(angle);
        // A zoom equal to the fitted height triples the picture at each angle.
        const int zoom = stage.fitted.cy;
        const Motion pulled = AfterPenMove(Zoomed(zoom), stage, Dragged({0, 0}, {-900, 900}), {0, 0});
        const Navigator navigator = LayoutNavigator(stage, ZoomedRect(stage, zoom, AtRest(pulled, stage).panShown));

        // The top right, a third of the width.
        EXPECT_EQ(navigator.thumbnail, (stage.IsSideways() ? SIZE{60, 80} : SIZE{80, 60})) << angle;
        // The marked part starts at two thirds of the width, 80 * 2 / 3 = 53, and ends at 400 /
        // 540 of the height, 60 * 400 / 540 = 44. The outer edges stay one pixel inside the
        // thumbnail.
        EXPECT_EQ(navigator.visible, (stage.IsSideways() ? RECT{40, 1, 59, 33} : RECT{53, 1, 79, 44})) << angle;
    }
}

TEST(ViewerGestures, ExtremeSizesNeitherDivideByZeroNorOverflow)
{
    const Stage empty{.client = {240, 400}};
    EXPECT_TRUE(LayoutNavigator(empty, ZoomedRect(empty, 0, {})).visible.IsEmpty());

    const Stage line{{240, 400}, {65535, 1}, {240, 1}, 0, true};
    // The height becomes 1 + 2 * 100,000. Multiplied by a width of 65,535 that is about 13
    // billion, beyond 32 bits, and a wrapped result could turn up as a negative or tiny width.
    const RECT zoomed = ZoomedRect(line, 100'000, {});
    EXPECT_LT(zoomed.left, 0);
    EXPECT_GT(zoomed.Width(), 240);
}
