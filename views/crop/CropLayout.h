// Where the parts of the crop tool stand.
#pragma once

#include "views/ScreenMetrics.h"

struct CropLayout {
    RECT banner;
    RECT area; // for the picture
    RECT indicator;
};

CropLayout LayOutCrop(const ScreenMetrics& screen, SIZE client, int bannerHeight, SIZE indicator);
