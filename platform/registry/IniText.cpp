#include "platform/registry/IniText.h"

#include "platform/base/HostThreads.h"
#include "platform/files/Aside.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <numeric>
#include <ranges>
#include <sys/stat.h>
#include <thread>

namespace platform {

namespace {

// As some editors begin a file of UTF-8. The reader passes over it.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// What the reader takes to end every section, so that what follows is in none.
constexpr QByteArrayView kNoSectionHeader("[General]");

// Lines are read together in runs of at most this much text, or one line where it is longer, so that no reading grows
// with the file.
constexpr qsizetype kMostJointText = 1 << 20;

// Where the lines to read are many, they are read on threads of their own, each given at least this much text.
constexpr qsizetype kLeastThreadShare = 64 << 10;
constexpr unsigned kMostThreads = 8;

// A text of at least this much is read on threads of its own: its lines beside the reading of the whole, and a long
// group that a quotation mark takes in all its ways at once.
constexpr qsizetype kLeastTextForThreads = 2 * kLeastThreadShare;

// The names that tell the lines of a run apart are longer than its longest line. A run's names take no more than its
// text, and this much besides, so that a long line is read by itself and makes no reading of short ones grow.
constexpr qsizetype kMostNameShare = 1;
constexpr qsizetype kNameRoom = 4096;

using Line = IniText::Line;

// A section for a line read or spelt by itself, where only the line is kept.
constexpr QLatin1StringView kAnySection("s");

struct Reading {
    IniValues values;
    QStringList paths; // as the reader lists them
    bool isWellFormed; // as the reader says of the whole text
};

// One value's section header and line, as the writer of the format spells them.
struct Spelling {
    QByteArray header;
    QByteArray line;
};

} // namespace

// The reader looks a value up by its path with the empty names taken out, so that one stored under such a path, as by
// "a\\b=1", is never read.
bool IsReadable(const QString& path)
{
    return !path.isEmpty() && !path.startsWith(u'/') && !path.endsWith(u'/') && !path.contains(u"//");
}

// Texts handed to the format's reader and writer. Each has a file of its own, as the reader remembers a file by its
// name. Their folder is made at the first use, aside in the temporary folder, so that what an end by a kill leaves of
// it is removed by a later start.
class IniScratch {
public:
    bool IsValid()
    {
        if (!m_folder) {
            static std::once_flag sweep;
            std::call_once(sweep, [&] { SweepAsides(TemporaryFolder()); });
            const std::string& path = m_folder.emplace(TemporaryFolder()).Path();
            m_isMade = mkdir(path.c_str(), S_IRWXU) == 0;
            m_path = QFile::decodeName(path.c_str());
        }
        return m_isMade;
    }

    std::optional<Reading> Read(const QByteArray& text)
    {
        if (!IsValid())
            return std::nullopt;
        const QString name = NextName();
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
            return std::nullopt;
        file.close();
        Reading reading{{}, {}, true};
        {
            // Asked before the first look-up, the reader speaks of the sections' headers alone: afterwards it would
            // call every line ill-formed that it drops, a remark of the user's as much as a value lost.
            auto opening = InTurn();
            const QSettings settings(name, QSettings::IniFormat);
            opening = {};
            reading.isWellFormed = settings.status() == QSettings::NoError;
            reading.paths = settings.allKeys();
            // Only a hint: where the reader lists the paths in order, as it does now, each goes in after the last.
            for (const QString& path : std::as_const(reading.paths)) {
                if (IsReadable(path))
                    reading.values.insert(reading.values.cend(), path, settings.value(path));
            }
        }
        QFile::remove(name);
        return reading;
    }

    std::optional<Spelling> Written(const QString& path, const QVariant& value)
    {
        if (!IsValid())
            return std::nullopt;
        const QString name = NextName();
        {
            const auto opening = InTurn();
            QSettings settings(name, QSettings::IniFormat);
            settings.setValue(path, value);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return std::nullopt;
        }
        QFile file(name);
        QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.remove();
        if (contents.endsWith('\n'))
            contents.chop(1);
        const QList<QByteArray> lines = contents.split('\n');
        if (lines.size() != 2)
            return std::nullopt;
        return Spelling{lines[0], lines[1]};
    }

private:
    static std::string TemporaryFolder() { return QFile::encodeName(QDir::tempPath()).toStdString(); }

    QString NextName() { return m_path + u'/' + QString::number(m_count++) + ".ini"; }

    // As the reader opens a file, and the writer writes one, each takes the local time of the file's change, for which
    // the C library sets the time zone up anew under a lock of its own. The thread checker cannot see that lock, so
    // where it checks, texts read together are opened in turn, and a text is written by one thread at a time. Opening
    // a text that holds many lines takes a while, and elsewhere they are opened side by side, as Qt allows.
    static std::unique_lock<std::mutex> InTurn()
    {
#if defined(__SANITIZE_THREAD__)
        static std::mutex opening;
        return std::unique_lock(opening);
#else
        return {};
#endif
    }

