// What a layout needs to know about the screen.
#pragma once

#include "media/common/CommonUtils.h"

struct ScreenMetrics {
    SIZE size = GetScreenSize();
    int dpiX = GetLogPixelsX();
    int dpiY = GetLogPixelsY();

    int X(int length) const { return ScaleForDpi(length, dpiX); }
    int Y(int length) const { return ScaleForDpi(length, dpiY); }
};
