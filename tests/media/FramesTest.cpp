// The primitives against plain pixel-by-pixel models, on random frames and rectangles.
#include "media/frames/FrameBuffer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <climits>
#include <dlfcn.h>
#include <filesystem>
#include <random>
#include <vector>

using testing::Each;
using testing::ElementsAre;

namespace {

using Pixels = std::vector<uint16_t>;
// Fills destinations before a call, so that a pixel written outside the expected rectangle shows
// up in the comparison.
constexpr uint16_t kUntouched = 0xABCD;

struct Point {
    int x;
    int y;
};

// Gives the place of a source pixel after clockwise quarter turns, within a rectangle that is rows
// wide and columns high for rotations 1 and 3. In a 3 by 2 picture, rotation 1 takes (0, 0) to (1,
// 0), the top right corner. The rotation indexes the array directly and must lie between 0 and 3.
Point Turned(Point p, int columns, int rows, int rotation)
{
    return std::array<Point, 4>{
        {p, {rows - 1 - p.y, p.x}, {columns - 1 - p.x, rows - 1 - p.y}, {p.y, columns - 1 - p.x}}}[rotation];
}

// Converts one pixel of a frame to RGB565 by either of two formulas: the fast one uses shifts
// alone, the exact one 14-bit fixed-point factors plus a dither.
uint16_t ModelColour(const YUVFrame& frame, int x, int y, bool fast)
{
    const int luma = frame.y[y * frame.width + x];
    // One chroma sample serves a block of two by two pixels, so pixels (4, 6) and (5, 7) both read
    // column 2 of chroma row 3.
    const int u = frame.u[y / 2 * (frame.width / 2) + x / 2] - 128;
    const int v = frame.v[y / 2 * (frame.width / 2) + x / 2] - 128;
    // Numbers the pixel within its two by two block, 0 and 1 on the upper line, 2 and 3 on the
    // lower; it selects the dither value.
    const int place = y % 2 * 2 + x % 2;
    const auto channel = [&](int value, std::array<int, 4> dither) {
        return std::clamp(luma + value + (fast ? 0 : dither[place]), 0, 255);
    };
    const int red = channel(fast ? v + (v >> 1) : 25802 * v >> 14, {2, 6, 4, 0});
    // The shifts round down before the minus sign applies, so the order matters. For u = -38 and v
    // = 112 the fast sum is -3 - 5 + 56 = 48, which is then taken off the luma.
    const int green = channel(-(fast ? (u >> 4) + (u >> 3) + (v >> 1) : (7671 * v + 3072 * u) >> 14), {3, 0, 1, 2});
    const int blue = channel(fast ? 2 * u : 30397 * u >> 14, {0, 4, 6, 2});
    return red >> 3 << 11 | green >> 2 << 5 | blue >> 3;
}

// Blends four neighbours, p01 to the right and p10 below, by eighths from 0 to 7. The weights add
// up to 64, which the shift divides out, rounding down.
int Weighed(int fx, int fy, int p00, int p01, int p10, int p11)
{
    return ((8 - fx) * (8 - fy) * p00 + fx * (8 - fy) * p01 + (8 - fx) * fy * p10 + fx * fy * p11) >> 6;
}

struct Area {
    int x, y, width, height;
};

// Models the scaling of one plane: clip the crop to the plane, thin it out to every 1st, 2nd, 4th,
// 8th or 16th pixel, then blend between the pixels that remain. The crop must begin inside the
// plane, or nothing is left to sample.
std::vector<uint8_t> ModelPlane(const uint8_t* plane, int width, int height, int dw, int dh, Area crop)
{
    const int64_t cw = std::min(crop.width, width - crop.x);
    const int64_t ch = std::min(crop.height, height - crop.y);
    // Going from 640 to 80 is a ratio of 8 and gives shift 2, so every fourth pixel is sampled;
    // 176 to 88 is a ratio of 2 and keeps them all.
    const auto shift = [](int64_t ratio) { return ratio < 3 ? 0 : ratio < 5 ? 1 : ratio < 9 ? 2 : ratio < 17 ? 3 : 4; };
    const int kx = shift(cw / dw);
    const int ky = shift(ch / dh);
    const auto at = [&](int64_t x, int64_t y) {
        // Grid positions past the end fall back on the last line or column of the crop, so the
        // right and lower neighbours always exist.
        return plane[(crop.y + std::min(y << ky, ch - 1)) * width + crop.x + std::min(x << kx, cw - 1)];
    };
    std::vector<uint8_t> result;
    for (int i = 0; i < dh; ++i) {
        for (int j = 0; j < dw; ++j) {
            // Steps carry 18 fraction bits, and the shift by 15 leaves eighths. They span the last
            // index, not the width: for 176 to 88, j = 1 gives 175 * 8 / 88 = 15, which is column
            // 1 and seven eighths.
            const int64_t x = j * (((cw - 1) >> kx << 18) / dw) >> 15;
            const int64_t y = i * (((ch - 1) >> ky << 18) / dh) >> 15;
            result.push_back(Weighed(x & 7, y & 7, at(x / 8, y / 8), at(x / 8 + 1, y / 8), at(x / 8, y / 8 + 1),
                                     at(x / 8 + 1, y / 8 + 1)));
        }
    }
    return result;
}

Pixels ModelScaled(const Pixels& source, int width, int height, int dw, int dh, Area crop)
{
    const int64_t cw = std::min(crop.width, width - crop.x);
    const int64_t ch = std::min(crop.height, height - crop.y);
    // Starts at zero because the three channels are merged into it by OR.
    Pixels result(dw * dh);
    for (int index = 0; index < dw * dh; ++index) {
        // The last line and column repeat the ones before them, so the destination must measure at
        // least 2 each way.
        const int i = std::min(index / dw, dh - 2);
        const int j = std::min(index % dw, dw - 2);
        // The added 1 makes up for the truncated division. From 2 to 6 columns the step is 87381,
        // and j = 3 gives 262143 + 1, exactly column 1, where 262143 alone would still fall in
        // column 0.
        const int64_t px = j == 0 ? 0 : j * ((cw << 18) / dw) + 1;
        const int64_t py = i == 0 ? 0 : i * ((ch << 18) / dh) + 1;
        const int64_t x = px >> 18;
        // A line that lands on the last one of the crop steps back by one but keeps its fraction.
        // In a crop one line high this yields -1, which is why rows are clamped at both ends below
        // and columns only at the upper one.
        const int64_t y = (py >> 18) - (i > 0 && py >> 18 == ch - 1 ? 1 : 0);
        // Each channel is blended by itself, since blending packed pixels would carry bits from
        // one channel into the next.
        for (const auto& [shift, mask] : {std::pair{11, 31}, {5, 63}, {0, 31}}) {
            const auto at = [&, s = shift, m = mask](int64_t column, int64_t row) {
                return source[(crop.y + std::clamp<int64_t>(row, 0, ch - 1)) * width + crop.x +
                              std::min(column, cw - 1)] >>
                           s &
                       m;
            };
            result[index] |= Weighed(px >> 15 & 7, py >> 15 & 7, at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1))
                             << shift;
        }
    }
    return result;
}

