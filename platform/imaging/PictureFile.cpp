/*
 * Opens a picture file by asking each codec in turn whether it knows the header, then decodes
 * through the one that did. Open must have succeeded before Format, ReadProperties or Decode,
 * which use the chosen codec. Each read makes its own Input over the shared descriptor, so no
 * position is shared between calls. DecodeJpeg and DecodePng take the same path for bytes in
 * memory.
 */
#include "platform/imaging/PictureFile.h"

#include "platform/imaging/Exif.h"

#include <sys/stat.h>

#include <ctime>

namespace platform {
namespace {

// WBMP has no signature, so it comes last.
constexpr const Codec* kCodecs[] = {&kJpegCodec, &kPngCodec, &kGifCodec, &kBmpCodec, &kWbmpCodec};

std::int64_t Nanoseconds(const timespec& time)
{
    constexpr std::int64_t kPerSecond = 1'000'000'000;
    return time.tv_sec * kPerSecond + time.tv_nsec;
}

// Up to the rounding of the thumbnail's sides. A camera's fixed 4:3 thumbnail of a wide picture has black bars.
bool HasShapeOf(SIZE thumbnail, SIZE picture)
{
    // Compares the ratios by cross-multiplying. For a 4000x2250 picture, a 160x90 thumbnail
    // differs by 0, while 160x120 differs by 120000, far above the 4000 allowed.
    return std::abs(Area({thumbnail.cx, picture.cy}) - Area({thumbnail.cy, picture.cx})) <=
           std::max(picture.cx, picture.cy);
}

bool IsPictureSize(SIZE size)
{
    return Area(size) > 0 && Covers({kLongestSide, kLongestSide}, size);
}

HRESULT DecodeWith(const Codec& codec, Input& input, Pixels& target, const std::stop_token& stop)
{
    // The file may have been rewritten since it was opened.
    const std::optional<Header> header = codec.readHeader(input);
    if (!header || !IsPictureSize(header->size))
        return E_FAIL;
    // Reading the header has moved the input, and the codec decodes from the start.
    input.Seek(0);
    Resampler rows(target, stop);
    return codec.decode(input, *header, rows);
}

} // namespace

HRESULT PictureFile::Open(std::string hostPath)
{
    m_path = std::move(hostPath);
    m_file = OpenHostFile(m_path);
    if (!m_file)
        return HResultFromError(GetLastError());
    for (const Codec* codec : kCodecs) {
        // A new Input for each codec, so that each starts at the first byte.
        Input input(m_file);
        const std::optional<Header> header = codec->readHeader(input);
        if (header && IsPictureSize(header->size)) {
            m_codec = codec;
            m_header = *header;
            return S_OK;
        }
    }
    return IMGERR_CODECNOTFOUND;
}

Properties PictureFile::ReadProperties() const
{
    Input input(m_file);
    return m_codec->readProperties ? m_codec->readProperties(input) : Properties{};
}

std::optional<FileVersion> PictureFile::Version() const
{
    timespec now{}; // of the clock by which files are stamped
    struct stat status {};
    // The clock is read before the file's state, so a write in between is stamped no earlier than
    // `now` and gives nothing. An equal time is refused too, as a second write in the same tick
    // would look the same.
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 || fstat(m_file.Get(), &status) != 0 ||
        Nanoseconds(status.st_ctim) >= Nanoseconds(now))
        return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_ctim)};
}

HRESULT PictureFile::Decode(Pixels& target, const std::stop_token& stop) const
{
    Input input(m_file);
    return DecodeWith(*m_codec, input, target, stop);
}

std::vector<BYTE> PictureFile::ReadThumbnail(SIZE size) const
{
    if (m_codec != &kJpegCodec)
        return {};
    const Properties properties = ReadProperties();
    const std::span<const BYTE> thumbnail = ExifThumbnail(properties.exif);
    // Without a thumbnail the scan finds no size, which covers nothing.
    const SIZE own = JpegHeaderScan(thumbnail).size;
    if (!Covers(own, size) || !HasShapeOf(own, m_header.size))
        return {};
    return {thumbnail.begin(), thumbnail.end()};
}

HRESULT DecodeJpeg(std::span<const BYTE> jpeg, Pixels& target)
{
    Input input(jpeg);
    return DecodeWith(kJpegCodec, input, target, {});
}

Pixels DecodePng(std::span<const BYTE> png)
{
    Input input(png);
    const std::optional<Header> header = kPngCodec.readHeader(input);
    input.Seek(0);
    Pixels pixels;
    // The header is read here only to size the target; DecodeWith reads it again.
    if (!header || FAILED(pixels.Allocate(header->size, PixelFormat32bppARGB)) ||
        FAILED(DecodeWith(kPngCodec, input, pixels, {})))
        return {};
    return pixels;
}

} // namespace platform
