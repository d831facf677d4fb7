#include "views/setas/TodayLayout.h"

#include "views/crop/Selection.h"

#include <algorithm>

namespace {

constexpr int kPortraitWidth = 150;
constexpr int kPortraitMargin = 20;
constexpr int kSquareMargin = 5; // the portrait margins would leave next to nothing for the preview
constexpr int kLandscapeMargin = 3;
constexpr int kBarGap = 1;

TodayLayout LayOutUpright(const ScreenMetrics& screen, SIZE client, const RECT& banner, SIZE button, SIZE bar)
{
    const bool square = GetScreenOrientation(screen.size) == ORIENTATION_SQUARE;
    const int margin = screen.Y(square ? kSquareMargin : kPortraitMargin);
    const int width = screen.X(kPortraitWidth);
    const int left = (client.cx - width) / 2;
    const RECT area{left, banner.bottom + margin, left + width, client.cy - 2 * margin - button.cy};

    const int gap = screen.X(kBarGap);
    const RECT minus = RECT::At({(client.cx - 2 * button.cx - bar.cx) / 2 - gap, area.bottom + margin}, button);
    const RECT plus = RECT::At({client.cx - button.cx - minus.left, minus.top}, button);
    return {banner, area, minus, plus,
            RECT::At({minus.right + gap, area.bottom + (client.cy - area.bottom - bar.cy) / 2}, bar)};
}

TodayLayout LayOutTurned(const ScreenMetrics& screen, SIZE client, const RECT& banner, SIZE button, SIZE bar)
{
    const int margin = screen.X(kLandscapeMargin);
    const int gap = screen.X(kBarGap);
    const auto middle = [&](int top, int height) { return top + (client.cy - top - height) / 2; };

    const RECT plus = RECT::At({client.cx - margin - button.cx, middle(banner.bottom, button.cy)}, button);
    // The bar goes between the buttons where there is room, and otherwise under them.
    const bool wide = IsWideScreen(screen.size);
    const RECT minus = plus.Moved(wide ? -(button.cx + bar.cx + 2 * gap) : -(bar.cx + gap), 0);
    const int left = (minus.left + plus.right - bar.cx) / 2;
    const RECT slider = RECT::At({left, middle(wide ? banner.bottom : plus.bottom, bar.cy)}, bar);

    const int above = 5 * screen.Y(kLandscapeMargin);
    return {banner, {margin, banner.bottom + above, minus.left - margin, client.cy - above}, minus, plus, slider};
}

bool IsPanorama(SIZE screen, SIZE image)
{
    return image.cx >= screen.cx && image.cy < screen.cy;
}

LONG EvenSide(LONG side, LONG limit)
{
    return std::min(std::max(side + side % 2, 1), limit);
}

} // namespace

TodayLayout LayOutToday(const ScreenMetrics& screen, SIZE client, int bannerHeight, SIZE button, SIZE bar)
{
    const RECT banner{0, 0, client.cx, bannerHeight};
    return (IsLandscape(screen.size) ? LayOutTurned : LayOutUpright)(screen, client, banner, button, bar);
}

RECT PlaceFrame(SIZE screen, SIZE image, SIZE preview)
{
    const RECT whole = RECT::Of(preview);
    if (whole.IsEmpty() || (image.cx < screen.cx && image.cy < screen.cy))
        return whole;

    constexpr int kPerMille = 1000;
    SIZE frame = preview.cx * kPerMille / preview.cy > screen.cx * kPerMille / screen.cy
                     ? SIZE{preview.cy * screen.cx / screen.cy, preview.cy}
                     : SIZE{preview.cx, preview.cx * screen.cy / screen.cx};
    if (IsPanorama(screen, image))
        frame.cx = preview.cx * screen.cx / image.cx;
    else if (image.cx < screen.cx)
        frame.cy = preview.cy * screen.cy / image.cy;
    return {0, 0, EvenSide(frame.cx, preview.cx), EvenSide(frame.cy, preview.cy)};
}

RECT MoveFrame(const RECT& frame, LONG dx, LONG dy, SIZE preview)
{
    return frame.Moved(std::clamp(dx, -frame.left, preview.cx - frame.right),
                       std::clamp(dy, -frame.top, preview.cy - frame.bottom));
}

RECT GetSelectionInImage(const RECT& frame, SIZE screen, SIZE image, SIZE preview)
{
    RECT part = ScaleSelection(frame, preview, image);
    if (IsPanorama(screen, image)) {
        part.left = std::min(part.left, image.cx - screen.cx);
        part.right = part.left + screen.cx;
    }
    return part;
}
