/*
 * Computes where the banner, picture area and corner indicator go: one below the other on a
 * portrait screen, and the last two side by side otherwise.
 */
#include "views/crop/CropLayout.h"

#include <algorithm>

namespace {

constexpr int kPortraitWidth = 152;
constexpr int kPortraitMargin = 20;
constexpr int kLandscapeWidth = 220;
constexpr int kLandscapeMargin = 3;

} // namespace

CropLayout LayOutCrop(const ScreenMetrics& screen, SIZE client, int bannerHeight, SIZE indicator)
{
    const RECT banner{0, 0, client.cx, bannerHeight};
    if (GetScreenOrientation(screen.size) == ORIENTATION_PORTRAIT) {
        const int margin = screen.Y(kPortraitMargin);
        const int width = screen.X(kPortraitWidth);
        const int left = (client.cx - width) / 2;
        // The bottom leaves room for the indicator and a margin on either side of it. With
        // unscaled lengths, a 240x268 client, a banner of 24 and a 30x30 indicator, the area is
        // 44,44 to 196,198 and the indicator starts at y 218.
        const RECT area{left, bannerHeight + margin, left + width, client.cy - 2 * margin - indicator.cy};
        return {banner, area, RECT::At({(client.cx - indicator.cx) / 2, area.bottom + margin}, indicator)};
    }

    // On a narrow screen the picture gives way to the indicator.
    const int left = screen.X(kLandscapeMargin);
    // With an indicator 30 wide and unscaled lengths, a client of 320 gives min(223, 284) = 223,
    // and one of 240 gives min(223, 204) = 204.
    const int right = std::min(left + screen.X(kLandscapeWidth), client.cx - indicator.cx - 2 * left);
    const int margin = 3 * screen.Y(kLandscapeMargin);
    const POINT place{right + (client.cx - right - indicator.cx) / 2,
                      bannerHeight + (client.cy - bannerHeight - indicator.cy) / 2};
    return {banner, {left, bannerHeight + margin, right, client.cy - margin}, RECT::At(place, indicator)};
}
