/*
 * Walks the marker segments at the head of a JPEG and notes the picture's size, whether it is
 * progressive, and where its Exif data and profile pieces lie. ScanJpegSegments goes from marker
 * to marker until the first scan or the end, and seeks to each segment's declared end, so
 * ReadSegment may read as little as it needs. Callers fetch the noted bytes themselves.
 * JpegHeaderScan runs the same scan over bytes in memory, and JpegDecoderCreate uses it for the
 * embedded thumbnail.
 */
#include "platform/imaging/JpegSegments.h"

#include "platform/imaging/Exif.h"

namespace platform {
namespace {

enum Marker {
    kStuffing = 0x00,
    kBaselineFrame = 0xC0,
    kExtendedFrame = 0xC1,
    kProgressiveFrame = 0xC2,
    kArithmeticFrame = 0xC9,
    kProgressiveArithmeticFrame = 0xCA,
    kFirstRestart = 0xD0,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kProfileMarker = 0xE2,
    kPrefix = 0xFF,
};

constexpr std::string_view kProfileSignature{"ICC_PROFILE\0", 12};

// The next marker that has a segment. Some writers leave a few stray bytes between two segments.
int NextMarker(Input& input)
{
    constexpr int kMostStrayBytes = 1 << 16;
    int previous = 0;
    for (int count = 0; count < kMostStrayBytes && !input.IsCut(); ++count) {
        const int byte = input.Byte();
        const bool standsAlone = byte == kStuffing || (byte >= kFirstRestart && byte <= kStartOfImage);
        // A marker may be preceded by several 0xFF, so FF FF E1 gives E1, while FF 00 and FF D0
        // are passed over.
        if (previous == kPrefix && byte != kPrefix && !standsAlone)
            return byte;
        previous = byte;
    }
    return kEndOfImage;
}

void ReadFrame(Input& input, bool progressive, JpegSegments& found)
{
    input.Byte(); // the precision
    const auto height = static_cast<LONG>(input.BigEndian(2));
    const auto width = static_cast<LONG>(input.BigEndian(2));
    if (!input.IsCut())
        found.size = {width, height};
    found.progressive = progressive;
}

Extent RestOf(const Input& input, std::uint64_t end)
{
    // Gives size 0 rather than wrapping round when the reading has already passed `end`.
    return {input.Position(), end - std::min(input.Position(), end)};
}

void ReadSegment(Input& input, int marker, std::uint64_t end, JpegSegments& found)
{
    switch (marker) {
    case kBaselineFrame:
    case kExtendedFrame:
    case kArithmeticFrame: ReadFrame(input, false, found); break;
    case kProgressiveFrame:
    case kProgressiveArithmeticFrame: ReadFrame(input, true, found); break;
    case kExifMarker:
        // The first Exif segment with content wins.
        if (found.exif.size == 0 && input.Accept(kExifSignature))
            found.exif = RestOf(input, end);
        break;
    case kProfileMarker:
        if (input.Accept(kProfileSignature)) {
            const std::size_t number = input.Byte();
            // Pieces are numbered from 1 and each states the total. Missing ones keep size 0, and
            // a repeated number replaces the earlier piece.
            found.profile.resize(input.Byte());
            if (number >= 1 && number <= found.profile.size())
                found.profile[number - 1] = RestOf(input, end);
        }
        break;
    default: break;
    }
}

} // namespace

JpegSegments ScanJpegSegments(Input& input)
{
    JpegSegments found;
    if (!input.Accept("\xFF\xD8"))
        return found;
    for (int marker = NextMarker(input); marker != kStartOfScan && marker != kEndOfImage; marker = NextMarker(input)) {
        const std::uint64_t start = input.Position();
        // The length counts its own two bytes, so it is added to the position before them.
        const std::uint64_t end = start + input.BigEndian(2);
        ReadSegment(input, marker, end, found);
        input.Seek(end);
    }
    return found;
}

} // namespace platform

JpegHeader JpegHeaderScan(std::span<const BYTE> head)
{
    platform::Input input(head);
    const platform::JpegSegments found = platform::ScanJpegSegments(input);
    const std::span<const BYTE> rest = head.subspan(found.exif.offset);
    // The segment may claim more than `head` holds, so it is clipped. The spans returned point
    // into `head`.
    const std::span<const BYTE> exif = rest.first(std::min(found.exif.size, rest.size()));
    return {found.size, exif, platform::ExifThumbnail(exif)};
}

int JpegDecoderCreate(const JpegHeader& header, JpegImageInfo& info)
{
    info = {header.size, JpegHeaderScan(header.thumbnail).size, platform::ReadExifInfo(header.exif)};
    return platform::Area(header.size) > 0 ? 0 : 1;
}