    std::optional<Aside> m_folder;
    QString m_path;
    bool m_isMade = false;
    std::atomic<int> m_count = 0; // as texts are read on several threads at once, once the folder is made
};

namespace {

// Lines by their numbers, in the order in which they are read, and a part of such a list from `begin` up to `end`.
using Order = std::vector<std::size_t>;
struct Span {
    std::size_t begin;
    std::size_t end;
};

std::vector<Line> LinesOf(QByteArrayView contents)
{
    // The line breaks are shared, as most lines end alike.
    static const QByteArray kBreaks[] = {"", "\n", "\r", "\r\n"};
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(contents.count('\n')) + 1);
    for (qsizetype start = 0; start < contents.size();) {
        qsizetype end = start;
        while (end < contents.size() && contents[end] != '\n' && contents[end] != '\r')
            ++end;
        const qsizetype breakSize =
            contents.sliced(end).startsWith("\r\n") ? 2 : std::min<qsizetype>(1, contents.size() - end);
        const QByteArrayView lineBreak = contents.sliced(end, breakSize);
        const auto shared = std::ranges::find(kBreaks, lineBreak);
        lines.push_back({contents.sliced(start, end - start).toByteArray(),
                         shared == std::end(kBreaks) ? lineBreak.toByteArray() : *shared,
                         false,
                         {},
                         {}});
        start = end + breakSize;
    }
    return lines;
}

QByteArray Joined(const std::vector<Line>& lines)
{
    QByteArray contents;
    contents.reserve(std::accumulate(lines.begin(), lines.end(), qsizetype(0), [](qsizetype size, const Line& line) {
        return size + line.text.size() + line.end.size();
    }));
    for (const Line& line : lines) {
        contents += line.text;
        contents += line.end;
    }
    return contents;
}

// The text's own, for the lines that a change adds.
QByteArray LineBreakOf(const std::vector<Line>& lines)
{
    const auto broken = std::ranges::find_if(lines, [](const Line& line) { return !line.end.isEmpty(); });
    return broken == lines.end() ? QByteArray("\n") : broken->end;
}

// What the reader drops without loss: nobody writes a value so.
bool IsBlankOrRemark(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#');
}

// Past the line at `index` and those that it takes in.
std::size_t GroupEnd(const std::vector<Line>& lines, std::size_t index)
{
    do
        ++index;
    while (index < lines.size() && lines[index].isTakenIn);
    return index;
}

// The line that takes in the one at `index`, or that line itself.
std::size_t OpenerOf(const std::vector<Line>& lines, std::size_t index)
{
    while (index > 0 && lines[index].isTakenIn)
        --index;
    return index;
}

Order From(std::size_t first, std::size_t end)
{
    Order order(end - std::min(first, end));
    std::iota(order.begin(), order.end(), first);
    return order;
}

qsizetype LongestIn(const std::vector<Line>& lines, const Order& order, Span run)
{
    qsizetype longest = 0;
    for (std::size_t at = run.begin; at < run.end; ++at)
        longest = std::max(longest, lines[order[at]].text.size());
    return longest;
}

// The lines in runs to be read together, each within the bounds above, and of at most this much text.
std::vector<Span> RunsIn(const std::vector<Line>& lines, const Order& order, qsizetype mostText = kMostJointText)
{
    std::vector<Span> runs;
    qsizetype text = 0;
    qsizetype longest = 0;
    for (std::size_t at = 0; at < order.size(); ++at) {
        const qsizetype size = lines[order[at]].text.size();
        const auto count = runs.empty() ? 0 : static_cast<qsizetype>(at - runs.back().begin) + 1;
        if (count == 0 || text + size > mostText ||
            count * (std::max(longest, size) + 1) > kMostNameShare * (text + size) + kNameRoom) {
            runs.push_back({at, at});
            text = longest = 0;
        }
        runs.back().end = at + 1;
        text += size;
        longest = std::max(longest, size);
    }
    return runs;
}

// Each line is read under a section of its own and followed by a value of its own. No line can name either, as a
// name is never longer than the line that spells it. The names begin with the line's number, so that the reader tells
// them apart at a glance.
struct Probe {
    QString section;
    QString marker;
};

Probe ProbeFor(std::size_t index, qsizetype longestLine)
{
    const QString number = QString::number(index);
    return {number + QString(longestLine + 1, u's'), number + QString(longestLine + 1, u'v')};
}

QByteArray ProbeText(const QByteArray& line, const Probe& probe)
{
    return '[' + probe.section.toLatin1() + "]\n" + line + '\n' + probe.marker.toLatin1() + "=1\n";
}

// What the reader took from one line.
struct LineReading {
    bool isMarkerRead = false;     // the probe's value after it, on its own
    bool runsOn = false;           // into what follows it
    bool leavesOpen = false;       // a quotation mark, which takes in all that follows
    bool isKnown = true;           // whether the line begins a section, or not
    bool isWellFormed = true;      // known only when the line was read by itself
    std::optional<QString> header; // the section that the line begins
    IniValues values;              // by their paths below the line's section
};

// None where a value is found that no probe accounts for, or a probe's value twice.
std::optional<std::vector<LineReading>> ReadingsIn(const Reading& reading, const std::vector<Probe>& probes)
{
    QHash<QString, std::size_t> bySection;
    QHash<QString, std::size_t> byMarker;
    for (std::size_t index = 0; index < probes.size(); ++index) {
        bySection.insert(probes[index].section, index);
        byMarker.insert(probes[index].marker, index);
    }
    std::vector<LineReading> lines(probes.size());
    for (auto value = reading.values.begin(); value != reading.values.end(); ++value) {
        const QString& path = value.key();
        const qsizetype lastSlash = path.lastIndexOf(u'/');
        if (const auto marker = byMarker.constFind(path.sliced(lastSlash + 1)); marker != byMarker.cend()) {
            LineReading& line = lines[*marker];
            if (line.isMarkerRead)
                return std::nullopt;
            line.isMarkerRead = true;
            if (const QString section = path.left(std::max<qsizetype>(lastSlash, 0));
                section != probes[*marker].section)
                line.header = section;
            continue;
        }
        const qsizetype firstSlash = path.indexOf(u'/');
        const auto section = bySection.constFind(path.left(firstSlash));
        if (firstSlash < 0 || section == bySection.cend())
            return std::nullopt;
        lines[*section].values.insert(path.sliced(firstSlash + 1), *value);
    }
    return lines;
}

std::optional<LineReading> ReadProbe(IniScratch& scratch, const QByteArray& text, const Probe& probe)
{
    const auto reading = scratch.Read(text);
    if (!reading)
        return std::nullopt;
    auto lines = ReadingsIn(*reading, {probe});
    if (!lines)
        lines.emplace(1);
    lines->front().isWellFormed = reading->isWellFormed;
    return std::move(lines->front());
}

// A line, or one with the lines that it takes in, by itself. Where it runs on into the value after it, it is read once
// more: a backslash at its end takes in one blank line, and what the line begins is known after that. A quotation mark
// left open takes in all that follows, so the line is then read with nothing after it, for what it says, and with the
// quotation mark closed, for the section that it begins. A long text that is to run on as far as is known, such as one
// that a quotation mark takes in to the end, is read all these ways at once.
std::optional<LineReading> ReadAlone(IniScratch& scratch, const QByteArray& text, const QByteArray& end,
                                     std::size_t index, bool isToRunOn = false)
{
    const Probe probe = ProbeFor(index, text.size());
    const QByteArray section = '[' + probe.section.toLatin1() + "]\n";
    const QByteArray marker = probe.marker.toLatin1() + "=1\n";
    const std::array afters{'\n' + marker, end + "\n\n" + marker, end,
                            (end.isEmpty() ? QByteArray("\n") : end) + "\"\n" + marker};
    std::array<std::optional<LineReading>, afters.size()> readings;
    std::size_t asked = 0; // the ways read so far, in turn from the first
    const auto readWay = [&](std::size_t way) {
        readings[way] = ReadProbe(scratch, section + text + afters[way], probe);
    };
    if (isToRunOn && text.size() >= kLeastTextForThreads) {
        std::vector<std::jthread> others;
        for (std::size_t way = 1; way < afters.size(); ++way)
            others.emplace_back(readWay, way);
        readWay(0);
        asked = afters.size();
    }
    const auto read = [&](std::size_t way) {
        for (; asked <= way; ++asked)
            readWay(asked);
        return readings[way];
    };
    auto reading = read(0);
    if (!reading || reading->isMarkerRead)
        return reading;
    reading = read(1);
    if (reading && !reading->isMarkerRead) {
        reading = read(2);
        const auto closed = read(3);
        if (!reading || !closed)
            return std::nullopt;
        reading->leavesOpen = true;
        reading->isKnown = closed->isMarkerRead;
        reading->header = closed->header;
    }
    if (reading)
        reading->runsOn = true;
    return reading;
}

// A run of lines at once, as they usually read. Where that is not so, its halves are read again, down to the lines
// that the reader reads together with the next, or calls ill-formed, each read by itself.
bool ReadRun(IniScratch& scratch, const std::vector<Line>& lines, const Order& order, Span run,
             std::vector<LineReading>& readings)
{
    if (run.end - run.begin == 1) {
        const std::size_t index = order[run.begin];
        auto reading = ReadAlone(scratch, lines[index].text, lines[index].end, index);
        if (reading)
            readings[index] = std::move(*reading);
        return reading.has_value();
    }
    const qsizetype longest = LongestIn(lines, order, run);
    std::vector<Probe> probes;
    QByteArray joint;
    for (std::size_t at = run.begin; at < run.end; ++at) {
        probes.push_back(ProbeFor(order[at], longest));
        joint += ProbeText(lines[order[at]].text, probes.back());
    }
    const auto reading = scratch.Read(joint);
    if (!reading)
        return false;
    if (auto each = ReadingsIn(*reading, probes);
        each && reading->isWellFormed && std::ranges::all_of(*each, &LineReading::isMarkerRead)) {
        for (std::size_t at = run.begin; at < run.end; ++at)
            readings[order[at]] = std::move((*each)[at - run.begin]);
        return true;
    }
    const std::size_t middle = run.begin + (run.end - run.begin) / 2;
    return ReadRun(scratch, lines, order, {run.begin, middle}, readings) &&
           ReadRun(scratch, lines, order, {middle, run.end}, readings);
}

// What a line says by itself depends on nothing but its text and its line break, so the lines of the text read last
// are not read again: a change is judged at the cost of its own lines and one reading of the whole.
class KnownLines {
public:
    // The lines not known, by their numbers.
    Order Fill(const std::vector<Line>& lines, std::vector<LineReading>& readings) const
    {
        const std::scoped_lock lock(m_mutex);
        Order unknown;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (const auto known = m_readings.constFind(lines[index].text);
                known != m_readings.cend() && known->end == lines[index].end)
                readings[index] = known->reading;
            else
                unknown.push_back(index);
        }
        return unknown;
    }

