// The exported frame functions, on buffers of exactly the size that their arguments promise.
#include "media/frames/lumetta-frames.h"
#include "tests/fuzz/Fuzz.h"

#include <deque>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// 131072 pixels, the cap that Size puts on a buffer.
constexpr std::int64_t kMostPixels = 1 << 17;

// Turns the bytes of an input into arguments, and owns the planes and frames it hands out. They
// live as long as this object, so it must outlast the call under test.
class Arguments : public FuzzedDataProvider {
public:
    using FuzzedDataProvider::FuzzedDataProvider;

    // Mostly small, so that rectangles meet their pictures.
    std::int32_t Number()
    {
        // Bytes up to 0xFA stand for themselves. The five above lead to wide numbers, to numbers
        // within 255 of either end of the range, where sums overflow, and to -1. An input that has
        // run out gives 0.
        switch (const std::uint8_t byte = ConsumeIntegral<std::uint8_t>()) {
        case 0xFF: return ConsumeIntegral<std::int32_t>();
        case 0xFE: return ConsumeIntegral<std::uint16_t>();
        case 0xFD: return INT32_MAX - ConsumeIntegral<std::uint8_t>();
        case 0xFC: return INT32_MIN + ConsumeIntegral<std::uint8_t>();
        case 0xFB: return -1;
        default: return byte;
        }
    }

    // A size that there is memory for, or one without meaning.
    SIZE Size()
    {
        const SIZE size{Number(), Number()};
        // The height gives way: 1000 by 1000 becomes 1000 by 131, and a width above the cap gets
        // height 0. The product is taken in 64 bits, as two large numbers would overflow 32. Zero
        // and negative sizes pass unchanged.
        return size.cx > 0 && std::int64_t{size.cx} * size.cy > kMostPixels ? SIZE{size.cx, LONG(kMostPixels / size.cx)}
                                                                            : size;
    }

    // Now and then null.
    template <typename Sample>
    Sample* Plane(SIZE size)
    {
        // A size without meaning gets an empty block rather than null, so touching even its first
        // sample is out of bounds.
        const std::size_t count = size.cx > 0 && size.cy > 0 ? size.cx * size.cy : 0;
        const std::uint8_t fill = ConsumeIntegral<std::uint8_t>();
        if (fill == 0xFF)
            return nullptr;
        // Each plane is a heap block of its own and of exact length, so an overrun does not land
        // in a neighbouring plane unnoticed.
        auto& plane = m_planes.emplace_back(new std::uint8_t[count * sizeof(Sample)]);
        std::fill_n(plane.get(), count * sizeof(Sample), fill);
        return reinterpret_cast<Sample*>(plane.get());
    }

    YUVFrame* Frame()
    {
        const SIZE any = Size();
        // A frame holds its size in WORDs; without the clamp, the cast would make the size
        // disagree with the planes.
        const SIZE size{std::clamp(any.cx, 0, UINT16_MAX), std::clamp(any.cy, 0, UINT16_MAX)};
        // Rounds down: a 5 by 3 frame has chroma planes of 2 by 1.
        const SIZE chroma{size.cx / 2, size.cy / 2};
        // A deque leaves its elements in place when it grows at the end, so the pointer to a first
        // frame stays good when a second is made.
        m_frames.push_back({Plane<BYTE>(size), Plane<BYTE>(chroma), Plane<BYTE>(chroma), WORD(size.cx), WORD(size.cy)});
        return Number() == -1 ? nullptr : &m_frames.back();
    }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> m_planes;
    std::deque<YUVFrame> m_frames;
};

void CallOne(Arguments& take)
{
    // These are read in the same order whatever the function, so a changed function byte keeps the
    // meaning of the numbers after it.
    const int function = take.ConsumeIntegralInRange(0, 5);
    const int way = take.Number();
    const POINT from{take.Number(), take.Number()};
    const POINT to{take.Number(), take.Number()};
    const SIZE part{take.Number(), take.Number()};
    const SIZE in = take.Size();
    const SIZE out = take.Size();
    const auto pixels = [&take](SIZE size) { return take.Plane<std::uint16_t>(size); };
    switch (function) {
    case 0:
        gYUV420toRGB16Rotate(take.Frame(), pixels(out), out.cx, out.cy, to.x, to.y, from.x, from.y, part.cx, part.cy,
                             way);
        break;
    // The frames carry their own sizes, so in and out go unused here.
    case 1: gScaleFrame(take.Frame(), take.Frame()); break;
    case 2: gScaleCroppedFrame(take.Frame(), take.Frame(), from.x, from.y, part.cx, part.cy); break;
    case 3:
        gScaleRGB565CroppedFrame(pixels(in), pixels(out), in.cx, in.cy, out.cx, out.cy, from.x, from.y, part.cx,
                                 part.cy);
        break;
    case 4: gMirrorImageRGB565(pixels(in), pixels(in), in.cx, in.cy, way); break;
    default:
        gRotateRGB16(pixels(in), pixels(out), in.cx, in.cy, from.x, from.y, part.cx, part.cy, to.x, to.y, out.cx,
                     out.cy, way);
    }
}

TEST_F(DeviceTest, Frames)
{
    // Numbers are taken from the end of an input.
    Seeds seeds;
    // Read backwards, a seed gives the function, a way of 1, both points at (4, 4), then part, in
    // and out at 16 by 16. The 14 bytes left over serve as fills and frame sizes.
    for (char function = 0; function < 6; ++function)
        seeds.push_back(std::string(20, 16) + std::string(4, 4) + '\1' + function);
    Fuzz(seeds, [](std::string_view input) {
        Arguments arguments(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        CallOne(arguments);
    });
}

} // namespace