class Frames : public testing::Test {
protected:
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }
    // Mostly a multiple of four, so that both formulas and each single reason against the fast one come up.
    int MostlyAligned(int low, int high)
    {
        // Seven times in eight the value is rounded up to a multiple of four, which can pass the
        // upper bound: 70 becomes 72.
        return Between(0, 7) ? (Between(low, high) + 3) / 4 * 4 : Between(low, high);
    }

    void Fill(YUVFrame& frame, int width, int height)
    {
        ASSERT_EQ(AllocFrameBuffer(frame, width, height, FRAME_FORMAT_YUV420), FRAME_OK);
        // The three planes lie one after another from y on, so a single run over size bytes fills
        // them all.
        std::generate_n(frame.y, frame.size, [this] { return m_random(); });
    }

    Pixels Noise(int count)
    {
        Pixels pixels(count);
        std::ranges::generate(pixels, [this] { return m_random(); });
        return pixels;
    }

private:
    // Seeded by default, and each test gets a fixture of its own, so a failing round comes up
    // again at the same number.
    std::minstd_rand m_random;
};

TEST_F(Frames, AreAllocatedByTheirFormat)
{
    // Each case asks for 175 by 143. Format 2 rounds both sides up to even ones, as its chroma
    // planes halve them: 176 * 144 = 25344 for luma and 6336 for each chroma plane, 38016 in all.
    // Offsets left out are zero and stand for a null plane.
    const struct {
        int format, width, height;
        uint32_t size;
        ptrdiff_t u, v;
    } cases[] = {{2, 176, 144, 38016, 25344, 31680},
                 {4, 175, 143, 50050, 25025, 37537},
                 {16, 175, 143, 75075, 25025, 50050},
                 {128, 175, 143, 50050},
                 {256, 175, 143, 75075},
                 {131, 175, 143, 25025}};
    for (const auto& c : cases) {
        OwnedFrame frame;
        ASSERT_EQ(AllocFrameBuffer(frame, 175, 143, c.format), FRAME_OK);
        EXPECT_EQ(std::tuple(+frame.width, +frame.height, frame.size), std::tuple(c.width, c.height, c.size));
        EXPECT_EQ(frame.u, c.u ? frame.y + c.u : nullptr);
        EXPECT_EQ(frame.v, c.v ? frame.y + c.v : nullptr);
        EXPECT_EQ(std::count(frame.y, frame.y + frame.size, 0), frame.size);
        EXPECT_EQ(FreeFrameBuffer(&frame), FRAME_OK); // and once more by its owner
    }
    OwnedFrame huge;
    // One byte for each pixel would still fit into 32 bits, but three make 12884115468.
    EXPECT_EQ(AllocFrameBuffer(huge, 65534, 65534, FRAME_FORMAT_RGB24), FRAME_NO_MEMORY);
    EXPECT_EQ(FreeFrameBuffer(nullptr), FRAME_BAD_ARGUMENT);
}