    // Lines that are no longer in the file go once there are as many of them as there are lines.
    void Keep(const std::vector<Line>& lines, const Order& read, const std::vector<LineReading>& readings)
    {
        const std::scoped_lock lock(m_mutex);
        if (constexpr qsizetype kFewLines = 1000; m_readings.size() > 2 * std::ssize(lines) + kFewLines)
            m_readings.clear();
        for (const std::size_t index : read)
            m_readings.insert(lines[index].text, {lines[index].end, readings[index]});
    }

private:
    struct Known {
        QByteArray end;
        LineReading reading;
    };

    mutable std::mutex m_mutex;
    QHash<QByteArray, Known> m_readings;
};

// Where the lines that no reading before has read are many, they are read on threads of their own.
std::optional<std::vector<LineReading>> ReadEach(IniScratch& scratch, const std::vector<Line>& lines)
{
    static KnownLines known;
    std::vector<LineReading> readings(lines.size());
    // By their length, so that the lines of a run are alike in it.
    Order unknown = known.Fill(lines, readings);
    std::ranges::stable_sort(unknown, {}, [&](std::size_t index) { return lines[index].text.size(); });
    const qsizetype text =
        std::accumulate(unknown.begin(), unknown.end(), qsizetype(0),
                        [&](qsizetype sum, std::size_t index) { return sum + lines[index].text.size(); });
    const qsizetype threads = std::clamp<qsizetype>(text / kLeastThreadShare, 1, ThreadsAtMost(kMostThreads));
    const std::vector<Span> runs = RunsIn(lines, unknown, std::min(kMostJointText, text / threads + 1));
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> isRead = true;
    const auto readRuns = [&] {
        for (std::size_t run = next++; run < runs.size() && isRead; run = next++)
            isRead = isRead && ReadRun(scratch, lines, unknown, runs[run], readings);
    };
    if (threads == 1) {
        readRuns();
    } else {
        std::vector<std::jthread> others;
        for (qsizetype other = 1; other < threads; ++other)
            others.emplace_back(readRuns);
        readRuns();
    }
    if (!isRead)
        return std::nullopt;
    known.Keep(lines, unknown, readings);
    return readings;
}

