// What the platform needs of each file format. Every reading function gets the input at its start.
#pragma once

#include "platform/imaging/Input.h"
#include "platform/imaging/Resampler.h"

#include <csetjmp>

namespace platform {

struct Header {
    SIZE size;
    PixelFormatID format = PixelFormat24bppRGB;
    bool hasAlpha = false;
    bool needsWholePicture = false; // the decoder cannot go row by row, so it takes memory by the picture's size

    // The format that loses nothing.
    PixelFormatID FullColor() const { return hasAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB; }
};

struct Properties {
    std::vector<BYTE> exif;
    std::vector<BYTE> profile;
    bool upright = false; // the pixels were flipped or turned, so the orientation no longer holds
};

constexpr int kDefaultJpegQuality = 80;

struct EncodeOptions {
    Properties properties;
    int quality = kDefaultJpegQuality;
};

struct Codec {
    GUID format;
    // Nothing when the bytes are not of this format.
    std::optional<Header> (*readHeader)(Input&);
    // The header is the one just read. E_FAIL for a damaged or cut file, E_ABORT when the resampler was stopped.
    HRESULT (*decode)(Input&, const Header&, Resampler&);
    // These two are null where the format has no such thing.
    HRESULT (*encode)(const Pixels&, const EncodeOptions&, std::vector<BYTE>& file);
    Properties (*readProperties)(Input&);
};

extern const Codec kBmpCodec;
extern const Codec kGifCodec;
extern const Codec kJpegCodec;
extern const Codec kPngCodec;
extern const Codec kWbmpCodec;

// libjpeg and libpng report an error by a long jump: this gives false after one. `calls` must have no local object
// with a destructor while it is inside the library.
template <typename Calls>
bool CatchJump(std::jmp_buf& jump, const Calls& calls)
{
    if (setjmp(jump) != 0)
        return false;
    calls();
    return true;
}

} // namespace platform
