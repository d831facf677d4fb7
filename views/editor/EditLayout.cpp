/*
 * Turns the window size, the screen's metrics and the bitmap sizes into one rectangle for each
 * part of the editor, and fits the preview into its frame. LayOutEditor places the banner and the
 * tool strip first, because the frame is set against them, and then picks one of three
 * arrangements: normal, wide landscape or wide portrait. Each of these places the frame before the
 * lists, buttons and slider, which are measured from it. Parts of different tools may overlap, so
 * the caller must show one tool's controls at a time. Nothing is remembered between calls.
 */
#include "views/editor/EditLayout.h"

#include <algorithm>

namespace {

// These lengths are scaled by ScreenMetrics where they are used, except where a comment says
// otherwise.
constexpr int kMargin = 2;
constexpr int kSliderGap = 1;
constexpr int kToolDrop = 1;
constexpr SIZE kWideFrame{162, 200};
constexpr int kWideFrameDrop = 5;
constexpr int kModeListWidth = 80;
constexpr int kSizeListWidth = 128;
constexpr int kEffectListWidth = 222;
constexpr int kListHeight = 22;
constexpr int kListLift = 4; // in raw pixels

// An odd remainder goes to the far side: a length of 20 between 0 and 101 starts at 40. A length
// greater than the room sticks out at both ends, so 20 between 0 and 10 starts at -5.
constexpr int Centred(int start, int end, int length)
{
    return start + (end - start - length) / 2;
}

void PlaceTools(EditLayout& layout, const ScreenMetrics& screen, SIZE icon)
{
    const RECT& strip = layout.m_rcToolStrip;
    // Equal gaps before, between and after the icons. With a strip of 240 and six icons of 30, the
    // gap is (240 - 180) / 7 = 8, the second icon starts at 46, and the 4 pixels left over stay at
    // the right.
    const int gap = (strip.Width() - kEditToolCount * icon.cx) / (kEditToolCount + 1);
    const int top = Centred(strip.top, strip.bottom, icon.cy) + screen.Y(kToolDrop);
    for (int tool = 0; tool < kEditToolCount; ++tool)
        layout.m_aTools[tool] = RECT::At({gap + tool * (icon.cx + gap), top}, icon);
}

// The frame at the left, as high as there is room.
void PlaceFrameBeside(EditLayout& layout, const ScreenMetrics& screen, int right)
{
    const int margin = screen.Y(kMargin);
    layout.m_rcFrame = {screen.X(kMargin), layout.m_rcBanner.bottom + margin, right, layout.m_rcToolStrip.top - margin};
}

// The turn buttons one above the other, and the step buttons at both ends of a row.
void PlaceButtonsBeside(EditLayout& layout, const EditPartSizes& sizes, int left, int right)
{
    const RECT& frame = layout.m_rcFrame;
    // Three equal gaps: above, between and below the two buttons. In a frame 200 high with buttons
    // of 40, the gap is 40, and they start 40 and 120 below the frame's top.
    const int gap = (frame.Height() - 2 * sizes.turnButton.cy) / 3;
    layout.m_rcButtonA = RECT::At({left, frame.top + gap}, sizes.turnButton);
    layout.m_rcButtonB = layout.m_rcButtonA.Moved(0, sizes.turnButton.cy + gap);

    // The step buttons may cover the turn buttons' places, which does no harm because no tool
    // shows both pairs.
    const int top = Centred(frame.top, frame.bottom, sizes.stepButton.cy);
    layout.m_rcButtonC = RECT::At({left, top}, sizes.stepButton);
    layout.m_rcButtonD = RECT::At({right - sizes.stepButton.cx, top}, sizes.stepButton);
}

// Reads the places of buttons C and D, so both must be set before this is called.
void PlaceSliderBetweenButtons(EditLayout& layout, const ScreenMetrics& screen, int top, int height)
{
    const int gap = screen.X(kSliderGap);
    layout.m_rcSlider = {layout.m_rcButtonC.right + gap, top, layout.m_rcButtonD.left - gap, top + height};
}

// The two resize lists side by side, with equal gaps; gives that gap.
int PlaceListsInRow(EditLayout& layout, const ScreenMetrics& screen, const RECT& row)
{
    const SIZE mode{screen.X(kModeListWidth), row.Height()};
    const SIZE size{screen.X(kSizeListWidth), row.Height()};
    // In a row of 240 with lists of 80 and 128, the gap is 32 / 3 = 10: the first list runs from
    // 10 to 90 and the second from 100 to 228.
    const int gap = (row.Width() - mode.cx - size.cx) / 3;
    layout.m_rcModeList = RECT::At({row.left + gap, row.top}, mode);
    layout.m_rcSizeList = RECT::At({layout.m_rcModeList.right + gap, row.top}, size);
    return gap;
}

void LayOutWideLandscape(EditLayout& layout, const ScreenMetrics& screen, int width, const EditPartSizes& sizes)
{
    PlaceFrameBeside(layout, screen, screen.X(kMargin) + screen.X(kWideFrame.cx));
    const RECT& frame = layout.m_rcFrame;
    const int listHeight = screen.Y(kListHeight);
    // The row takes the whole width to the right of the frame and ends slightly above the frame's
    // lower edge.
    const RECT row{frame.right, frame.bottom - kListLift - listHeight, width, frame.bottom - kListLift};
    const int gap = PlaceListsInRow(layout, screen, row);
    // Starts where the mode list does, so it must come after PlaceListsInRow. The two are never
    // shown together.
    layout.m_rcEffectList = RECT::At(layout.m_rcModeList.Origin(), {screen.X(kEffectListWidth), listHeight});
    // The gap found for the lists is used again, so that the buttons keep the same distance from
    // the frame and from the window's edge.
    PlaceButtonsBeside(layout, sizes, frame.right + gap, width - gap);
    PlaceSliderBetweenButtons(layout, screen, Centred(frame.top, frame.bottom, sizes.slider.cy), sizes.slider.cy);
}

void LayOutWidePortrait(EditLayout& layout, const ScreenMetrics& screen, int width, const EditPartSizes& sizes)
{
    const SIZE frame{screen.X(kWideFrame.cx), screen.Y(kWideFrame.cy)};
    layout.m_rcFrame =
        RECT::At({Centred(0, width, frame.cx), layout.m_rcBanner.bottom + screen.Y(kWideFrameDrop)}, frame);
    // Centres a height between the frame and the tool strip. It reads the layout at each call, so
    // the frame has to be set before its first use.
    const auto middle = [&](int height) { return Centred(layout.m_rcFrame.bottom, layout.m_rcToolStrip.top, height); };

    const int listHeight = screen.Y(kListHeight);
    PlaceListsInRow(layout, screen, RECT::At({0, middle(listHeight)}, {width, listHeight}));
    const SIZE effects{screen.X(kEffectListWidth), listHeight};
    layout.m_rcEffectList = RECT::At({Centred(0, width, effects.cx), middle(effects.cy)}, effects);

    const int gap = (width - 2 * sizes.turnButton.cx) / 3;
    layout.m_rcButtonA = RECT::At({gap, middle(sizes.turnButton.cy)}, sizes.turnButton);
    layout.m_rcButtonB = layout.m_rcButtonA.Moved(sizes.turnButton.cx + gap, 0);

    // Centring without the two slider gaps and then moving left by one gap centres the whole
    // group. With a width of 240, buttons of 20, a slider of 150 and a gap of 1, left is 25 - 1 =
    // 24.
    const int left = Centred(0, width, 2 * sizes.stepButton.cx + sizes.slider.cx) - screen.X(kSliderGap);
    layout.m_rcButtonC = RECT::At({left, middle(sizes.stepButton.cy)}, sizes.stepButton);
    // Mirrors button C, so that D ends as far from the right edge as C starts from the left. With
    // the numbers above it moves by 240 - 24 - 44 = 172 and covers 196 to 216, which leaves
    // exactly 150 for the slider.
    layout.m_rcButtonD = layout.m_rcButtonC.Moved(width - left - layout.m_rcButtonC.right, 0);
    PlaceSliderBetweenButtons(layout, screen, middle(sizes.slider.cy), sizes.slider.cy);
}

void LayOutNormal(EditLayout& layout, const ScreenMetrics& screen, int width, const EditPartSizes& sizes)
{
    const int margin = screen.X(kMargin);
    // Splits the width into two equal columns: at 240 with a margin of 2, the frame covers 2 to
    // 119 and the controls 121 to 238.
    PlaceFrameBeside(layout, screen, (width - margin) / 2);
    const RECT& frame = layout.m_rcFrame;
    const int left = frame.right + margin;

    const int listHeight = screen.Y(kListHeight);
    // The size and effect lists can share one place because they belong to different tools. The
    // mode list stands above it.
    layout.m_rcSizeList = layout.m_rcEffectList = {left, frame.bottom - listHeight, width - margin, frame.bottom};
    layout.m_rcModeList =
        RECT::At({left, layout.m_rcSizeList.top - margin - listHeight}, {screen.X(kModeListWidth), listHeight});
    PlaceButtonsBeside(layout, sizes, left, width - margin);
    // Here the slider stands below the step buttons, not between them, so the buttons must be
    // placed first.
    layout.m_rcSlider = RECT::At({Centred(frame.right, width, sizes.slider.cx),
                                  Centred(layout.m_rcButtonC.bottom, frame.bottom, sizes.slider.cy)},
                                 sizes.slider);
}

} // namespace