TEST_F(Frames, ConvertToKnownColours)
{
    const auto convert = [](uint8_t y, uint8_t u, uint8_t v, int width) {
        OwnedFrame frame;
        AllocFrameBuffer(frame, width, 2, FRAME_FORMAT_YUV420);
        std::fill(frame.y, frame.u, y);
        std::fill(frame.u, frame.v, u);
        std::fill(frame.v, frame.y + frame.size, v);
        Pixels pixels(width * 2);
        EXPECT_EQ(gYUV420toRGB16Rotate(&frame, pixels.data(), width, 2, 0, 0, 0, 0, width, 2, 0), 0);
        return pixels;
    };
    // Two columns are too few for the fast formula, so the dither shows: the first pixel has red 6
    // + 2, green 6 + 3 and blue 6 + 0, or 1, 2 and 0 once packed. Four columns take the fast path
    // and come out even.
    EXPECT_THAT(convert(6, 128, 128, 2), ElementsAre(0x0840, 0x0821, 0x0821, 0x0041));
    EXPECT_THAT(convert(81, 90, 240, 2), ElementsAre(0xF921, 0xF921, 0xF922, 0xF921));
    EXPECT_THAT(convert(6, 128, 128, 4), Each(0x0020));
    EXPECT_THAT(convert(81, 90, 240, 4), Each(0xF900));
}

