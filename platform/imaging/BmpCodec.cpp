// BMP: 1 to 32 bits, with a palette, masks or run lengths. Written with 24 bits.
#include "platform/imaging/Codec.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

enum Compression { kPlain = 0, kRunLengths8 = 1, kRunLengths4 = 2, kMasks = 3 };

constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kHeaderSizeWithAlpha = 56;

struct Layout {
    SIZE size;
    bool topDown = false;
    DWORD bits = 0;
    DWORD compression = kPlain;
    DWORD dataOffset = 0;
    std::array<DWORD, 4> masks{}; // red, green, blue, alpha
    std::array<Pixel, 256> palette{};

    bool HasRuns() const { return compression == kRunLengths8 || compression == kRunLengths4; }
};

// Rows are padded to a multiple of 4 bytes. At 24 bits, 3 pixels take 72 bits, and (72 + 31) / 32
// * 4 gives 12 bytes, of which 9 hold pixels.
std::size_t RowSize(LONG width, DWORD bits)
{
    return (std::size_t{bits} * width + 31) / 32 * 4;
}

bool IsKnown(const Layout& layout)
{
    switch (layout.compression) {
    case kPlain: return layout.bits == 24 || (std::has_single_bit(layout.bits) && layout.bits <= 32);
    case kRunLengths8: return layout.bits == 8;
    case kRunLengths4: return layout.bits == 4;
    case kMasks: return layout.bits == 16 || layout.bits == 32;
    default: return false;
    }
}

void ReadMasks(Input& input, DWORD headerSize, Layout& layout)
{
    if (layout.compression != kMasks) {
        // Fixed masks: 8 bits a channel, or 5 at a depth of 16. The fourth mask stays 0, so the
        // spare byte of a plain 32-bit pixel is not taken for alpha.
        layout.masks = {0xFF0000, 0xFF00, 0xFF};
        if (layout.bits == 16)
            layout.masks = {0x7C00, 0x3E0, 0x1F};
        return;
    }
    // The masks come right after the first 40 bytes of the header, whether a longer header
    // includes them or they follow a short one, so one offset serves both.
    input.Seek(kFileHeaderSize + kInfoHeaderSize);
    for (DWORD& mask : std::span(layout.masks).first(headerSize >= kHeaderSizeWithAlpha ? 4 : 3))
        mask = input.LittleEndian(4);
}

// It takes the room between the headers and the pixels, whatever number of colours they claim.
void ReadPalette(Input& input, DWORD headerSize, Layout& layout)
{
    const int entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
    input.Seek(std::uint64_t{kFileHeaderSize} + headerSize);
    // Entries that would reach into the pixels become opaque black, so that each index has a
    // colour. With a 40-byte header and pixels at 62, entries start at 54: two of 4 bytes fit and
    // the other 254 are black.
    for (Pixel& color : layout.palette)
        color = kOpaque | (input.Position() + entrySize <= layout.dataOffset ? input.LittleEndian(entrySize) : 0);
}

std::optional<Layout> ReadLayout(Input& input)
{
    constexpr int kDataOffsetField = 10;
    if (!input.Accept("BM"))
        return std::nullopt;
    Layout layout;
    input.Seek(kDataOffsetField);
    layout.dataOffset = input.LittleEndian(4);
    const DWORD headerSize = input.LittleEndian(4);
    const bool isCore = headerSize == kCoreHeaderSize;
    const DWORD width = input.LittleEndian(isCore ? 2 : 4);
    // Widened before abs(), which the least LONG would overflow. A negative height means that the
    // top row is stored first.
    const std::int64_t height = static_cast<LONG>(input.LittleEndian(isCore ? 2 : 4));
    const DWORD planes = input.LittleEndian(2);
    layout.bits = input.LittleEndian(2);
    layout.compression = isCore ? DWORD{kPlain} : input.LittleEndian(4);
    if (planes != 1 || width > kLongestSide || std::abs(height) > kLongestSide || !IsKnown(layout))
        return std::nullopt;
    layout.size = {static_cast<LONG>(width), static_cast<LONG>(std::abs(height))};
    layout.topDown = height < 0;
    if (layout.bits <= 8)
        ReadPalette(input, headerSize, layout);
    else
        ReadMasks(input, headerSize, layout);
    return input.IsCut() ? std::nullopt : std::optional(layout);
}