// Which lines a quotation mark left open above takes in. From the first line that leaves one open, each line is
// followed by a blank line, which ends what a backslash runs on, and by a value of its own, which the reader reads on
// its own only where no quotation mark is open. A run that begins within one opens one of its own first.
std::optional<std::vector<bool>> TakenIn(IniScratch& scratch, QByteArrayView mark, const std::vector<Line>& lines,
                                         const std::vector<LineReading>& readings)
{
    std::vector<bool> takenIn(lines.size(), false);
    const auto first = std::ranges::find_if(readings, &LineReading::leavesOpen) - readings.begin();
    bool isOpen = false;
    const Order order = From(static_cast<std::size_t>(first), lines.size());
    for (const Span run : RunsIn(lines, order)) {
        const qsizetype longest = LongestIn(lines, order, run);
        QByteArray text = order[run.begin] == 0 ? mark.toByteArray() : QByteArray();
        if (isOpen)
            text += "\"\n";
        std::vector<QString> markers;
        for (std::size_t index = order[run.begin]; index < order[run.begin] + run.end - run.begin; ++index) {
            markers.push_back(ProbeFor(index, longest).marker);
            text += lines[index].text + lines[index].end + "\n\n" + markers.back().toLatin1() + "=1\n";
        }
        const auto reading = scratch.Read(text);
        if (!reading)
            return std::nullopt;
        QSet<QString> names;
        for (auto value = reading->values.keyBegin(); value != reading->values.keyEnd(); ++value)
            names.insert(value->sliced(value->lastIndexOf(u'/') + 1));
        for (std::size_t at = run.begin; at < run.end; ++at) {
            takenIn[order[at]] = isOpen;
            isOpen = !names.contains(markers[at - run.begin]);
        }
    }
    return takenIn;
}

