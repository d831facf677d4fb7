#include "shell/properties/PropertiesLayout.h"

#include "media/common/CommonUtils.h"

#include <algorithm>

namespace {

// All in design pixels.
struct Design {
    POINT pictureBox;
    int labelLeft;
    int valueLeft;
    int valueWidth;
    int top;
    int rowPitch;
};

constexpr Design kPortrait{{85, 34}, 6, 83, 154, 100, 20};
constexpr Design kSquare{{85, 31}, 6, 83, 154, 88, 17};
constexpr Design kLandscape{{10, 35}, 94, 176, 220, 35, 20};
constexpr Design kShortLandscape{{10, 35}, 90, 162, 155, 35, 20};
constexpr RECT kTitle{9, 0, 130, 25};
constexpr int kRowHeight = 15;

const Design& DesignFor(SIZE screen)
{
    if (IsLandscape(screen))
        return IsWideScreen(screen) ? kLandscape : kShortLandscape;
    return GetScreenOrientation(screen) == ORIENTATION_SQUARE ? kSquare : kPortrait;
}

} // namespace

PropertiesLayout LayoutProperties(SIZE screen, int dpi)
{
    const auto scale = [dpi](int length) { return ScaleForDpi(length, dpi); };
    const Design& design = DesignFor(screen);
    const int valueLeft = scale(design.valueLeft);
    const int valueRight = std::min(valueLeft + scale(design.valueWidth), screen.cx);

    PropertiesLayout layout;
    layout.title = {scale(kTitle.left), scale(kTitle.top), scale(kTitle.right), scale(kTitle.bottom)};
    layout.pictureBox = {scale(design.pictureBox.x), scale(design.pictureBox.y)};
    for (int row = 0; row < int{kPropertyRows}; ++row) {
        const int top = scale(design.top) + scale(row * design.rowPitch);
        layout.labels[row] = {scale(design.labelLeft), top, valueLeft, top + scale(kRowHeight)};
        layout.values[row] = {valueLeft, top, valueRight, top + scale(kRowHeight)};
    }
    layout.position = layout.values.back();
    layout.position.bottom += scale(kRowHeight);
    return layout;
}
