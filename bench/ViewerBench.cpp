// What a frame of the viewer costs at 480 x 800, for pictures of 1 and of 12 megapixels.
#include "bench/Ratio.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

#include <QApplication>

#include <chrono>

namespace {

// Opens a folder of two pictures in the viewer, leaves the pen down in the middle of a gesture,
// and times forced repaints while the pen swings between two points. Phone brings the viewer into
// that state, and Frames then has SecondsOfFrame run on the UI thread through OnUi. For each
// gesture and format, the large picture may take at most 1.5 times as long as the small one.
constexpr SIZE kScreen{480, 800};
constexpr SIZE kSmall{1152, 864};
constexpr SIZE kLarge{4000, 3000};
constexpr int kFrames = 500;

// The pen goes down at `from`, makes its way to `to`, and then swings by `swing` from frame to frame.
struct Gesture {
    std::string name;
    // When set, a double tap at `from` comes before the drag.
    bool zoomedIn;
    POINT from;
    POINT to;
    POINT swing;
};

// In the swipe, for example, the pen goes from x = 400 to 200, and the frames then alternate
// between 220 and 200.
const std::array<Gesture, 3> kGestures{{
    {"swipe", false, {400, 400}, {200, 400}, {20, 0}},
    {"zoom", false, {460, 700}, {460, 600}, {0, 20}},
    {"pan", true, {200, 400}, {200, 450}, {20, 20}},
}};

struct Format {
    std::string name;
    std::u16string extension;
    std::string (*encode)(const QImage&);
};

std::string TurnedJpegFile(const QImage& picture)
{
    // EXIF orientation 6 asks for a quarter turn clockwise on display, so this format adds turning
    // to the decoding.
    JpegExtras exif;
    exif.orientation = 6;
    return JpegFile(picture, exif);
}

const std::array<Format, 3> kFormats{{
    {"jpeg", u".jpg", [](const QImage& picture) { return JpegFile(picture); }},
    {"turned jpeg", u".jpg", TurnedJpegFile},
    {"png", u".png", PngFile},
}};

class Phone : public GalleryTest {
public:
    // The files have to exist before the folder is browsed, and the screen is set before the
    // viewer opens. The pen is not lifted at the end, so the timed moves continue the same
    // gesture.
    Phone(const Format& format, SIZE size, const Gesture& gesture)
    {
        const std::string file = format.encode(QuadrantPicture(size));
        Write(u"\\P\\a" + format.extension, file);
        // Gives the swipe a neighbouring picture to move to.
        Write(u"\\P\\b" + format.extension, file);
        UseScreen(kScreen, 192);
        Browse(u"\\P");
        Press(VK_RETURN);
        if (gesture.zoomedIn)
            DoubleTap(gesture.from);
        PenDown(gesture.from);
        PenMove({(gesture.from.x + gesture.to.x) / 2, (gesture.from.y + gesture.to.y) / 2});
        PenMove(gesture.to);
        // Leaves time for work set off by the opening and the gesture to finish before the first
        // timed frame.
        Wait(500);
    }

    // Empty, as Phone is constructed directly for its setup and not run as a test.
    void TestBody() override {}
};

double SecondsOfFrame(POINT pen)
{
    const auto start = std::chrono::steady_clock::now();
    HWND viewer = GetForegroundWindow();
    SendMessage(viewer, WM_MOUSEMOVE, 0, MAKELONG(pen.x, pen.y));
    // Invalidating the whole window makes a paint due even if the move changed nothing, and
    // UpdateWindow carries it out before returning, so its cost falls within the measured time.
    InvalidateRect(viewer, nullptr, false);
    UpdateWindow(viewer);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The frames all do the same work, so the fastest is the one that other load disturbed least.
void Frames(benchmark::State& state, const Format& format, SIZE size, const Gesture& gesture)
{
    const Phone phone(format, size, gesture);
    const POINT swung{gesture.to.x + gesture.swing.x, gesture.to.y + gesture.swing.y};
    for (auto _ : state) {
        std::array<double, kFrames> seconds{};
        for (int frame = 0; frame < kFrames; ++frame)
            seconds[frame] = OnUi([&] { return SecondsOfFrame(frame % 2 ? gesture.to : swung); });
        state.SetIterationTime(std::ranges::min(seconds));
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Ratio> ratios;
    for (const Format& format : kFormats) {
        for (const Gesture& gesture : kGestures) {
            const std::string name = gesture.name + " " + format.name;
            for (const auto& [label, size] : {std::pair{" 1 MP", kSmall}, {" 12 MP", kLarge}}) {
                benchmark::RegisterBenchmark((name + label).c_str(), Frames, format, size, gesture)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
            ratios.push_back({name + " 12 MP", name + " 1 MP", 1.5});
        }
    }

    // Has to be set before the QApplication is constructed, which picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return ServeTests([&] { return RunAndPrintRatios(argc, argv, ratios); });
}