// A line that takes in the lines after it is read with them, as the reader reads them. So is the first line with the
// mark before it, unless it begins a section: the reader passes over the mark to find a section's header, but takes it
// for the beginning of a name.
bool ReadGroups(IniScratch& scratch, QByteArrayView mark, const std::vector<Line>& lines,
                const std::vector<bool>& takenIn, std::vector<LineReading>& readings)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const bool isMarked = index == 0 && !mark.isEmpty() && !readings.front().header;
        std::size_t end = index + 1;
        while (end < lines.size() && takenIn[end])
            ++end;
        if (end == index + 1 && !isMarked)
            continue;
        QByteArray text = isMarked ? mark.toByteArray() : QByteArray();
        for (std::size_t line = index; line < end; ++line)
            text += lines[line].text + (line + 1 < end ? lines[line].end : QByteArray());
        auto reading = ReadAlone(scratch, text, lines[end - 1].end, index, end == lines.size() && end > index + 1);
        if (!reading)
            return false;
        reading->leavesOpen = readings[index].leavesOpen;
        readings[index] = std::move(*reading);
        index = end - 1;
    }
    return true;
}

QString PathIn(const QString& section, const QString& name)
{
    return section.isEmpty() ? name : section + u'/' + name;
}

// The section in which the writer puts a new value: that of its first name, unless it has only one.
QString SectionOf(const QString& path)
{
    const qsizetype slash = path.indexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString NameIn(const QString& section, const QString& path)
{
    return section.isEmpty() ? path : path.sliced(section.size() + 1);
}

// A value that more than one line gives as the reader reads it, and those lines.
struct Contest {
    QString path;
    std::vector<std::size_t> lines;
};

struct Judgement {
    std::optional<std::size_t> unreadable; // the first line that the reader takes otherwise than it says
    std::vector<Contest> contests;
};

// Gives each line what the reader takes from it. A value may be given by several lines: the reader's reading of the
// whole tells which it takes, unless they give it alike.
Judgement Judge(std::vector<Line>& lines, const std::vector<LineReading>& readings, const std::vector<bool>& takenIn,
                const Reading& whole)
{
    Judgement judgement;
    const auto blame = [&](std::size_t index) {
        judgement.unreadable = std::min(judgement.unreadable.value_or(index), index);
    };
    // The line that takes in each line, or that line itself.
    std::vector<std::size_t> openers(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index)
        openers[index] = index > 0 && takenIn[index] ? openers[index - 1] : index;
    const auto openerOf = [&](std::size_t index) { return openers[index]; };
    // A line that the one before takes in, or runs on into, is no fault of its own.
    const auto culprit = [&](std::size_t index) {
        index = openerOf(index);
        return index > 0 && lines[openerOf(index - 1)].runsOn ? openerOf(index - 1) : index;
    };
    QString section;
    struct Givers {
        QVarLengthArray<std::size_t, 1> lines;
        bool isInWhole = false; // whether the whole reads the value
    };
    QHash<QString, Givers> givers;
    givers.reserve(std::ssize(lines));
    for (std::size_t index = 0; index < lines.size(); ++index) {
        Line& line = lines[index];
        const LineReading& reading = readings[index];
        line.isTakenIn = takenIn[index];
        line.isHeader = reading.header.has_value() && !line.isTakenIn;
        line.runsOn = reading.runsOn && !line.isTakenIn;
        if (line.isHeader)
            section = *reading.header;
        line.section = section;
        // A line gives one value at the most: any other would be one that the whole reads and no line gives.
        if (!line.isTakenIn && !reading.values.isEmpty()) {
            line.value = IniValue{PathIn(section, reading.values.firstKey()), reading.values.first()};
            givers[line.value->path].lines.push_back(index);
        }
        // One rule for any line that the reader takes nothing from, whatever the line holds, and for one that says a
        // value by itself where the line above takes it in. A line whose section cannot be told is judged as a whole.
        const bool isDropped = reading.isKnown && !line.isTakenIn && !reading.header && reading.values.isEmpty() &&
                               !IsBlankOrRemark(line.text);
        const bool isSwallowed = line.isTakenIn && !reading.values.isEmpty();
        if (!reading.isWellFormed || isDropped || isSwallowed)
            blame(culprit(index));
    }
    // A value that no line gives comes of lines that run on into others.
    const auto runningOn = std::ranges::find_if(lines, &Line::runsOn);
    const auto firstRunningOn = [&] {
        return runningOn == lines.end() ? 0 : static_cast<std::size_t>(runningOn - lines.begin());
    };
    // What the whole reads otherwise than its lines is judged only where no line is at fault by itself.
    const std::optional<std::size_t> first = judgement.unreadable;
    const bool isLineAtFault = first.has_value();
    if (!whole.isWellFormed && !lines.empty())
        blame(firstRunningOn());
    for (auto value = whole.values.begin(); value != whole.values.end(); ++value) {
        const auto giving = givers.find(value.key());
        if (giving == givers.end()) {
            blame(firstRunningOn());
            continue;
        }
        giving->isInWhole = true;
        const auto givesIt = [&](std::size_t index) { return lines[index].value->value == *value; };
        const auto count = std::ranges::count_if(giving->lines, givesIt);
        if (count == 0) {
            blame(culprit(giving->lines.front()));
        } else if (count == 1) {
            lines[*std::ranges::find_if(giving->lines, givesIt)].isRead = true;
        } else {
            Contest contest{value.key(), {}};
            std::ranges::copy_if(giving->lines, std::back_inserter(contest.lines), givesIt);
            judgement.contests.push_back(std::move(contest));
        }
    }
    for (const Givers& giving : std::as_const(givers)) {
        if (!giving.isInWhole)
            blame(culprit(giving.lines.front()));
    }
    if (isLineAtFault)
        judgement.unreadable = first;
    return judgement;
}

// A value that several lines give alike is read from the one whose value the reader reads once each of them has been
// given a value of its own.
bool Settle(IniScratch& scratch, QByteArrayView mark, std::vector<Line>& lines, const std::vector<Contest>& contests)
{
    if (contests.empty())
        return true;
    std::vector<std::optional<QByteArray>> spelt(lines.size());
    for (const Contest& contest : contests) {
        for (std::size_t entrant = 0; entrant < contest.lines.size(); ++entrant) {
            const Line& line = lines[contest.lines[entrant]];
            const auto spelling =
                scratch.Written(PathIn(kAnySection, NameIn(line.section, contest.path)), QString::number(entrant));
            if (!spelling)
                return false;
            spelt[contest.lines[entrant]] = spelling->line;
        }
    }
    QByteArray text = mark.toByteArray();
    for (std::size_t index = 0; index < lines.size();) {
        const std::size_t end = spelt[index] ? GroupEnd(lines, index) : index + 1;
        text += spelt[index].value_or(lines[index].text) + lines[end - 1].end;
        index = end;
    }
    const auto reading = scratch.Read(text);
    if (!reading)
        return false;
    for (const Contest& contest : contests) {
        bool isNumber = false;
        const std::size_t entrant = reading->values.value(contest.path).toString().toULongLong(&isNumber);
        // Were the reader ever to take none of them, the change is judged all the same before it is made.
        lines[isNumber && entrant < contest.lines.size() ? contest.lines[entrant] : contest.lines.back()].isRead = true;
    }
    return true;
}

// What follows the value on a line as a remark, with the blanks before it, as the reader tells it: the value reads the
// same without it, and it reads as nothing by itself. Once the value has ended, what follows changes nothing, so the
// sign that begins the remark is found by halves.
QByteArray RemarkAfter(IniScratch& scratch, const QByteArray& text)
{
    std::vector<qsizetype> signs;
    for (qsizetype at = text.indexOf(';'); at >= 0; at = text.indexOf(';', at + 1))
        signs.push_back(at);
    if (signs.empty())
        return {};
    const auto valuesOf = [&](QByteArrayView part) {
        const auto reading = scratch.Read('[' + QString(kAnySection).toLatin1() + "]\n" + part.toByteArray() + '\n');
        return reading ? std::optional(reading->values) : std::nullopt;
    };
    const auto full = valuesOf(text);
    if (!full || full->isEmpty())
        return {};
    const auto sign =
        std::ranges::partition_point(signs, [&](qsizetype at) { return valuesOf(text.left(at)) != full; });
    if (sign == signs.end() || valuesOf(text.sliced(*sign)) != IniValues())
        return {};
    qsizetype from = *sign;
    while (from > 0 && (text[from - 1] == ' ' || text[from - 1] == '\t'))
        --from;
    return text.sliced(from);
}

// A line's new spelling, the writer's, under any section's header: only the line is kept, with a remark after it. The
// lines that it took in go with the old value.
bool Respell(IniScratch& scratch, std::vector<Line>& lines, std::size_t index, const QString& path,
             const QVariant& value)
{
    Line& line = lines[index];
    const auto spelling = scratch.Written(PathIn(kAnySection, NameIn(line.section, path)), value);
    if (!spelling)
        return false;
    const std::size_t end = GroupEnd(lines, index);
    const QByteArray remark = end == index + 1 ? RemarkAfter(scratch, line.text) : QByteArray();
    line = {
        spelling->line + remark, lines[end - 1].end, false, false, false, line.section, IniValue{path, value}, true};
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index + 1),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

// So that what is added after the line, and the lines that it takes in, is read by itself. A line that runs on is
// given the writer's spelling of what it says, with the remark after it. Should it still run on, the change's judgement
// finds the added line taken in, and the value goes before all else. Where the added lines go.
std::optional<std::size_t> Close(IniScratch& scratch, std::vector<Line>& lines, std::size_t index,
                                 const QByteArray& lineBreak)
{
    if (const std::optional<IniValue> said = lines[index].value;
        lines[index].runsOn && (!said || !Respell(scratch, lines, index, said->path, said->value)))
        return std::nullopt;
    const std::size_t end = GroupEnd(lines, index);
    if (lines[end - 1].end.isEmpty())
        lines[end - 1].end = lineBreak;
    return end;
}

// Where a value that the text does not have yet goes.
enum class Placement {
    InItsSection, // at the end of its section, or of the text
    First,        // in a section of its own before all else, where no line above can take it in
};

// Before all that the text holds, so that what follows is read as it was, in no section until its own header.
void PlaceFirst(std::vector<Line>& lines, const Spelling& spelling, Line added, const QByteArray& lineBreak)
{
    const std::vector<Line> block{
        {spelling.header, lineBreak, true, false, false, added.section, {}, false},
        std::move(added),
        {kNoSectionHeader.toByteArray(), lineBreak, true, false, false, QString(), {}, false}};
    lines.insert(lines.begin(), block.begin(), block.end());
}

bool Apply(IniScratch& scratch, std::vector<Line>& lines, const IniChange& change, const QByteArray& lineBreak,
           Placement placement)
{
    if (!change.text) {
        // Every line that gives the value goes, with the lines that it takes in.
        std::vector<Line> kept;
        for (std::size_t index = 0; index < lines.size();) {
            const std::size_t end = GroupEnd(lines, index);
            if (!lines[index].value || lines[index].value->path != change.path)
                std::move(lines.begin() + static_cast<std::ptrdiff_t>(index),
                          lines.begin() + static_cast<std::ptrdiff_t>(end), std::back_inserter(kept));
            index = end;
        }
        lines = std::move(kept);
        return true;
    }
    if (const auto taken = std::ranges::find_if(
            lines, [&](const Line& line) { return line.isRead && line.value->path == change.path; });
        taken != lines.end())
        return Respell(scratch, lines, static_cast<std::size_t>(taken - lines.begin()), change.path, *change.text);
    const auto spelling = scratch.Written(change.path, *change.text);
    if (!spelling)
        return false;
    const QString section = SectionOf(change.path);
    Line added{spelling->line, lineBreak, false, false, false, section, IniValue{change.path, *change.text}, true};
    if (placement == Placement::First) {
        PlaceFirst(lines, *spelling, std::move(added), lineBreak);
        return true;
    }
    const auto last = std::ranges::find_if(lines | std::views::reverse, [&](const Line& line) {
        return !line.isTakenIn && line.section == section && (line.isHeader || line.value);
    });
    if (last != lines.rend()) {
        const auto at = Close(scratch, lines, static_cast<std::size_t>(lines.rend() - last) - 1, lineBreak);
        if (at)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*at), std::move(added));
        return at.has_value();
    }
    // Lines at the end that run on and say nothing, such as a remark that ends in a backslash or a line whose quotation
    // mark takes in the rest, stay last with the lines that they take in.
    const auto staysLast = [&](const Line& line) { return line.runsOn && !line.value; };
    std::size_t at = lines.size();
    while (at > 0 && staysLast(lines[OpenerOf(lines, at - 1)]))
        at = OpenerOf(lines, at - 1);
    std::vector<Line> block;
    if (at > 0) {
        const auto end = Close(scratch, lines, OpenerOf(lines, at - 1), lineBreak);
        if (!end)
            return false;
        at = *end;
        if (!lines[at - 1].text.trimmed().isEmpty())
            block.push_back({{}, lineBreak, false, false, false, lines[at - 1].section, {}, false});
    }
    block.push_back({spelling->header, lineBreak, true, false, false, section, {}, false});
    block.push_back(std::move(added));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(block.begin()),
                 std::make_move_iterator(block.end()));
    return true;
}

} // namespace