TEST_F(Frames, ConvertEveryChromaExactlyInEveryRotation)
{
    // The chroma planes of this frame hold 256 * 256 samples, exactly one for each pair of u and
    // v.
    constexpr int kSide = 512;
    OwnedFrame frame;
    Fill(frame, kSide, kSide);
    for (int i = 0; i < 256 * 256; ++i) {
        frame.u[i] = i % 256;
        frame.v[i] = i / 256;
    }
    // The spare pixel lets the later rounds start one pixel further in. Nothing but that address
    // differs from the first four rounds, and it alone must bring on the exact formula.
    Pixels pixels(kSide * kSide + 1);
    for (int round = 0; round < 8; ++round) {
        const bool fast = round < 4;
        uint16_t* dest = pixels.data() + (fast ? 0 : 1);
        gYUV420toRGB16Rotate(&frame, dest, kSide, kSide, 0, 0, 0, 0, kSide, kSide, round % 4);
        for (int i = 0; i < kSide * kSide; ++i) {
            const Point to = Turned({i % kSide, i / kSide}, kSide, kSide, round % 4);
            ASSERT_EQ(dest[to.y * kSide + to.x], ModelColour(frame, i % kSide, i / kSide, fast)) << round << " " << i;
        }
    }
}

TEST_F(Frames, ConvertClippedRectanglesWithTheRightFormula)
{
    int fastRounds = 0;
    for (int round = 0; round < 4000; ++round) {
        OwnedFrame frame;
        Fill(frame, MostlyAligned(2, 80), MostlyAligned(2, 80));
        const int dw = MostlyAligned(1, 80), dh = Between(1, 80), dx = MostlyAligned(0, 12), dy = Between(0, 12);
        const Area area{MostlyAligned(0, 12), MostlyAligned(0, 12), MostlyAligned(1, 70), MostlyAligned(1, 70)};
        const int rotation = round % 4;
        const bool sideways = rotation % 2;

        const int ew = std::min(area.width, frame.width - area.x), eh = std::min(area.height, frame.height - area.y);
        // Repeats the conditions for the fast formula. Testing bit 1 of area.x lets through 0 and
        // 1 modulo 4, because the start is rounded down to even anyway. Quarter turns need heights
        // in fours rather than twos, and rotation 1 asks this of the unclipped height too.
        const bool fast = ew % 4 == 0 && !(area.x & 2) && dw % 4 == 0 && dx % 4 == 0 && frame.width % 4 == 0 &&
                          eh % (sideways ? 4 : 2) == 0 && (rotation != 1 || area.height % 4 == 0);
        // The start moves to an even pixel, where a chroma block begins.
        const int left = area.x & ~1, top = area.y & ~1;
        // On quarter turns source columns run down the destination, so its height limits them. A
        // limit of zero or less leaves the expected picture untouched.
        const int cw = std::min({area.width, frame.width - left, sideways ? dh - dy : dw - dx});
        const int ch = std::min({area.height, frame.height - top, sideways ? dw - dx : dh - dy});
        Pixels expected(dw * dh, kUntouched), actual = expected;
        // The fast formula writes whole blocks only, yet places them by the unrounded size. With
        // rotation 1 and room for 10 columns it converts 8, and the last two lines of the
        // rectangle keep their old contents.
        for (int y = 0; y < (fast ? ch & (sideways ? ~3 : ~1) : ch); ++y) {
            for (int x = 0; x < (fast ? cw & ~3 : cw); ++x) {
                const Point to = Turned({x, y}, cw, ch, rotation);
                expected[(dy + to.y) * dw + dx + to.x] = ModelColour(frame, left + x, top + y, fast);
            }
        }
        gYUV420toRGB16Rotate(&frame, actual.data(), dw, dh, dx, dy, area.x, area.y, area.width, area.height, rotation);
        ASSERT_EQ(actual, expected) << "round " << round;
        fastRounds += fast;
    }
    // Guards the test itself: if the random sizes drifted towards one formula, the other would
    // hardly be tried.
    EXPECT_THAT(fastRounds, testing::AllOf(testing::Gt(1000), testing::Lt(3000)));
}

