// What the video module offers. Its libraries take nearly as long to load as the rest of the program takes to start,
// so they wait until a video is met. The module calls nothing in the program.
#pragma once

#include "platform/Video.h"

#include <optional>

namespace platform {

enum class Container { Avi, Mp4 };

class Demuxer {
public:
    virtual ~Demuxer() = default;

    virtual VideoProperties Properties() const = 0;
    virtual std::vector<BYTE> CodecHeader() const = 0;
    virtual std::optional<std::vector<BYTE>> NextSample() = 0;
};

class Decoder {
public:
    virtual ~Decoder() = default;

    virtual SIZE PictureSize() const = 0;
    // Nothing after a failure.
    virtual std::optional<DecodeStatus> Decode(std::span<const BYTE> sample, const VideoPlanes& frame) = 0;
};

// The descriptors stay the caller's. A failure gives null.
struct VideoModule {
    std::unique_ptr<Demuxer> (*openDemuxer)(int descriptor, Container container);
    std::unique_ptr<Decoder> (*openDecoder)(VideoCodec codec, std::span<const BYTE> header);
    bool (*holdsSound)(int descriptor);
};

// Loads the module on first use; null when it is not installed.
const VideoModule* LoadVideoModule();

} // namespace platform

// The module's one export.
extern "C" [[gnu::visibility("default")]] const platform::VideoModule* StartVideoModule();
