// A small picture and its place in the box that it was made for.
#pragma once

#include "media/common/Drawing.h"

struct Thumbnail {
    UniqueBitmap bitmap; // null when none could be made
    RECT rect;
};