// Worked out by hand, so that a mistake shared by a model and the code shows.
TEST_F(Frames, ScaleToKnownValues)
{
    // Pixel (1, 1) lies seven eighths of the way from the second line of the sampling grid to the third, both ways.
    for (const auto [width, height, shrink, grid] : {std::array{176, 144, 2, 1}, {640, 480, 8, 4}}) {
        OwnedFrame source, dest;
        AllocFrameBuffer(source, width, height, FRAME_FORMAT_YUV420);
        AllocFrameBuffer(dest, width / shrink, height / shrink, FRAME_FORMAT_YUV420);
        // Addresses points of the sampling grid, not pixels: with a grid of 4, at(2, 1) is pixel
        // (8, 4). The rest of the frame is zero from its allocation.
        const auto at = [&source, step = grid](int x, int y) { return source.y + (y * source.width + x) * step; };
        *at(1, 1) = 255;
        *at(2, 1) = 10;
        *at(1, 2) = 100;
        *at(2, 2) = 200;
        gScaleFrame(&source, &dest);
        EXPECT_EQ(dest.y[dest.width + 1], 169) << width; // (255 + 7 * 10 + 7 * 100 + 49 * 200) / 64
    }

    const Pixels source{0x0000, 0xFFFF, 0x0000, 0xFFFF};
    Pixels dest(8);
    // The step is half a pixel, so the second column blends black and white evenly: 31 / 2 = 15
    // and 63 / 2 = 31, packed as 0x7BEF. The fourth column repeats the third.
    gScaleRGB565CroppedFrame(source.data(), dest.data(), 2, 2, 4, 2, 0, 0, 2, 2);
    EXPECT_THAT(dest, ElementsAre(0x0000, 0x7BEF, 0xFFFF, 0xFFFF, 0x0000, 0x7BEF, 0xFFFF, 0xFFFF));
}

TEST_F(Frames, ScaleByPlanes)
{
    for (int round = 0; round < 300; ++round) {
        OwnedFrame source, dest;
        const bool wide = round < 2; // its steps pass 32 bits
        Fill(source, wide ? 60000 : Between(2, 300), Between(2, wide ? 4 : 300));
        Fill(dest, wide ? 40000 : Between(2, 40), Between(2, wide ? 4 : 40));
        Area crop{0, 0, source.width, source.height};
        if (round % 2) {
            gScaleFrame(&source, &dest);
        } else {
            // The crop begins inside the source but may reach past its edges. Its sides are at
            // least 2, so that one chroma sample is left after halving.
            crop = {Between(0, source.width - 1), Between(0, source.height - 1), wide ? 60000 : Between(2, 300),
                    Between(2, 300)};
            gScaleCroppedFrame(&source, &dest, crop.x, crop.y, crop.width, crop.height);
        }
        ASSERT_EQ(std::vector(dest.y, dest.u),
                  ModelPlane(source.y, source.width, source.height, dest.width, dest.height, crop));
        const auto chroma = [&](const uint8_t* plane) {
            return ModelPlane(plane, source.width / 2, source.height / 2, dest.width / 2, dest.height / 2,
                              {crop.x / 2, crop.y / 2, crop.width / 2, crop.height / 2});
        };
        ASSERT_EQ(std::vector(dest.u, dest.v), chroma(source.u));
        ASSERT_EQ(std::vector(dest.v, dest.y + dest.size), chroma(source.v));
    }
}