// Of fewer than 8 bits too, the leftmost being the highest.
BYTE IndexAt(const BYTE* packed, std::size_t x, DWORD bits)
{
    // With 4 bits, pixel 3 lies in byte 3 * 4 / 8 = 1, and the shift 8 - 4 - 12 % 8 = 0 picks its
    // low half.
    return packed[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
}

Pixel Channel(DWORD value, DWORD mask, Pixel missing = 0)
{
    // Scales the masked bits to 0..255 without shifting them down, as their position cancels out
    // in the division; adding half the mask rounds to nearest. Mask 0x3E0 with bits 0x200 gives
    // (512 * 255 + 496) / 992 = 132. The product needs 64 bits when the mask lies in the top byte.
    return mask == 0 ? missing : static_cast<Pixel>((std::uint64_t{value & mask} * 255 + mask / 2) / mask);
}

// `bits` may differ from the layout's: runs of 4-bit pixels arrive here already expanded to 8.
void ExpandRow(const Layout& layout, DWORD bits, const BYTE* packed, std::span<Pixel> row)
{
    if (bits == 24)
        return UnpackRow(PixelFormat24bppRGB, packed, row);
    const auto [red, green, blue, alpha] = layout.masks;
    for (std::size_t x = 0; x < row.size(); ++x) {
        if (bits <= 8) {
            row[x] = layout.palette[IndexAt(packed, x, bits)];
            continue;
        }
        DWORD value = 0;
        std::copy_n(packed + x * bits / 8, bits / 8, reinterpret_cast<BYTE*>(&value));
        row[x] =
            MakePixel(Channel(value, red), Channel(value, green), Channel(value, blue), Channel(value, alpha, 255));
    }
}

// Into one byte a pixel, with the rows in the file's order. False when the data is cut.
bool ExpandRuns(Input& input, DWORD bits, Pixels& indices)
{
    enum Escape { kEndOfRow = 0, kEndOfPicture = 1, kJump = 2 };
    const SIZE size = indices.Size();
    POINT at;
    const auto put = [&](BYTE index) {
        // Pixels past the right edge are dropped, so an overlong run neither wraps into the next
        // row nor leaves the buffer.
        if (at.x < size.cx)
            indices.Row(at.y)[at.x++] = index;
    };
    // A jump may pass the last row, so `at.y` is tested again before the next write.
    while (at.y < size.cy && !input.IsCut()) {
        const BYTE count = input.Byte();
        const BYTE value = input.Byte();
        if (count > 0) {
            // One byte is repeated, and at 4 bits its two halves alternate: count 5 with value
            // 0x12 gives 1, 2, 1, 2, 1.
            for (int index = 0; index < count; ++index)
                put(IndexAt(&value, index % (8 / bits), bits));
        } else if (value == kEndOfRow) {
            at = {0, at.y + 1};
        } else if (value == kEndOfPicture) {
            break;
        } else if (value == kJump) {
            at.x = std::min(at.x + input.Byte(), size.cx);
            at.y += input.Byte();
        } else {
            std::array<BYTE, 256> literal{};
            // Literal pixels are padded to 16 bits: 5 of 4 bits take (20 + 15) / 16 * 2 = 4 bytes.
            // The largest case, 255 pixels of 8 bits, takes 256 bytes and just fills the array.
            input.Read(std::span(literal).first((value * bits + 15) / 16 * 2));
            for (int index = 0; index < value; ++index)
                put(IndexAt(literal.data(), index, bits));
        }
    }
    return !input.IsCut();
}

std::optional<Header> ReadHeader(Input& input)
{
    const std::optional<Layout> layout = ReadLayout(input);
    if (!layout)
        return std::nullopt;
    Header header{.size = layout->size, .hasAlpha = layout->masks[3] != 0, .needsWholePicture = layout->HasRuns()};
    header.format = layout->bits == 8 ? PixelFormat8bppIndexed : header.FullColor();
    return header;
}

HRESULT Decode(Input& input, const Header& header, Resampler& rows)
{
    // The headers are read again because `Header` carries neither the palette nor the masks.
    const std::optional<Layout> layout = ReadLayout(input);
    if (!layout || layout->size != header.size)
        return E_FAIL;
    HRESULT result = rows.Begin(header.size, header.hasAlpha);
    Pixels runs;
    if (SUCCEEDED(result) && layout->HasRuns())
        result = runs.Allocate(header.size, PixelFormat8bppIndexed);
    if (FAILED(result))
        return result;
    input.Seek(layout->dataOffset);
    if (runs && !ExpandRuns(input, layout->bits, runs))
        return E_FAIL;

    std::vector<BYTE> packed(RowSize(header.size.cx, layout->bits));
    for (int y = 0; y < header.size.cy; ++y) {
        // Rows go out from the top, but are mostly stored bottom up: of 3 rows, output row 0 is
        // then stored row 2. Hence the seek for each row.
        const int stored = layout->topDown ? y : header.size.cy - 1 - y;
        input.Seek(layout->dataOffset + stored * packed.size());
        if (runs)
            ExpandRow(*layout, 8, runs.Row(stored), rows.Row());
        else if (input.Read(packed))
            ExpandRow(*layout, layout->bits, packed.data(), rows.Row());
        else
            return E_FAIL;
        if (!rows.Push())
            return E_ABORT;
    }
    return S_OK;
}

HRESULT Encode(const Pixels& pixels, const EncodeOptions&, std::vector<BYTE>& file)
{
    constexpr DWORD kBits = 24;
    constexpr DWORD kOffset = kFileHeaderSize + kInfoHeaderSize;
    constexpr DWORD kPixelsPerMetre = 3780; // 96 to the inch
    constexpr DWORD kOnePlane = 1;
    const auto width = static_cast<DWORD>(pixels.Size().cx);
    const auto height = static_cast<DWORD>(pixels.Size().cy);
    const std::size_t rowSize = RowSize(pixels.Size().cx, kBits);
    if (rowSize * height > kMemoryLimit)
        return E_OUTOFMEMORY;
    const auto dataSize = static_cast<DWORD>(rowSize * height);
    // Two-byte fields are paired, planes in the low half and depth in the high one. The 44 bytes
    // start after the two letters and end at 46; the last 8 of the header, the colour counts, keep
    // the 0 from resize().
    const DWORD fields[] = {kOffset + dataSize,         0,      kOffset,  kInfoHeaderSize, width,          height,
                            MAKELONG(kOnePlane, kBits), kPlain, dataSize, kPixelsPerMetre, kPixelsPerMetre};
    file = {'B', 'M'};
    file.resize(kOffset + dataSize);
    std::copy_n(reinterpret_cast<const BYTE*>(fields), sizeof fields, &file[2]);
    std::vector<Pixel> row(width);
    for (int y = 0; y < pixels.Size().cy; ++y) {
        pixels.ReadRow(y, row);
        // The positive height written above means bottom up, so the top row goes to the end of the
        // file.
        PackRow(PixelFormat24bppRGB, row, &file[kOffset + (height - 1 - y) * rowSize]);
    }
    return S_OK;
}

} // namespace

const Codec kBmpCodec{ImageFormatBMP, ReadHeader, Decode, Encode};

} // namespace platform
