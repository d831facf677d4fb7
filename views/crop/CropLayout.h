// Where the parts of the crop tool stand.
#pragma once

#include "views/ScreenMetrics.h"

struct CropLayout {
    RECT m_rcBanner;
    RECT m_rcArea; // for the picture
    RECT m_rcIndicator;
};

CropLayout LayOutCrop(const ScreenMetrics& screen, SIZE client, int bannerHeight, SIZE indicator);
