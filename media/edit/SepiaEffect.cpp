/*
 * Gives pixels a sepia tone in place, by reducing each one to its lightness and looking up its new
 * red, green and blue in three ramps. SepiaEffect_Apply takes a 24-bit image tile by tile and
 * hands each tile to SepiaEffect_ProcessRows, which picks the row routine for the depth.
 * SepiaEffect_ProcessRows also serves 16-bit pixels and a limited range of rows. When a progress
 * callback returns false, the work ends with KIT_STOPPED and the rows done so far stay toned.
 */
#include "media/edit/SepiaEffect.h"

#include <algorithm>
#include <cstring>

namespace {

// The tone for each lightness.
// clang-format off
constexpr BYTE kRedRamp[256] = {
     29,  31,  33,  35,  35,  37,  39,  41,  41,  43,  45,  47,  47,  49,  51,  53,
     53,  55,  57,  59,  59,  60,  60,  61,  61,  62,  62,  63,  64,  64,  65,  65,
     66,  66,  67,  68,  69,  69,  70,  70,  71,  71,  72,  73,  74,  74,  75,  76,
     77,  78,  78,  79,  80,  81,  81,  82,  82,  83,  83,  84,  85,  86,  86,  87,
     88,  89,  89,  90,  91,  92,  93,  93,  94,  95,  96,  96,  97,  98,  99,  99,
    100, 101, 102, 102, 103, 104, 105, 105, 106, 107, 108, 108, 109, 110, 111, 112,
    112, 113, 114, 115, 115, 116, 117, 118, 118, 119, 120, 121, 121, 122, 124, 125,
    125, 125, 127, 128, 128, 128, 130, 130, 132, 132, 132, 133, 135, 135, 135, 137,
    137, 137, 139, 139, 141, 141, 141, 142, 143, 144, 144, 145, 146, 147, 147, 148,
    149, 150, 150, 151, 152, 152, 152, 153, 153, 154, 154, 155, 156, 157, 157, 158,
    159, 160, 161, 161, 162, 163, 164, 164, 165, 166, 167, 167, 168, 169, 170, 170,
    171, 172, 173, 173, 174, 175, 176, 177, 177, 177, 178, 179, 179, 180, 181, 182,
    182, 183, 184, 185, 185, 186, 187, 188, 188, 188, 189, 190, 191, 191, 192, 193,
    194, 194, 195, 196, 196, 196, 197, 198, 199, 199, 200, 201, 202, 202, 202, 203,
    204, 204, 205, 206, 207, 208, 208, 209, 210, 210, 210, 211, 212, 213, 213, 214,
    214, 215, 215, 216, 217, 218, 218, 219, 220, 220, 221, 221, 222, 223, 224, 224,
};
constexpr BYTE kGreenRamp[256] = {
     23,  25,  27,  27,  27,  29,  31,  32,  32,  34,  35,  38,  38,  38,  40,  41,
     41,  44,  45,  46,  46,  47,  47,  47,  47,  48,  49,  49,  50,  50,  50,  51,
     52,  52,  53,  54,  55,  55,  55,  56,  57,  57,  57,  58,  59,  59,  60,  61,
     61,  62,  62,  63,  64,  65,  65,  66,  65,  66,  66,  67,  68,  69,  69,  70,
     71,  72,  72,  73,  74,  75,  76,  76,  77,  77,  78,  78,  79,  80,  81,  81,
     82,  83,  83,  83,  84,  85,  86,  86,  87,  88,  89,  89,  90,  91,  92,  93,
     93,  94,  95,  96,  96,  97,  98,  99,  99, 100, 101, 102, 102, 103, 103, 104,
    104, 105, 106, 107, 108, 108, 109, 110, 111, 111, 112, 113, 114, 114, 115, 116,
    117, 117, 118, 119, 120, 120, 121, 122, 123, 124, 124, 125, 126, 127, 127, 128,
    128, 129, 129, 130, 131, 132, 132, 134, 135, 135, 135, 136, 137, 138, 138, 139,
    140, 141, 142, 142, 143, 144, 145, 145, 146, 147, 148, 148, 149, 150, 151, 151,
    152, 153, 154, 154, 155, 156, 157, 158, 158, 159, 160, 161, 161, 162, 163, 164,
    164, 165, 166, 167, 167, 168, 169, 170, 170, 172, 173, 174, 175, 175, 176, 177,
    178, 178, 179, 180, 181, 181, 182, 183, 184, 184, 185, 186, 187, 187, 188, 189,
    190, 190, 191, 192, 193, 194, 194, 195, 196, 197, 197, 198, 199, 200, 200, 201,
    202, 203, 203, 204, 205, 206, 206, 208, 209, 210, 211, 211, 212, 213, 214, 214,
};
constexpr BYTE kBlueRamp[256] = {
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   1,   3,   4,   4,   5,   7,   8,   9,   9,  10,  12,
     13,  13,  14,  15,  16,  16,  17,  19,  20,  20,  21,  22,  23,  23,  24,  25,
     26,  27,  27,  28,  29,  30,  30,  31,  33,  34,  34,  35,  36,  37,  37,  38,
     39,  40,  40,  41,  42,  43,  44,  44,  45,  46,  47,  47,  48,  49,  50,  50,
     51,  52,  53,  53,  54,  55,  56,  56,  57,  58,  59,  59,  60,  61,  62,  63,
     63,  64,  65,  66,  66,  67,  68,  69,  69,  70,  71,  72,  72,  73,  73,  74,
     74,  76,  76,  77,  79,  79,  79,  81,  81,  81,  83,  84,  84,  84,  86,  86,
     88,  88,  88,  90,  90,  90,  92,  93,  94,  95,  95,  96,  97,  98,  98,  99,
    100, 101, 101, 102, 103, 105, 105, 106, 108, 109, 109, 110, 111, 112, 112, 113,
    114, 115, 116, 116, 117, 118, 119, 119, 120, 121, 122, 122, 123, 124, 125, 125,
    126, 127, 128, 128, 129, 130, 131, 132, 132, 134, 135, 136, 136, 137, 138, 139,
    139, 140, 141, 142, 142, 143, 144, 145, 145, 147, 148, 149, 150, 150, 151, 152,
    153, 153, 154, 155, 157, 157, 158, 159, 160, 160, 161, 162, 163, 163, 165, 166,
    167, 167, 168, 169, 170, 171, 171, 172, 173, 175, 175, 176, 177, 178, 178, 179,
    181, 182, 182, 183, 184, 185, 185, 186, 187, 189, 190, 190, 191, 192, 193, 193,
};
// clang-format on

int Lightness(int red, int green, int blue)
{
    // The mean of the largest and the smallest channel, rounded down; the middle one does not
    // count. Red 200, green 100 and blue 50 give 250 >> 1 = 125. Channels from 0 to 255 give a
    // result in the same range, so it can index the ramps unchecked.
    return (std::max(red, std::max(green, blue)) + std::min(red, std::min(green, blue))) >> 1;
}

void ToneRow24(BYTE* row, int width)
{
    // A pixel is stored as blue, green, red. The walk ends after 3 * width bytes, so padding at
    // the end of the row is left alone.
    for (BYTE* pixel = row; pixel != row + 3 * width; pixel += 3) {
        const int lightness = Lightness(pixel[2], pixel[1], pixel[0]);
        pixel[0] = kBlueRamp[lightness];
        pixel[1] = kGreenRamp[lightness];
        pixel[2] = kRedRamp[lightness];
    }
}

void ToneRow16(BYTE* row, int width)
{
    for (BYTE* pixel = row; pixel != row + 2 * width; pixel += 2) {
        WORD color = 0;
        // Copying the bytes avoids any demand on the alignment of the row.
        std::memcpy(&color, pixel, sizeof color);
        // Moves the 5, 6 and 5 bits to the top of a byte each and leaves the low bits zero. White,
        // 0xFFFF, becomes 248, 252, 248 with lightness 250, so the last ramp entries are not
        // reached at this depth.
        const int lightness = Lightness(color >> 8 & 0xF8, color >> 3 & 0xFC, color << 3 & 0xF8);
        // Keeps the top 5, 6 and 5 bits of the ramp values, the reverse of the unpacking above.
        color = (kRedRamp[lightness] & 0xF8) << 8 | (kGreenRamp[lightness] & 0xFC) << 3 | kBlueRamp[lightness] >> 3;
        std::memcpy(pixel, &color, sizeof color);
    }
}

} // namespace