TEST_F(Frames, ScalePackedPicturesWithoutLeavingTheCrop)
{
    for (int round = 0; round < 500; ++round) {
        // The first round is wide enough for 20000 << 18 to pass 32 bits, and its crop width of
        // INT_MAX would overflow if it were added to the crop's start.
        const int width = round == 0 ? 20000 : Between(1, 40), height = Between(1, 40);
        const int dw = Between(2, 40), dh = Between(2, 40);
        const Area crop{Between(0, width / 2), Between(0, height / 2), round == 0 ? INT_MAX : Between(1, 40),
                        Between(1, 40)};
        const Pixels source = Noise(width * height);
        Pixels dest(dw * dh);
        gScaleRGB565CroppedFrame(source.data(), dest.data(), width, height, dw, dh, crop.x, crop.y, crop.width,
                                 crop.height);
        ASSERT_EQ(dest, ModelScaled(source, width, height, dw, dh, crop)) << "round " << round;
    }
}

TEST_F(Frames, RotateClippedRectangles)
{
    for (int round = 0; round < 1000; ++round) {
        const int width = Between(1, 50), height = Between(1, 50), dw = Between(1, 50), dh = Between(1, 50);
        const int dx = Between(0, 9), dy = Between(0, 9), rotation = round % 4;
        const Area area{Between(0, 9), Between(0, 9), Between(1, 50), Between(1, 50)};
        // Either limit can be zero or negative when an offset lies past its picture; the call must
        // then change nothing and still return 0.
        const int cw = std::min({area.width, width - area.x, rotation % 2 ? dh - dy : dw - dx});
        const int ch = std::min({area.height, height - area.y, rotation % 2 ? dw - dx : dh - dy});
        const Pixels source = Noise(width * height);
        Pixels expected(dw * dh, kUntouched), actual = expected;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const Point to = Turned({x, y}, cw, ch, rotation);
                expected[(dy + to.y) * dw + dx + to.x] = source[(area.y + y) * width + area.x + x];
            }
        }
        EXPECT_EQ(gRotateRGB16(source.data(), actual.data(), width, height, area.x, area.y, area.width, area.height, dx,
                               dy, dw, dh, rotation),
                  0);
        ASSERT_EQ(actual, expected) << "round " << round;
    }
}

TEST_F(Frames, MirrorByType)
{
    const Pixels source{1, 2, 3, 4, 5, 6};
    // Type 0 swaps left and right, 1 top and bottom, 2 both; the unlisted type 7 must act like 0.
    const std::pair<int, Pixels> cases[] = {
        {0, {3, 2, 1, 6, 5, 4}}, {1, {4, 5, 6, 1, 2, 3}}, {2, {6, 5, 4, 3, 2, 1}}, {7, {3, 2, 1, 6, 5, 4}}};
    for (const auto& [type, expected] : cases) {
        Pixels dest(6);
        EXPECT_EQ(gMirrorImageRGB565(source.data(), dest.data(), 3, 2, type), 0);
        EXPECT_EQ(dest, expected) << type;
    }
}

