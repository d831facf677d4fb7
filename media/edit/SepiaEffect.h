// The sepia tone mapping, which the imaging kit calls as an effect. It has no parameters and needs no neighbours.
#pragma once

#include "platform/EffectKit.h"

struct SepiaRows {
    BYTE* pixels = nullptr;
    SIZE size;
    int bitsPerPixel = 0; // 24 or 16
    int pitch = 0;
    int firstRow = 0;
    int rowsLeftOut = 0; // at the end
};

// Reports after each row.
KitResult SepiaEffect_ProcessRows(const SepiaRows& rows, KitProgress progress = nullptr, void* data = nullptr);

// For an image of 24 bits; reports after each tile.
KitResult SepiaEffect_Apply(const KitImage* image, KitProgress progress, void* data);
