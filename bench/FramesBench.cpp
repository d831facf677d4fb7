// The YUV conversion at 640 x 480, with both formulas and in every rotation, against libyuv's upright one.
#include "bench/Ratio.h"
#include "media/frames/FrameBuffer.h"

#include <libyuv/convert_argb.h>

#include <random>

namespace {

// Times the conversion of one frame of random bytes to 16-bit pixels, first by libyuv as the
// baseline and then by gYUV420toRGB16Rotate for each pair of formula and rotation. Every such pair
// also gets a limit relative to the baseline, which is checked once all have run.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

template <typename Convert>
void Add(const std::string& name, Convert convert)
{
    benchmark::RegisterBenchmark(name.c_str(), [convert](benchmark::State& state) {
        OwnedFrame frame;
        AllocFrameBuffer(frame, kWidth, kHeight, FRAME_FORMAT_YUV420);
        std::generate_n(frame.y, frame.size, std::minstd_rand());
        // The spare pixel lets the dithered case start at pixels + 1 and still fit.
        std::vector<uint16_t> pixels(kWidth * kHeight + 1);
        for (auto _ : state) {
            convert(frame, pixels.data());
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    Add("libyuv", [](const YUVFrame& frame, uint16_t* pixels) {
        libyuv::J420ToRGB565(frame.y, kWidth, frame.u, kWidth / 2, frame.v, kWidth / 2,
                             reinterpret_cast<uint8_t*>(pixels), kWidth * sizeof *pixels, kWidth, kHeight);
    });

    std::vector<Ratio> ratios;
    for (const bool fast : {true, false}) {
        for (int rotation = FRAME_ROTATE_0; rotation <= FRAME_ROTATE_270; ++rotation) {
            const std::string name = (fast ? "fast " : "dithered ") + std::to_string(90 * rotation);
            // A destination that is not aligned gets the dithered formula.
            Add(name, [=](const YUVFrame& frame, uint16_t* pixels) {
                // A quarter turn swaps the sides: at 90 degrees the destination is 480 wide and
                // 640 high.
                const bool sideways = rotation % 2 != 0;
                gYUV420toRGB16Rotate(&frame, fast ? pixels : pixels + 1, sideways ? kHeight : kWidth,
                                     sideways ? kWidth : kHeight, 0, 0, 0, 0, kWidth, kHeight, rotation);
            });
            // Only the fast upright conversion has to keep up with libyuv; the others may take
            // three times as long.
            ratios.push_back({name, "libyuv", fast && rotation == FRAME_ROTATE_0 ? 1.0 : 3.0});
        }
    }
    return RunAndPrintRatios(argc, argv, ratios);
}