TEST_F(Frames, WriteNothingForArgumentsWithoutMeaning)
{
    OwnedFrame frame, blank;
    Fill(frame, 8, 8);
    AllocFrameBuffer(blank, 8, 8, FRAME_FORMAT_YUV420);
    // A shallow copy that shares the planes of frame, so it must not be freed by itself.
    YUVFrame grey = frame;
    grey.v = nullptr;
    const Pixels noise = Noise(64);
    Pixels pixels(64, kUntouched);
    const uint16_t* in = noise.data();
    uint16_t* out = pixels.data();

    EXPECT_EQ(gYUV420toRGB16Rotate(nullptr, out, 8, 8, 0, 0, 0, 0, 8, 8, 0), -1);
    EXPECT_EQ(gYUV420toRGB16Rotate(&grey, out, 8, 8, 0, 0, 0, 0, 8, 8, 0), -1);
    EXPECT_EQ(gYUV420toRGB16Rotate(&frame, nullptr, 8, 8, 0, 0, 0, 0, 8, 8, 0), -1);
    EXPECT_EQ(gYUV420toRGB16Rotate(&frame, out, 8, 8, 0, 0, 0, 0, 8, 8, 4), -1);
    EXPECT_EQ(gRotateRGB16(in, out, 8, 8, 0, 0, 8, 8, 0, 0, 8, 8, -1), -1);
    EXPECT_EQ(gRotateRGB16(nullptr, out, 8, 8, 0, 0, 8, 8, 0, 0, 8, 8, 0), -1);
    EXPECT_EQ(gMirrorImageRGB565(in, out, 8, -1, 0), -1);
    EXPECT_EQ(gMirrorImageRGB565(nullptr, out, 8, 8, 0), -1);
    gScaleRGB565CroppedFrame(nullptr, out, 8, 8, 8, 8, 0, 0, 8, 8);
    // The scaler leaves out its last line and column and needs at least 2 each way, so a side of 1
    // must write nothing.
    gScaleRGB565CroppedFrame(in, out, 8, 8, 1, 8, 0, 0, 8, 8);
    gScaleRGB565CroppedFrame(in, out, 8, 8, 8, 1, 0, 0, 8, 8);
    for (const int bad : {-1, INT_MIN, INT_MAX}) {
        for (size_t which = 0; which < 10; ++which) {
            // Source x and y, destination x and y; then the sizes of the rectangle, the destination and the source.
            std::array a{0, 0, 0, 0, 8, 8, 8, 8, 8, 8};
            // INT_MAX is tried for positions only. As a crop size it is valid and gets clipped,
            // and as a picture size it would claim more pixels than the buffers hold, so sizes get
            // 0 instead.
            a[which] = which >= 4 && bad == INT_MAX ? 0 : bad;
            gRotateRGB16(in, out, a[8], a[9], a[0], a[1], a[4], a[5], a[2], a[3], a[6], a[7], 1);
            // The frame brings its own source size, so spoiling the last two entries would leave a
            // valid call that draws.
            if (which < 8)
                gYUV420toRGB16Rotate(&frame, out, a[6], a[7], a[2], a[3], a[0], a[1], a[4], a[5], 2);
            // The scaler takes no destination position, so with those two entries spoiled it would
            // rightly write pixels.
            if (which != 2 && which != 3)
                gScaleRGB565CroppedFrame(in, out, a[8], a[9], a[6], a[7], a[0], a[1], a[4], a[5]);
        }
        gScaleCroppedFrame(&frame, &blank, bad, 0, 8, 8);
    }
    gScaleCroppedFrame(&frame, &blank, 0, 0, 0, 8);
    gScaleCroppedFrame(&grey, &blank, 0, 0, 8, 8);
    gScaleFrame(nullptr, &blank);
    EXPECT_THAT(pixels, Each(kUntouched));
    EXPECT_THAT(std::vector(blank.y, blank.y + blank.size), Each(0));

    gScaleFrame(&grey, &blank); // this one does without a chroma plane
    // The first pixel has no fraction either way, so all 64 parts of the weight fall on the source
    // pixel and the values match exactly.
    EXPECT_EQ(blank.y[0], frame.y[0]);
    EXPECT_THAT(std::vector(blank.v, blank.y + blank.size), Each(0));
}

TEST_F(Frames, AreExportedByNameFromTheSharedLibrary)
{
    // The library is looked for beside the running program, whatever the working directory is.
    const auto file = std::filesystem::read_symlink("/proc/self/exe").replace_filename("liblumetta-frames.so");
    const std::unique_ptr<void, int (*)(void*)> library(dlopen(file.c_str(), RTLD_NOW), dlclose);
    ASSERT_TRUE(library) << dlerror();
    // dlsym looks for the exact symbol, so a function exported under a mangled C++ name would not
    // be found.
    for (const char* name : {"gYUV420toRGB16Rotate", "gScaleFrame", "gScaleCroppedFrame", "gScaleRGB565CroppedFrame",
                             "gMirrorImageRGB565", "gRotateRGB16"})
        EXPECT_TRUE(dlsym(library.get(), name)) << name;
}

} // namespace