KitResult SepiaEffect_ProcessRows(const SepiaRows& rows, KitProgress progress, void* data)
{
    if (!rows.pixels)
        return KIT_BAD_ARGUMENT;
    if (rows.bitsPerPixel != 24 && rows.bitsPerPixel != 16)
        return KIT_BAD_DEPTH;
    const auto toneRow = rows.bitsPerPixel == 24 ? ToneRow24 : ToneRow16;
    // With 100 rows, firstRow 10 and rowsLeftOut 20, this is 70, for rows 10 to 79. A count of
    // zero or less skips the loop, so the division by count is not reached, and the result is
    // KIT_OK.
    const int count = rows.size.cy - rows.firstRow - rows.rowsLeftOut;
    for (int done = 1; done <= count; ++done) {
        // The offset is computed in ptrdiff_t, so that row times pitch is not limited to the range
        // of int where pointers are wider.
        toneRow(rows.pixels + std::ptrdiff_t{rows.firstRow + done - 1} * rows.pitch, rows.size.cx);
        // Subtracting the share still to do rounds the percentage up and ends on exactly 100:
        // three rows report 34, 67 and 100.
        if (progress && !progress(100 - (count - done) * 100 / count, data))
            return KIT_STOPPED;
    }
    return KIT_OK;
}

KitResult SepiaEffect_Apply(const KitImage* image, KitProgress progress, void* data)
{
    constexpr int kExpansionShare = 50; // of the progress; the kit has expanded the image by now
    if (!image)
        return KIT_BAD_ARGUMENT;
    if (image->bitsPerPixel != 24)
        return KIT_BAD_DEPTH;
    const auto count = static_cast<int>(image->tiles.size());
    for (int done = 1; done <= count; ++done) {
        const KitImageDescriptor& tile = image->tiles[done - 1];
        // No callback is passed on, since the rows would report 0 to 100 afresh for each tile. A
        // stop therefore takes effect between tiles only. The row limits keep their zero defaults,
        // so the whole tile is toned.
        if (const KitResult result = SepiaEffect_ProcessRows({tile.pixels, tile.size, image->bitsPerPixel, tile.pitch});
            result != KIT_OK)
            return result;
        // Multiplying before dividing keeps the fraction: four tiles report 62, 75, 87 and 100.
        if (progress && !progress(kExpansionShare + (100 - kExpansionShare) * done / count, data))
            return KIT_STOPPED;
    }
    return KIT_OK;
}
