// The imaging kit's engine, which runs effects on a JPEG-recompressed copy of a picture.
#pragma once

#include "platform/Types.h"

#include <vector>

enum KitResult { KIT_OK = 0, KIT_BAD_ARGUMENT = 2, KIT_BAD_DEPTH = 3, KIT_NO_MEMORY = 4, KIT_STOPPED = 6 };

enum KitEffectId { EFFECT_GRAY_SCALE = 0xAAD301, EFFECT_NEGATIVE = 0xAAD302, EFFECT_SEPIA = 0xAAD303 };

enum KitPixelFormat { KIT_RGB565 = 0x15000454, KIT_BGR24 = 0x16000777, KIT_BGRA32 = 0x17000777 };

// Top-down pixels that stay the caller's.
struct KitImageDescriptor {
    KitPixelFormat format = KIT_BGR24;
    SIZE size;
    int pitch = 0;
    BYTE* pixels = nullptr;
};

// The engine's copy of the picture, as an effect sees it.
struct KitImage {
    int bitsPerPixel = 0;
    std::vector<KitImageDescriptor> tiles;
};

// Answering false stops the effect.
using KitProgress = bool (*)(int percent, void* data);
using KitEffect = KitResult (*)(const KitImage* image, KitProgress progress, void* data);

class KitEngine {
public:
    // Grey scale and negative are the kit's own; sepia is the program's.
    explicit KitEngine(KitEffect sepia);
    ~KitEngine();

    KitResult Open(const KitImageDescriptor& source);
    KitResult ApplyEffect(KitEffectId effect);

    // The destination has the source's size. Nothing else writes to the caller's pixels.
    KitResult WriteOutput(const KitImageDescriptor& destination) const;

private:
    struct Copy;

    KitEffect m_sepia;
    std::unique_ptr<Copy> m_copy;
};