// With a scratch folder of its own, so that each copy may be changed on a thread of its own.
IniText::IniText(const IniText& other)
    : m_scratch(std::make_unique<IniScratch>()), m_hasByteOrderMark(other.m_hasByteOrderMark), m_lines(other.m_lines),
      m_values(other.m_values), m_paths(other.m_paths), m_unreadable(other.m_unreadable)
{
}

IniText::IniText(IniText&&) noexcept = default;
IniText::~IniText() = default;

// A change judges the text that it makes, and the next change reads that text again; a value changed and changed back,
// as a flag raised and lowered, gives back the text before it.
std::optional<IniText> IniText::Read(const QByteArray& contents)
{
    struct Known {
        QByteArray contents;
        IniText text;
    };
    // The last one, and the one before it.
    constexpr std::size_t kKept = 2;
    static std::mutex mutex;
    static std::array<std::shared_ptr<const Known>, kKept> known; // the last first
    {
        const std::scoped_lock lock(mutex);
        for (const auto& text : known) {
            if (text && text->contents == contents)
                return text->text;
        }
    }
    auto text = Judged(contents);
    if (text) {
        const std::scoped_lock lock(mutex);
        known.back() = std::exchange(known.front(), std::make_shared<const Known>(Known{contents, *text}));
    }
    return text;
}

