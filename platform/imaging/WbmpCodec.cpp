// WBMP: black and white, one bit a pixel.
#include "platform/imaging/Codec.h"

namespace platform {
namespace {

// Seven bits a byte, the highest first; 0 for a number too long to be a side.
LONG ReadSide(Input& input)
{
    constexpr int kMostBytes = 4;
    constexpr BYTE kMoreFollow = 0x80;
    LONG value = 0;
    for (int count = 0; count < kMostBytes; ++count) {
        const BYTE byte = input.Byte();
        value = value << 7 | (byte & ~kMoreFollow);
        if (!(byte & kMoreFollow))
            return value;
    }
    return 0;
}

std::size_t RowSize(SIZE size)
{
    return (size.cx + 7) / 8;
}

// Many a file begins with two zeros, so the length must agree too.
std::optional<Header> ReadHeader(Input& input)
{
    if (input.BigEndian(2) != 0)
        return std::nullopt;
    const SIZE size{ReadSide(input), ReadSide(input)};
    if (input.Size() != input.Position() + RowSize(size) * size.cy)
        return std::nullopt;
    return Header{size};
}

HRESULT Decode(Input& input, const Header& header, Resampler& rows)
{
    constexpr Pixel kWhitePixel = MakePixel(255, 255, 255);
    if (const HRESULT result = rows.Begin(header.size, false); FAILED(result))
        return result;
    ReadHeader(input);
    std::vector<BYTE> packed(RowSize(header.size));
    for (int y = 0; y < header.size.cy; ++y) {
        if (!input.Read(packed))
            return E_FAIL;
        for (int x = 0; x < header.size.cx; ++x)
            rows.Row()[x] = packed[x / 8] & 0x80 >> x % 8 ? kWhitePixel : kOpaque;
        if (!rows.Push())
            return E_ABORT;
    }
    return S_OK;
}

} // namespace

const Codec kWbmpCodec{ImageFormatWBMP, ReadHeader, Decode};

} // namespace platform