EditLayout LayOutEditor(const ScreenMetrics& screen, SIZE client, const EditPartSizes& sizes)
{
    EditLayout layout;
    layout.m_rcBanner = {0, 0, client.cx, sizes.banner};
    layout.m_rcToolStrip = {0, client.cy - sizes.toolStrip, client.cx, client.cy};
    PlaceTools(layout, screen, sizes.toolIcon);
    if (!IsWideScreen(screen.size))
        LayOutNormal(layout, screen, client.cx, sizes);
    else if (IsLandscape(screen.size))
        LayOutWideLandscape(layout, screen, client.cx, sizes);
    else
        LayOutWidePortrait(layout, screen, client.cx, sizes);
    return layout;
}

RECT PlacePreview(const RECT& frame, SIZE picture)
{
    // One pixel less on each side keeps the picture off the frame's line, which is drawn before
    // it.
    const RECT box = frame.Grown(-1, -1);
    // With no room or no picture the result is an empty rectangle.
    if (box.IsEmpty() || RECT::Of(picture).IsEmpty())
        return {};
    const SIZE fitted = FitProportional(box.Size(), picture);
    // A very long and thin picture can shrink to nothing on its short side, so each side is kept
    // at one pixel or more.
    const SIZE size{std::max(fitted.cx, 1), std::max(fitted.cy, 1)};
    return RECT::At({Centred(box.left, box.right, size.cx), Centred(box.top, box.bottom, size.cy)}, size);
}