std::optional<IniText> IniText::Judged(const QByteArray& contents)
{
    IniText text;
    text.m_scratch = std::make_unique<IniScratch>();
    if (!text.m_scratch->IsValid())
        return std::nullopt;
    IniScratch& scratch = *text.m_scratch;
    text.m_hasByteOrderMark = contents.startsWith(kByteOrderMark);
    const QByteArrayView mark = text.m_hasByteOrderMark ? kByteOrderMark : QByteArrayView();
    std::optional<Reading> whole;
    std::vector<Line> lines;
    std::optional<std::vector<LineReading>> readings;
    // A long text's lines are parted and read on a thread of their own while this one reads the text whole.
    {
        const auto readLines = [&] {
            lines = LinesOf(QByteArrayView(contents).sliced(mark.size()));
            readings = ReadEach(scratch, lines);
        };
        std::optional<std::jthread> alongside;
        if (contents.size() >= kLeastTextForThreads)
            alongside.emplace(readLines);
        else
            readLines();
        whole = scratch.Read(contents);
    }
    if (!whole || !readings)
        return std::nullopt;
    const auto takenIn = TakenIn(scratch, mark, lines, *readings);
    if (!takenIn || !ReadGroups(scratch, mark, lines, *takenIn, *readings))
        return std::nullopt;
    text.m_values = whole->values;
    text.m_paths = whole->paths;
    const Judgement judgement = Judge(lines, *readings, *takenIn, *whole);
    if (const auto unreadable = judgement.unreadable; unreadable && !lines.empty())
        text.m_unreadable = UnreadableLine{*unreadable + 1, lines[*unreadable].text};
    else if (unreadable)
        text.m_unreadable = UnreadableLine{1, {}};
    else if (!Settle(scratch, mark, lines, judgement.contests))
        return std::nullopt;
    text.m_lines = std::make_shared<const std::vector<Line>>(std::move(lines));
    return text;
}

std::optional<QByteArray> IniText::Changed(const std::vector<IniChange>& changes) const
{
    // A text in which a quotation mark left open would take in what is added at the end of a section.
    for (const bool placesFirst : {false, true}) {
        if (auto changed = Changed(changes, placesFirst))
            return changed;
    }
    return std::nullopt;
}

std::optional<QByteArray> IniText::Changed(const std::vector<IniChange>& changes, bool placesFirst) const
{
    std::vector<Line> lines = *m_lines;
    IniValues wanted = m_values;
    const QByteArray lineBreak = LineBreakOf(lines);
    for (const IniChange& change : changes) {
        if (!Apply(*m_scratch, lines, change, lineBreak, placesFirst ? Placement::First : Placement::InItsSection))
            return std::nullopt;
        if (change.text)
            wanted.insert(change.path, *change.text);
        else
            wanted.remove(change.path);
    }
    const QByteArray changed = (m_hasByteOrderMark ? kByteOrderMark.toByteArray() : QByteArray()) + Joined(lines);
    // Judged as the next start will judge it, so that no change of ours ever has the file set aside.
    const auto read = Read(changed);
    if (!read || read->FirstUnreadableLine() || read->Values() != wanted)
        return std::nullopt;
    return changed;
}

} // namespace platform
