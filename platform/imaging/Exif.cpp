/*
 * Reads and patches the TIFF structure of an EXIF block. Tiff goes from the header to the main
 * directory and from there by tag to entries, further directories and the thumbnail. What it
 * cannot find comes out as 0 or an empty field, which the next step takes without a special case.
 * ReadExifInfo() and ExifThumbnail() just look things up, while UpdatedExif() overwrites numbers
 * in a copy where they lie, so that no offset moves.
 */
#include "platform/imaging/Exif.h"

#include <algorithm>
#include <optional>

namespace platform {
namespace {

enum Tag {
    kGpsLatitudeRef = 0x0001,
    kGpsLatitude = 0x0002,
    kGpsLongitudeRef = 0x0003,
    kGpsLongitude = 0x0004,
    kGpsAltitudeRef = 0x0005,
    kGpsAltitude = 0x0006,
    kImageWidth = 0x0100,
    kImageLength = 0x0101,
    kStripOffsets = 0x0111,
    kOrientation = 0x0112,
    kStripByteCounts = 0x0117,
    kThumbnailOffset = 0x0201,
    kThumbnailLength = 0x0202,
    kPhotoDirectory = 0x8769,
    kGpsDirectory = 0x8825,
    kPixelXDimension = 0xA002,
    kPixelYDimension = 0xA003,
};

enum Type { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSignedRational = 10, kDirectory = 13 };

// An entry is a tag, a type, a count, and the value or its offset.
constexpr std::size_t kTypeField = 2;
constexpr std::size_t kCountField = 4;
constexpr std::size_t kValueField = 8;
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kRationalSize = 8;
constexpr WORD kUpright = 1;

// The default, of no size, reads as 0 and ignores writes, so a failed lookup needs no check by the
// caller.
struct Field {
    std::size_t offset = 0;
    std::size_t size = 0;
};

class Tiff {
public:
    // An M in the first byte means big-endian; anything else is read as little-endian. The bytes
    // are not copied and must outlive this object.
    explicit Tiff(std::span<const BYTE> bytes) : m_bytes(bytes), m_bigEndian(!bytes.empty() && bytes[0] == 'M') {}

    bool Holds(Field field) const { return field.offset + field.size <= m_bytes.size(); }

    DWORD Read(Field field) const
    {
        DWORD value = 0;
        for (std::size_t index = 0; Holds(field) && index < field.size; ++index)
            value |= DWORD{m_bytes[field.offset + index]} << Shift(field, index);
        return value;
    }

    // Into a copy of the block.
    void Write(std::span<BYTE> copy, Field field, DWORD value) const
    {
        // The bounds are those of the original block, so the copy must be at least as long.
        for (std::size_t index = 0; Holds(field) && index < field.size; ++index)
            copy[field.offset + index] = static_cast<BYTE>(value >> Shift(field, index));
    }

    // A directory is its offset; 0 is none.
    std::size_t MainDirectory() const
    {
        constexpr DWORD kMagic = 42;
        return Read({2, 2}) == kMagic ? Read({4, 4}) : 0;
    }
    Field LinkAfter(std::size_t directory) const
    {
        // A directory is a 2-byte count, its entries and a 4-byte link to the next one. At offset
        // 8 with 3 entries the link is at 8 + 2 + 36 = 46, which is also where Find() stops.
        return directory ? Field{directory + 2 + Read({directory, 2}) * kEntrySize, 4} : Field{};
    }

    Field NumberField(std::size_t directory, Tag tag) const
    {
        const std::optional<std::size_t> entry = Find(directory, tag);
        if (!entry || Read({*entry + kCountField, 4}) != 1)
            return {};
        // A 2-byte value fills the first half of the 4-byte value field. Reading all 4 in a
        // big-endian block would turn 6 into 6 << 16.
        switch (Read({*entry + kTypeField, 2})) {
        case kShort: return {*entry + kValueField, 2};
        case kLong:
        case kDirectory: return {*entry + kValueField, 4};
        default: return {};
        }
    }
    DWORD Number(std::size_t directory, Tag tag) const { return Read(NumberField(directory, tag)); }

    ExifRational Rational(std::size_t directory, Tag tag, std::size_t index) const
    {
        const std::optional<std::size_t> entry = Find(directory, tag);
        if (!entry || index >= Read({*entry + kCountField, 4}))
            return {};
        const DWORD type = Read({*entry + kTypeField, 2});
        if (type != kRational && type != kSignedRational)
            return {};
        // Eight bytes do not fit into an entry, so its value field holds an offset, and `index`
        // counts from there.
        const std::size_t offset = Read({*entry + kValueField, 4}) + index * kRationalSize;
        const DWORD numerator = Read({offset, 4});
        const DWORD denominator = Read({offset + 4, 4});
        if (type == kRational)
            return {numerator, denominator};
        // Sizes and sign are kept apart: -3/2 and 3/-2 both give 3, 2 and negative.
        return {SizeOf(numerator), SizeOf(denominator),
                numerator != 0 && denominator != 0 && IsNegative(numerator) != IsNegative(denominator)};
    }

