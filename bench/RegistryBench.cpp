// What the size of registry.ini does to a start, which reads it, raises and lowers its flag and looks its values up,
// and to a change of one value as the gallery makes it: at the furnished file, with 20,000 and 100,000 lines of the
// user's own, and with a line of 1 MB. Each start is a process of its own, as the gallery's are, and the peak memory of
// the largest is measured too.
#include "bench/Ratio.h"
#include "platform/Registry.h"
#include "platform/files/Mounts.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kManyLines = 20'000;
constexpr int kMostLines = 100'000;
constexpr qsizetype kLongLine = 1 << 20;
constexpr long kMostPeakMebibytes = 80;
constexpr const char* kStartOption = "--start";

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

// What a start does to the registry before its window shows.
int Start(const char* device)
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

// Each start in a new process, from the program's own file; gives the peak memory of the last, in KiB.
void StartInProcess(benchmark::State& state, const QByteArray& text, long* peak)
{
    const Device device = MakeDevice(text);
    const std::string folder = device.folder.path().toStdString();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            execl("/proc/self/exe", "bench-registry", kStartOption, folder.c_str(), nullptr);
            std::_Exit(EXIT_FAILURE);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != EXIT_SUCCESS)
            state.SkipWithError("the start failed");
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
    if (argc == 3 && std::string_view(argv[1]) == kStartOption)
        return Start(argv[2]);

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
        benchmark::RegisterBenchmark(("start " + name).c_str(), StartInProcess, text,
                                     name == files[2].first ? &peak : nullptr)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("change " + name).c_str(), Change, text)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    }
    // A start with five times the lines costs at most about five times as much, and a line of 1 MB no more than the
    // lines of the same size.
    const std::vector<Ratio> ratios = {
        {"start 100000 lines", "start furnished", 3},       {"start 100000 lines", "start 20000 lines", 6},
        {"change 100000 lines", "change 20000 lines", 6},   {"start a line of 1 MB", "start 20000 lines", 2},
        {"change a line of 1 MB", "change 20000 lines", 2},
    };
    const int status = RunAndPrintRatios(argc, argv, ratios);
    const long mebibytes = peak / 1024;
    std::printf("peak memory of a start with 100000 lines: %ld MiB (at most %ld)\n", mebibytes, kMostPeakMebibytes);
    return peak < 0 || mebibytes > kMostPeakMebibytes ? EXIT_FAILURE : status;
}
