// Loading a folder, against a bare listing of it, what the size of a folder does to the container's operations, and
// what a folder whose files come and go does to its memory.
#include "bench/Ratio.h"
#include "media/library/MediaContainer.h"
#include "platform/Text.h"
#include "platform/windows/MessageQueue.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Heap.h"

#include <QApplication>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct Device : DeviceTest {
    void TestBody() override {}
};

std::u16string FolderOfSize(int count)
{
    return Format(u"\\%d", count);
}

// As from a camera that takes a few pictures in the same second.
void Fill(const Device& device, int count)
{
    for (int number = 0; number < count; ++number) {
        const std::u16string path = Format(u"%s\\IMG_%06d.jpg", FolderOfSize(count), number);
        device.Write(path, "");
        device.SetModified(path, 1'700'000'000 + number / 3);
    }
}

CMediaContainer& Load(int count)
{
    CMediaContainer& media = *CMediaContainer::getInstance();
    media.ScanFolder(FolderOfSize(count));
    media.ApplyFilter();
    media.SortMedia();
    return media;
}

void List(benchmark::State& state, const std::filesystem::path& folder)
{
    for (auto _ : state) {
        DIR* const listing = opendir(folder.c_str());
        struct stat status {};
        while (const dirent* entry = readdir(listing))
            fstatat(dirfd(listing), entry->d_name, &status, 0);
        closedir(listing);
    }
}

// Each load also frees the one before.
void Scan(benchmark::State& state, int count)
{
    Load(count);
    for (auto _ : state)
        Load(count);
}

void Jump(benchmark::State& state, int count)
{
    CMediaContainer& media = Load(count);
    for (auto _ : state) {
        media.MoveFirst();
        media.MoveCurrent(count / 2);
        benchmark::DoNotOptimize(media.GetIndexOf(media.GetItemAt(count / 3)));
    }
}

// Every second item, from the front, as deleting marked files does. Were it quadratic, ten times the files would take
// a hundred times as long.
void Remove(benchmark::State& state, int count)
{
    for (auto _ : state) {
        state.PauseTiming();
        CMediaContainer& media = Load(count);
        state.ResumeTiming();
        for (auto position = media.Begin(); position != media.End();)
            position = std::next(media.DeleteMedia((*position)->GetFileName()).next);
    }
}

// A camera folder that another program fills and empties: its files leave and come back, one after another. Once each
// has done so, the folder has all the memory that it needs, and from then on it takes no more.
void ComeAndGo(benchmark::State& state, int count)
{
    constexpr int kChanges = 100'000;
    CMediaContainer& media = Load(count);
    std::vector<std::u16string> names;
    for (const CMediaItem* item : media.Items())
        names.push_back(item->GetFileName());
    const auto change = [&](int times) {
        for (int time = 0; time < times; ++time) {
            const std::u16string& name = names[time % count];
            media.DeleteMedia(name);
            media.AddMedia(name);
        }
    };

    change(count);
    const std::size_t start = HeapInUse();
    for (auto _ : state)
        change(kChanges);
    const std::size_t end = HeapInUse();
    state.counters["start bytes"] = static_cast<double>(start);
    state.counters["grown bytes"] = static_cast<double>(end) - static_cast<double>(start);
    if (media.Items().size() != count)
        state.SkipWithError("files were lost");
    else if (end > start)
        state.SkipWithError(
            ("the memory grew from " + std::to_string(start) + " to " + std::to_string(end) + " bytes").c_str());
}

// A repetition takes about as long for the small folder as one scan of the large one, or the best of them would more
// easily fall into a quiet moment of the machine.
constexpr double kScanSeconds = 0.25;
constexpr double kOperationSeconds = 0.02;

template <typename Argument>
void Register(const std::string& name, void (*run)(benchmark::State&, Argument), std::decay_t<Argument> argument,
              double seconds)
{
    benchmark::RegisterBenchmark(name.c_str(), run, argument)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(seconds)
        ->Repetitions(9);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    platform::AttachUiThread(); // the only thread, on which the device is set up
    const Device device;
    constexpr int kCameraFolder = 1'000;
    Fill(device, kCameraFolder);
    benchmark::RegisterBenchmark("come and go", ComeAndGo, kCameraFolder)->Unit(benchmark::kMillisecond)->Iterations(1);
    for (const int count : {10'000, 100'000}) {
        Fill(device, count);
        const std::string size = std::to_string(count);
        Register("list " + size, List, device.HostPath(FolderOfSize(count)), kScanSeconds);
        Register("scan " + size, Scan, count, kScanSeconds);
        Register("jump " + size, Jump, count, kOperationSeconds);
        Register("remove " + size, Remove, count, kOperationSeconds);
    }
    return RunAndPrintRatios(argc, argv,
                             {{"scan 10000", "list 10000", 3},
                              {"scan 100000", "scan 10000", 13},
                              {"list 100000", "list 10000", 13}, // the host's own share of that
                              {"jump 100000", "jump 10000", 1.5},
                              {"remove 100000", "remove 10000", 50}});
}
