// Copying a large file, against cp followed by sync of the copy.
#include "bench/Ratio.h"
#include "platform/FileOperation.h"
#include "platform/files/Mounts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Writes one file of random bytes to a temporary folder mounted as the device, then times two ways
// of copying it to the same target path. The program fails when a copy fails or when the second
// way takes more than 1.2 times as long as the first.
constexpr int kMegabytes = 256;
constexpr int kRepetitions = 5;

void WriteLargeFile(const fs::path& path)
{
    std::string megabyte(1 << 20, '\0');
    // Repeated 256 times, this block makes a file of 268,435,456 bytes.
    std::ranges::generate(megabyte, std::minstd_rand());
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < kMegabytes; ++i)
        file << megabyte;
}

template <typename Copy>
void Add(const char* name, const fs::path& target, Copy copy)
{
    const auto run = [=](benchmark::State& state) {
        for (auto _ : state) {
            if (!copy())
                state.SkipWithError("the copy failed");
        }
        // Outside the timed loop, so that deleting costs nothing and the next repetition creates
        // the file anew.
        fs::remove(target);
    };
    benchmark::RegisterBenchmark(name, run)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir folder;
    if (!folder.isValid() || !platform::MountDevice(folder.path().toStdString()))
        return EXIT_FAILURE;
    const fs::path source = platform::DeviceFolder() / "source.mp4";
    const fs::path target = platform::DeviceFolder() / "target.mp4";
    WriteLargeFile(source);
    // Flushes the source first, so that its pending writes do not slow the first timed copy.
    QProcess::execute("sync", {source.c_str()});

    Add("cp and sync", target, [&] {
        return QProcess::execute("cp", {source.c_str(), target.c_str()}) == 0 &&
               QProcess::execute("sync", {target.c_str()}) == 0;
    });
    Add("copy", target, [] {
        return SHFileOperationW({.wFunc = FO_COPY, .pFrom = u"\\source.mp4", .pTo = u"\\target.mp4"}) == ERROR_SUCCESS;
    });
    return RunAndPrintRatios(argc, argv, {{"copy", "cp and sync", 1.2}});
}
