// What the size of registry.ini does to a start of the gallery, to the registry's part of a start (its reading, its
// flag raised and lowered, values looked up) and to a change of one value as the gallery makes it: at the furnished
// file, with 20,000 and 100,000 lines of the user's own, and with a line of 1 MB. Each start is a process of its own,
// and the peak memory of the gallery's largest is measured too.
#include "bench/Ratio.h"
#include "platform/Registry.h"
#include "platform/files/Mounts.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kManyLines = 20'000;
constexpr int kMostLines = 100'000;
constexpr qsizetype kLongLine = 1 << 20;
constexpr long kMostPeakMebibytes = 80;
constexpr const char* kReadOption = "--read";
// What the gallery's trace says once it has carried out its first request, its window long shown.
constexpr std::string_view kStarted = "Initailize() : done";

constexpr std::u16string_view kCamera = u"Software\\Halvorn\\Camera";
constexpr std::u16string_view kPelorin = u"Software\\Halvorn\\Pelorin";

// The furnished file with values of the user's own added to its first section.
QByteArray WithValues(const QByteArray& furnished, int count)
{
    QByteArray values;
    for (int number = 0; number < count; ++number)
        values += "Software\\Other\\Key" + QByteArray::number(number) + "=dword:" + QByteArray::number(number) + '\n';
    QByteArray text = furnished;
    return text.insert(text.indexOf('\n') + 1, values);
}

QByteArray WithLongLine(const QByteArray& furnished)
{
    return furnished + "Software\\Other\\Long=" + QByteArray(kLongLine, 'x') + '\n';
}

// What a start does to the registry.
int Read(const char* device)
{
    if (!platform::MountDevice(device))
        return EXIT_FAILURE;
    const bool isDone = RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 1) &&
                        RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber") == 1U &&
                        RegistryGetString(HKEY_LOCAL_MACHINE, u"Software\\Lumetta\\Commands", u"Open") &&
                        RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0);
    return isDone ? EXIT_SUCCESS : EXIT_FAILURE;
}

struct Device {
    QTemporaryDir folder;
    QString file;
};

Device MakeDevice(const QByteArray& text)
{
    Device device;
    const std::string path = device.folder.path().toStdString();
    device.file = QString::fromStdString(path + "/Windows/registry.ini");
    QFile file(device.file);
    if (!platform::MountDevice(path) || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        device.file.clear();
    return device;
}

// The registry's part in a new process, from this program's own file.
void ReadInProcess(benchmark::State& state, const QByteArray& text)
{
    const Device device = MakeDevice(text);
    const std::string folder = device.folder.path().toStdString();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            execl("/proc/self/exe", "bench-registry", kReadOption, folder.c_str(), nullptr);
            std::_Exit(EXIT_FAILURE);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != EXIT_SUCCESS)
            state.SkipWithError("the start failed");
    }
}

// The gallery itself, on a screen of no display, until it has browsed the camera's folder; then it is ended. Every
// start after the first finds the start's flag in the file, as a user's do. Gives the peak memory of the last, in KiB.
void StartGallery(benchmark::State& state, const QByteArray& text, long* peak)
{
    const Device device = MakeDevice(text);
    const std::string folder = device.folder.path().toStdString();
    const std::string runtime = "XDG_RUNTIME_DIR=" + folder;
    for (auto _ : state) {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            dup2(ends[1], STDERR_FILENO);
            const char* environment[] = {"QT_QPA_PLATFORM=offscreen", runtime.c_str(), "LANG=C.UTF-8", nullptr};
            execle(LUMETTA_PROGRAM, "lumetta", "--trace", "--device", folder.c_str(), nullptr, environment);
            std::_Exit(EXIT_FAILURE);
        }
        close(ends[1]);
        std::string said;
        std::array<char, 4096> part{};
        for (ssize_t count = 0;
             said.find(kStarted) == std::string::npos && (count = read(ends[0], part.data(), part.size())) > 0;)
            said.append(part.data(), count);
        kill(child, SIGKILL);
        close(ends[0]);
        rusage usage{};
        if (child < 0 || wait4(child, nullptr, 0, &usage) != child || said.find(kStarted) == std::string::npos)
            state.SkipWithError("the gallery did not start");
        if (peak)
            *peak = usage.ru_maxrss;
    }
}

// Each change gives the value a number that it has never had, so that every one is written.
void Change(benchmark::State& state, const QByteArray& text)
{
    const Device device = MakeDevice(text);
    DWORD number = 2; // the furnished file gives the value 1
    for (auto _ : state) {
        if (!RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", number++))
            state.SkipWithError("the value was not changed");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == kReadOption)
        return Read(argv[2]);

    QByteArray furnished;
    {
        const QTemporaryDir folder;
        QFile file(folder.path() + "/Windows/registry.ini");
        if (!platform::MountDevice(folder.path().toStdString()) || !file.open(QIODevice::ReadOnly))
            return EXIT_FAILURE;
        furnished = file.readAll();
    }
    const std::pair<std::string, QByteArray> files[] = {
        {"furnished", furnished},
        {"20000 lines", WithValues(furnished, kManyLines)},
        {"100000 lines", WithValues(furnished, kMostLines)},
        {"a line of 1 MB", WithLongLine(furnished)},
    };
    long peak = -1;
    for (const auto& [name, text] : files) {
        benchmark::RegisterBenchmark(("start " + name).c_str(), StartGallery, text,
                                     name == files[2].first ? &peak : nullptr)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("read " + name).c_str(), ReadInProcess, text)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("change " + name).c_str(), Change, text)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    }
    // A start with 100,000 more lines takes at most three times as long; the registry's part of it, and a change, with
    // five times the lines at most about five times as much, and with a line of 1 MB no more than with lines of the
    // same size.
    const std::vector<Ratio> ratios = {
        {"start 100000 lines", "start furnished", 3},     {"start a line of 1 MB", "start furnished", 2},
        {"read 100000 lines", "read 20000 lines", 6},     {"read a line of 1 MB", "read 20000 lines", 2},
        {"change 100000 lines", "change 20000 lines", 6}, {"change a line of 1 MB", "change 20000 lines", 2},
    };
    const int status = RunAndPrintRatios(argc, argv, ratios);
    const long mebibytes = peak / 1024;
    std::printf("peak memory of a start with 100000 lines: %ld MiB (at most %ld)\n", mebibytes, kMostPeakMebibytes);
    return peak < 0 || mebibytes > kMostPeakMebibytes ? EXIT_FAILURE : status;
}
