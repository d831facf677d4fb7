/*
 * Makes a cut, flipped or turned RGB565 bitmap out of another one. A PixelWalk names the source
 * pixel to start at and the source steps that stand for one pixel right and one pixel down, so the
 * same loop in CopyPixels serves cuts, flips and turns alike. CopyThroughScratch applies the walk
 * on the way from the source into page memory, then copies the pages into the new bitmap in plain
 * order.
 */
#include "media/imaging/PixelWalk.h"

#include "media/imaging/Geometry.h"
#include "platform/Debug.h"
#include "platform/Memory.h"
#include "platform/Threads.h"

#include <cstring>

namespace {

constexpr int kPixelBytes = 2;

// Room for a picture, committed page by page.
class ScratchArea {
public:
    explicit ScratchArea(SIZE size)
        : m_pixels{size.cx, size.cy, size.cx * kPixelBytes, PixelFormat16bppRGB565},
          m_nBytes(static_cast<std::size_t>(m_pixels.Stride) * size.cy)
    {
    }
    ScratchArea(const ScratchArea&) = delete;
    ScratchArea& operator=(const ScratchArea&) = delete;
    ~ScratchArea()
    {
        if (m_pixels.Scan0)
            VirtualFree(m_pixels.Scan0, m_nBytes);
    }

    bool Allocate()
    {
        m_pixels.Scan0 = static_cast<BYTE*>(VirtualAlloc(nullptr, m_nBytes, MEM_RESERVE, PAGE_NOACCESS));
        if (!m_pixels.Scan0) {
            NKDbgPrintfW(u"VirtualAlloc Reserve failed\n");
            return false;
        }
        const std::size_t page = GetSystemInfo().dwPageSize;
        // The last step may reach past m_nBytes, but a reservation covers whole pages: 100 by 100
        // pixels are 20000 bytes, which takes five pages of 4096.
        for (std::size_t offset = 0; offset < m_nBytes; offset += page) {
            if (!VirtualAlloc(m_pixels.Scan0 + offset, page, MEM_COMMIT, PAGE_READWRITE)) {
                NKDbgPrintfW(u"VirtualAlloc Commit failed\n");
                return false;
            }
        }
        return true;
    }

    const BitmapData& Pixels() const { return m_pixels; }

private:
    BitmapData m_pixels;
    std::size_t m_nBytes;
};

template <typename Use>
bool WithPixels(IBitmapImage& bitmap, UINT mode, Use use)
{
    BitmapData pixels;
    if (FAILED(bitmap.LockBits(mode, PixelFormat16bppRGB565, pixels)))
        return false;
    use(pixels);
    return SUCCEEDED(bitmap.UnlockBits(pixels));
}

ComPtr<IBitmapImage> NewBitmap(IImagingFactory& factory, SIZE size, const IBitmapImage& properties, bool turned)
{
    ComPtr<IBitmapImage> bitmap;
    if (FAILED(factory.CreateNewBitmap(size, PixelFormat16bppRGB565, bitmap))) {
        NKDbgPrintfW(u"CreateNewBitmap failed\n");
        return nullptr;
    }
    bitmap->CopyProperties(properties, turned);
    return bitmap;
}

// The milliseconds since `start`, which becomes now.
DWORD Lap(DWORD& start)
{
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32.
    return now - std::exchange(start, now);
}

} // namespace

PixelWalk PixelWalk::Cut(const RECT& part)
{
    return {part.Size(), part.Origin(), {1, 0}, {0, 1}};
}

// A flipped axis starts at its last pixel and steps back: with a width of 4, x runs 3, 2, 1, 0.
PixelWalk PixelWalk::Flip(SIZE source, bool flipX, bool flipY)
{
    const POINT origin{flipX ? source.cx - 1 : 0, flipY ? source.cy - 1 : 0};
    return {source, origin, {flipX ? -1 : 1, 0}, {0, flipY ? -1 : 1}};
}

// For a quarter turn of 4 by 3 pixels the first new row is the left column read upwards, (0,2),
// (0,1), (0,0), and the next starts at (1,2). An angle that is neither quarter is handled as a
// half turn.
PixelWalk PixelWalk::Turn(SIZE source, int angle)
{
    const SIZE size = TurnedSize(source, angle);
    switch (angle) {
    case kQuarterTurn: return {size, {0, source.cy - 1}, {0, -1}, {1, 0}};
    case kThreeQuarterTurn: return {size, {source.cx - 1, 0}, {0, 1}, {-1, 0}};
    default: return Flip(source, true, true);
    }
}

// In that quarter turn with a stride of 8, the origin is byte 16, across is -8 and down is 2, so
// new pixel (1,1) comes from byte 16 + 2 - 8 = 10, source pixel (1,1). The walk must stay inside
// `from` and fit in `to`.
void CopyPixels(const BitmapData& from, const PixelWalk& walk, const BitmapData& to)
{
    const auto bytesOf = [&](POINT step) { return std::ptrdiff_t{step.y} * from.Stride + step.x * kPixelBytes; };
    const std::ptrdiff_t across = bytesOf(walk.across);
    const int width = walk.size.cx;
    for (int y = 0; y < walk.size.cy; ++y) {
        const BYTE* const source = from.Scan0 + bytesOf(walk.origin) + y * bytesOf(walk.down);
        BYTE* const row = to.Row(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(row + x * kPixelBytes, source + x * across, kPixelBytes);
    }
}

ComPtr<IBitmapImage> CopyThroughScratch(IImagingFactory& factory, ComPtr<IBitmapImage> source, const PixelWalk& walk)
{
    if (source->GetPixelFormatID() != PixelFormat16bppRGB565)
        return nullptr;

    DWORD start = GetTickCount();
    ScratchArea scratch(walk.size);
    if (!scratch.Allocate())
        return nullptr;
    NKDbgPrintfW(u"1(%d)\n", Lap(start));

    const auto read = [&](const BitmapData& pixels) { CopyPixels(pixels, walk, scratch.Pixels()); };
    if (!WithPixels(*source, ImageLockModeRead, read))
        return nullptr;
    NKDbgPrintfW(u"2(%d)\n", Lap(start));

    // A bitmap of one pixel keeps the Exif data while neither picture exists.
    const bool turned = walk.across != POINT{1, 0} || walk.down != POINT{0, 1};
    const ComPtr<IBitmapImage> properties = NewBitmap(factory, {1, 1}, *source, turned);
    // This drops only the reference held here, so the caller must have moved its own in for the
    // memory to come back before the next bitmap is made.
    source.Reset();
    // The first copy already got `turned`, so this one passes false lest the properties be
    // adjusted twice.
    ComPtr<IBitmapImage> result = properties ? NewBitmap(factory, walk.size, *properties, false) : nullptr;

    const PixelWalk whole = PixelWalk::Cut(RECT::Of(walk.size));
    const auto write = [&](const BitmapData& pixels) { CopyPixels(scratch.Pixels(), whole, pixels); };
    if (!result || !WithPixels(*result, ImageLockModeWrite, write))
        return nullptr;
    NKDbgPrintfW(u"3(%d)\n", Lap(start));
    return result;
}
