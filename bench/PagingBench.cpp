// Paging through a folder of 100,000 files against one of 100, in the real browser.
#include "bench/Ratio.h"
#include "platform/Text.h"
#include "shell/MainWnd.h"
#include "shell/browser/Browser.h"
#include "tests/support/GalleryTest.h"

#include <QApplication>

#include <chrono>

namespace {

// The files are documents, so that no decoding hides the cost of finding the page.
class OpenFolder : GalleryTest {
public:
    explicit OpenFolder(int files)
    {
        for (int i = 0; i < files; ++i)
            Write(Format(u"\\Files\\%06d.txt", i), "");
        Browse(u"\\Files", u"DOCUMENT");
    }

private:
    void TestBody() override {}
};

// Down and up again, in the middle of the list.
void TurnPages(CBrowser& browser, int)
{
    for (const WORD code : {SB_PAGEDOWN, SB_PAGEUP})
        SendMessage(browser.GetHwnd(), WM_VSCROLL, code);
}

// As a drag of the thumb does, across half of the list.
void Jump(CBrowser& browser, int files)
{
    for (const int first : {files / 4, files * 3 / 4})
        browser.SetPage(first);
}

// Filling the large folder takes too long to repeat, so the best of many moves is taken in one run.
void Measure(benchmark::State& state, void (*move)(CBrowser&, int), int files)
{
    constexpr int kMoves = 300;
    const OpenFolder folder(files);
    const double seconds = OnUi([&] {
        CBrowser& browser = *CMainWnd::getInstance()->GetActiveBrowser();
        browser.SetPage(files / 2);
        auto best = std::chrono::duration<double>::max();
        for (int i = 0; i < kMoves; ++i) {
            const auto start = std::chrono::steady_clock::now();
            move(browser, files);
            best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
        }
        return best.count();
    });
    for ([[maybe_unused]] auto each : state)
        state.SetIterationTime(seconds);
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int kFew = 100;
    constexpr int kMany = 100'000;
    constexpr double kSameCost = 1.2;

    std::vector<Ratio> ratios;
    for (const auto& [name, move] : {std::pair("turn pages", &TurnPages), std::pair("jump", &Jump)}) {
        const auto title = [&name = name](int files) { return name + (" " + std::to_string(files)); };
        for (const int files : {kFew, kMany})
            benchmark::RegisterBenchmark(title(files).c_str(), Measure, move, files)->UseManualTime()->Iterations(1);
        ratios.push_back({title(kMany), title(kFew), kSameCost});
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return ServeTests([&] { return RunAndPrintRatios(argc, argv, ratios); });
}