    // The first byte of a byte or text entry; 0 when there is none.
    BYTE FirstByte(std::size_t directory, Tag tag) const
    {
        const std::optional<std::size_t> entry = Find(directory, tag);
        if (!entry || Read({*entry + kCountField, 4}) == 0)
            return 0;
        if (const DWORD type = Read({*entry + kTypeField, 2}); type != kByte && type != kAscii)
            return 0;
        constexpr DWORD kHeldInEntry = 4; // bytes; a longer value lies at the offset that the entry gives
        const bool held = Read({*entry + kCountField, 4}) <= kHeldInEntry;
        return static_cast<BYTE>(Read({held ? *entry + kValueField : Read({*entry + kValueField, 4}), 1}));
    }

    // Data of the thumbnail's directory, as far as the block holds it.
    Field ThumbnailData(Tag offsetTag, Tag lengthTag) const
    {
        const std::size_t directory = Read(LinkAfter(MainDirectory()));
        const std::size_t offset = Number(directory, offsetTag);
        // Refusing an offset past the end keeps the subtraction below from wrapping. In a block of
        // 1000 bytes, offset 900 with length 300 is cut to 100.
        if (offset == 0 || offset > m_bytes.size())
            return {};
        return {offset, std::min<std::size_t>(Number(directory, lengthTag), m_bytes.size() - offset)};
    }

private:
    // Of a part of a signed rational. The least LONG has a size that only a DWORD holds.
    static bool IsNegative(DWORD part) { return static_cast<LONG>(part) < 0; }
    static DWORD SizeOf(DWORD part) { return IsNegative(part) ? 0U - part : part; }

    std::size_t Shift(Field field, std::size_t index) const
    {
        // The first byte of a 2-byte field is shifted by 8 in big-endian order and by 0 in
        // little-endian.
        return 8 * (m_bigEndian ? field.size - 1 - index : index);
    }

    std::optional<std::size_t> Find(std::size_t directory, Tag tag) const
    {
        const std::size_t end = LinkAfter(directory).offset;
        // Holds() ends the search when the count claims more entries than the block has room for.
        // Of several entries with one tag, the first is found.
        for (std::size_t entry = directory + 2; entry < end && Holds({entry, kEntrySize}); entry += kEntrySize)
            if (Read({entry, 2}) == tag)
                return entry;
        return std::nullopt;
    }

    std::span<const BYTE> m_bytes;
    bool m_bigEndian;
};

} // namespace

ExifInfo ReadExifInfo(std::span<const BYTE> exif)
{
    const Tiff tiff(exif);
    // Without a GPS directory this is 0, where the lookups below find nothing and leave their
    // parts empty.
    const std::size_t gps = tiff.Number(tiff.MainDirectory(), kGpsDirectory);
    ExifInfo info;
    info.orientation = static_cast<WORD>(tiff.Number(tiff.MainDirectory(), kOrientation));
    for (std::size_t index = 0; index < info.latitude.size(); ++index) {
        info.latitude[index] = tiff.Rational(gps, kGpsLatitude, index);
        info.longitude[index] = tiff.Rational(gps, kGpsLongitude, index);
    }
    info.altitude = tiff.Rational(gps, kGpsAltitude, 0);
    info.latitudeRef = static_cast<char>(tiff.FirstByte(gps, kGpsLatitudeRef));
    info.longitudeRef = static_cast<char>(tiff.FirstByte(gps, kGpsLongitudeRef));
    info.altitudeRef = tiff.FirstByte(gps, kGpsAltitudeRef);
    return info;
}

std::span<const BYTE> ExifThumbnail(std::span<const BYTE> exif)
{
    const Field thumbnail = Tiff(exif).ThumbnailData(kThumbnailOffset, kThumbnailLength);
    // Points into the caller's block; empty when there is no thumbnail.
    return exif.subspan(thumbnail.offset, thumbnail.size);
}

std::vector<BYTE> UpdatedExif(std::span<const BYTE> exif, SIZE size, bool upright)
{
    const Tiff tiff(exif);
    const std::size_t main = tiff.MainDirectory();
    if (main == 0)
        return {};
    std::vector<BYTE> copy(exif.begin(), exif.end());
    const std::size_t photo = tiff.Number(main, kPhotoDirectory);
    tiff.Write(copy, tiff.NumberField(main, kImageWidth), size.cx);
    tiff.Write(copy, tiff.NumberField(main, kImageLength), size.cy);
    tiff.Write(copy, tiff.NumberField(photo, kPixelXDimension), size.cx);
    tiff.Write(copy, tiff.NumberField(photo, kPixelYDimension), size.cy);
    // Otherwise the old orientation stays, as it still holds for the pixels.
    if (upright)
        tiff.Write(copy, tiff.NumberField(main, kOrientation), kUpright);

    // Unlinking is not enough: what was cropped away must not stay in the file.
    tiff.Write(copy, tiff.LinkAfter(main), 0);
    std::size_t length = copy.size();
    // `tiff` still reads the original, where the link is intact, so the thumbnail can be found
    // although the copy is already unlinked.
    for (const Field thumbnail : {tiff.ThumbnailData(kThumbnailOffset, kThumbnailLength),
                                  tiff.ThumbnailData(kStripOffsets, kStripByteCounts)}) {
        std::fill_n(copy.data() + thumbnail.offset, thumbnail.size, 0);
        // A thumbnail at the end is cut off: one of 100 bytes at 900 shortens a block of 1000 to
        // 900. Elsewhere its zeroed bytes stay, because removing them would shift what follows
        // away from its offsets.
        if (thumbnail.offset + thumbnail.size == length)
            length = thumbnail.offset;
    }
    copy.resize(length);
    return copy;
}

} // namespace platform
