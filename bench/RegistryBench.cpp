// Reading registry.ini line by line as a start does, changing one value in it again and again as the gallery does,
// looking values up as the gallery does all the time, what the size of the file does to each, and what a line of 1 MB
// takes at the peak.
#include "bench/Ratio.h"
#include "platform/Registry.h"
#include "platform/files/Mounts.h"
#include "platform/registry/IniText.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::IniText;

constexpr int kFewLines = 2'000;
constexpr int kManyLines = 20'000;
constexpr int kLinesInAQuote = 10'000;
constexpr qsizetype kLongLine = 1 << 20;
constexpr long kMostPeakMebibytes = 64;

const QString kChanged = "HKEY_CURRENT_USER/Software/Halvorn/Camera/DCFNumber";
const platform::IniChange kChange{kChanged, "dword:2"};

// The furnished file with values of the user's own added to its first section.
QByteArray WithValues(const QByteArray& furnished, int count)
{
    QByteArray values;
    for (int number = 0; number < count; ++number)
        values += "Software\\Other\\Key" + QByteArray::number(number) + "=dword:" + QByteArray::number(number) + '\n';
    QByteArray text = furnished;
    return text.insert(text.indexOf('\n') + 1, values);
}

// The furnished file with a note of the user's at its end whose quotation mark takes in the lines below it.
QByteArray WithOpenQuote(const QByteArray& furnished, int count)
{
    QByteArray text = furnished + "Software\\Other\\Note=\"x\n";
    for (int number = 0; number < count; ++number)
        text += "a line of the note " + QByteArray::number(number) + '\n';
    return text;
}

// The furnished file with the values of the user's own below a value that leaves a quotation mark open, which takes
// them all in: the file is damaged, and set aside.
QByteArray WithValuesInAQuote(const QByteArray& furnished, int count)
{
    QByteArray text = WithValues(furnished, count);
    return text.insert(text.indexOf('\n') + 1, "Software\\Other\\Note=\"x\n");
}

// A text that this process has not read yet, as at a start: a remark of its own after each line.
QByteArray Unread(const QByteArray& text)
{
    static int count = 0;
    const QByteArray remark = " ;" + QByteArray::number(count++);
    QByteArray unread = text;
    return unread.replace('\n', remark + '\n');
}

// As hostile as a file gets: every line that gives a value opens a quotation mark, and the next one closes it.
QByteArray WithQuotes(const QByteArray& furnished, int count)
{
    QByteArray values;
    for (int number = 0; number < count; number += 2)
        values += "Software\\Other\\Key" + QByteArray::number(number) + "=\"x\n\"\n";
    QByteArray text = furnished;
    return text.insert(text.indexOf('\n') + 1, values);
}

// Read whole, or found damaged where it is.
void Read(benchmark::State& state, const QByteArray& text, bool isDamaged)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray unread = Unread(text);
        state.ResumeTiming();
        const auto read = IniText::Read(unread);
        if (!read || read->FirstUnreadableLine().has_value() != isDamaged)
            state.SkipWithError(isDamaged ? "the damage was not found" : "the file was not read whole");
    }
}

// Each change reads the file as the one before left it, and makes it anew. Each gives the value a number that it has
// never had, so that no change makes a text that the reader has judged before.
void Change(benchmark::State& state, const QByteArray& text)
{
    static int number = 2; // the furnished file gives the value 1
    QByteArray current = text;
    IniText::Read(current);
    for (auto _ : state) {
        const auto read = IniText::Read(current);
        auto changed = read ? read->Changed({{kChanged, "dword:" + QString::number(number++)}}) : std::nullopt;
        if (!changed)
            state.SkipWithError("the value was not changed");
        else
            current = std::move(*changed);
    }
}

// A value that the file has, and one that it lacks, in the device's own file, which is left as it is.
void LookUp(benchmark::State& state, const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        state.SkipWithError("the file was not written");
    file.close();
    for (auto _ : state) {
        if (RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Halvorn\\Camera", u"DCFNumber") != 1U ||
            RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Halvorn\\Camera", u"Lacking"))
            state.SkipWithError("the values were not read");
    }
}

// Beyond what the process had before, in a process of its own so that nothing else adds to the peak.
long PeakMebibytesOfALongLine(const QByteArray& furnished)
{
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto read = IniText::Read(furnished + "Software\\Other\\Long=" + QByteArray(kLongLine, 'x') + '\n');
        const bool isChanged = read && read->Changed({kChange});
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long peak = isChanged ? (after.ru_maxrss - before.ru_maxrss) / 1024 : -1;
        std::_Exit(write(ends[1], &peak, sizeof peak) == sizeof peak ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(ends[1]);
    long peak = -1;
    if (child < 0 || read(ends[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir folder;
    if (!folder.isValid() || !platform::MountDevice(folder.path().toStdString()))
        return EXIT_FAILURE;
    const QString fileName = QString::fromStdString((platform::DeviceFolder() / "Windows" / "registry.ini").string());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return EXIT_FAILURE;
    const QByteArray furnished = file.readAll();

    const long peak = PeakMebibytesOfALongLine(furnished);
    std::printf("peak memory of a line of 1 MB: %ld MiB (at most %ld)\n\n", peak, kMostPeakMebibytes);

    const std::pair<std::string, QByteArray> files[] = {
        {"furnished", furnished},
        {"2000 lines", WithValues(furnished, kFewLines)},
        {"20000 lines", WithValues(furnished, kManyLines)},
        {"open quote", WithOpenQuote(furnished, kLinesInAQuote)},
        {"2000 quoted", WithQuotes(furnished, kFewLines)},
        {"20000 quoted", WithQuotes(furnished, kManyLines)},
    };
    for (const auto& [name, text] : files) {
        benchmark::RegisterBenchmark(("read " + name).c_str(), Read, text, false)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("change " + name).c_str(), Change, text)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    }
    for (const std::size_t index : {0, 2})
        benchmark::RegisterBenchmark(("look up " + files[index].first).c_str(), LookUp, fileName, files[index].second)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5);
    for (const int count : {kFewLines, kManyLines})
        benchmark::RegisterBenchmark(("read " + std::to_string(count) + " in a quote").c_str(), Read,
                                     WithValuesInAQuote(furnished, count), true)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    // No reading or change costs more than the lines that it reads: against the furnished file by their number, and
    // ten times the lines at most about ten times as much. A hostile line costs more than a furnished one.
    const auto linesOf = [&](std::size_t index) { return static_cast<double>(files[index].second.count('\n')); };
    std::vector<Ratio> ratios;
    for (const std::string kind : {"read ", "change "}) {
        for (std::size_t index = 1; !files[index].first.ends_with("quoted"); ++index)
            ratios.push_back({kind + files[index].first, kind + files[0].first, linesOf(index) / linesOf(0)});
        ratios.push_back({kind + "20000 lines", kind + "2000 lines", 12});
        ratios.push_back({kind + "20000 quoted", kind + "2000 quoted", 12});
    }
    ratios.push_back({"read 20000 in a quote", "read 2000 in a quote", 12});
    // A look-up costs what its names do, whatever the file's size.
    ratios.push_back({"look up 20000 lines", "look up furnished", 3});
    const int status = RunAndPrintRatios(argc, argv, ratios);
    return peak < 0 || peak > kMostPeakMebibytes ? EXIT_FAILURE : status;
}
