#include "platform/registry/IniText.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <ranges>

namespace platform {

namespace {

// As some editors begin a file of UTF-8. The reader passes over it.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// What the reader takes to end every section, so that what follows is in none.
constexpr QByteArrayView kNoSectionHeader("[General]");

// Beyond this, the lines are read one file each rather than all in one.
constexpr qsizetype kLargestJointReading = 1 << 20;

using Line = IniText::Line;

struct Reading {
    IniValues values;
    bool isWellFormed; // as the reader says of the whole text
};

// One value's section header and line, as the writer of the format spells them.
struct Spelling {
    QByteArray header;
    QByteArray line;
};

// The reader looks a value up by its path with the empty names taken out, so that one stored under such a path, as by
// "a\\b=1", is never read.
bool IsReadable(const QString& path)
{
    return !path.split(u'/').contains(QString());
}

} // namespace

// Texts handed to the format's reader and writer. Each has a file of its own, as the reader remembers a file by its
// name.
class IniScratch {
public:
    bool IsValid() const { return m_folder.isValid(); }

    std::optional<Reading> Read(const QByteArray& text)
    {
        const QString name = NextName();
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
            return std::nullopt;
        file.close();
        Reading reading{{}, true};
        {
            const QSettings settings(name, QSettings::IniFormat);
            reading.isWellFormed = settings.status() == QSettings::NoError;
            for (const QString& path : settings.allKeys()) {
                if (IsReadable(path))
                    reading.values.insert(path, settings.value(path));
            }
        }
        QFile::remove(name);
        return reading;
    }

    std::optional<Spelling> Written(const QString& path, const QVariant& value)
    {
        const QString name = NextName();
        {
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
    QString NextName() { return m_folder.filePath(QString::number(m_count++) + ".ini"); }

    QTemporaryDir m_folder;
    int m_count = 0;
};

namespace {

std::vector<Line> LinesOf(QByteArrayView contents)
{
    std::vector<Line> lines;
    for (qsizetype start = 0; start < contents.size();) {
        qsizetype end = start;
        while (end < contents.size() && contents[end] != '\n' && contents[end] != '\r')
            ++end;
        const qsizetype breakSize =
            contents.sliced(end).startsWith("\r\n") ? 2 : std::min<qsizetype>(1, contents.size() - end);
        lines.push_back({contents.sliced(start, end - start).toByteArray(),
                         contents.sliced(end, breakSize).toByteArray(),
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
    for (const Line& line : lines)
        contents += line.text + line.end;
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

// Each line is read under a section of its own and followed by a value of its own. No line can name either, as a
// name is never longer than the line that spells it.
struct Probe {
    QString section;
    QString marker;
};

Probe ProbeFor(std::size_t index, qsizetype longestLine)
{
    const QString number = QString::number(index);
    return {QString(longestLine + 1, u's') + number, QString(longestLine + 1, u'v') + number};
}

QByteArray ProbeText(const QByteArray& line, const Probe& probe)
{
    return '[' + probe.section.toLatin1() + "]\n" + line + '\n' + probe.marker.toLatin1() + "=1\n";
}

// What the reader took from one line.
struct LineReading {
    bool isMarkerRead = false;     // the probe's value after it, on its own
    bool runsOn = false;           // into what follows it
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

// A line that runs on into the value after it is read once more: a backslash at its end takes in one blank line, and
// what the line begins is known after that. A quotation mark left open takes in all that follows, so the line is then
// read with nothing after it, for what it says by itself.
std::optional<LineReading> ReadAlone(IniScratch& scratch, const Line& line, std::size_t index)
{
    const Probe probe = ProbeFor(index, line.text.size());
    const QByteArray section = '[' + probe.section.toLatin1() + "]\n";
    auto reading = ReadProbe(scratch, ProbeText(line.text, probe), probe);
    if (!reading || reading->isMarkerRead)
        return reading;
    reading = ReadProbe(scratch, section + line.text + line.end + "\n\n" + probe.marker.toLatin1() + "=1\n", probe);
    if (reading && !reading->isMarkerRead)
        reading = ReadProbe(scratch, section + line.text + line.end, probe);
    if (reading) {
        reading->isKnown = reading->isMarkerRead;
        reading->runsOn = true;
    }
    return reading;
}

// All lines at once, as they usually read. Where that is not so, the reader takes each line by itself, so that a line
// that it reads together with the next, or calls ill-formed, is known as such.
std::optional<std::vector<LineReading>> ReadEach(IniScratch& scratch, const std::vector<Line>& lines)
{
    qsizetype longest = 0;
    for (const Line& line : lines)
        longest = std::max(longest, line.text.size());
    std::vector<Probe> probes;
    QByteArray joint;
    for (std::size_t index = 0; index < lines.size() && joint.size() <= kLargestJointReading; ++index) {
        probes.push_back(ProbeFor(index, longest));
        joint += ProbeText(lines[index].text, probes.back());
    }
    if (joint.size() <= kLargestJointReading) {
        const auto reading = scratch.Read(joint);
        if (!reading)
            return std::nullopt;
        if (auto readings = ReadingsIn(*reading, probes);
            readings && reading->isWellFormed && std::ranges::all_of(*readings, &LineReading::isMarkerRead))
            return readings;
    }
    std::vector<LineReading> readings;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        auto reading = ReadAlone(scratch, lines[index], index);
        if (!reading)
            return std::nullopt;
        readings.push_back(std::move(*reading));
    }
    return readings;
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

// A line's new spelling, the writer's, under any section's header: only the line is kept.
bool Respell(IniScratch& scratch, Line& line, const QString& path, const QVariant& value)
{
    const auto spelling = scratch.Written(PathIn(QStringLiteral("s"), NameIn(line.section, path)), value);
    if (!spelling)
        return false;
    line = {spelling->line, line.end, false, false, false, line.section, {{path, value}}};
    return true;
}

// So that what is added after the line is read by itself. A line that runs on is given the writer's spelling of what
// it says.
bool Close(IniScratch& scratch, Line& line, const QByteArray& lineBreak)
{
    if (line.end.isEmpty())
        line.end = lineBreak;
    return !line.runsOn ||
           (line.values.size() == 1 && Respell(scratch, line, line.values.firstKey(), line.values.first()));
}

// Where a value that the text does not have yet goes.
enum class Placement {
    InItsSection, // at the end of its section, or of the text
    First,        // in a section of its own before all else, where no line above can take it in
};

// Before all that the text holds, so that what follows is read as it was, in no section until its own header.
void PlaceFirst(std::vector<Line>& lines, const Spelling& spelling, Line added, const QByteArray& lineBreak)
{
    const std::vector<Line> block{{spelling.header, lineBreak, true, false, false, added.section, {}},
                                  std::move(added),
                                  {kNoSectionHeader.toByteArray(), lineBreak, true, false, false, QString(), {}}};
    lines.insert(lines.begin(), block.begin(), block.end());
}

bool Apply(IniScratch& scratch, std::vector<Line>& lines, const IniChange& change, const QByteArray& lineBreak,
           Placement placement)
{
    const auto takesIt = [&](const Line& line) { return line.values.contains(change.path); };
    if (!change.text) {
        std::erase_if(lines, takesIt);
        return true;
    }
    // The reader takes the value from the last line that gives it, and not from within another line.
    const auto readsIt = [&](const Line& line) { return !line.isTakenIn && takesIt(line); };
    if (const auto taken = std::ranges::find_if(lines | std::views::reverse, readsIt); taken != lines.rend())
        return Respell(scratch, *taken, change.path, *change.text);
    const auto spelling = scratch.Written(change.path, *change.text);
    if (!spelling)
        return false;
    const QString section = SectionOf(change.path);
    Line added{spelling->line, lineBreak, false, false, false, section, {{change.path, *change.text}}};
    if (placement == Placement::First) {
        PlaceFirst(lines, *spelling, std::move(added), lineBreak);
        return true;
    }
    const auto last = std::ranges::find_if(lines | std::views::reverse, [&](const Line& line) {
        return !line.isTakenIn && line.section == section && (line.isHeader || !line.values.isEmpty());
    });
    if (last != lines.rend()) {
        if (!Close(scratch, *last, lineBreak))
            return false;
        lines.insert(last.base(), std::move(added));
        return true;
    }
    // Lines at the end that run on and say nothing, such as a remark that ends in a backslash, stay last, and so do
    // those that a quotation mark left open takes in.
    const auto staysLast = [](const Line& line) { return line.isTakenIn || (line.runsOn && line.values.isEmpty()); };
    auto at = lines.end();
    while (at != lines.begin() && staysLast(*std::prev(at)))
        --at;
    std::vector<Line> block;
    if (at != lines.begin()) {
        Line& before = *std::prev(at);
        if (!Close(scratch, before, lineBreak))
            return false;
        if (!before.text.trimmed().isEmpty())
            block.push_back({{}, lineBreak, false, false, false, before.section, {}});
    }
    block.push_back({spelling->header, lineBreak, true, false, false, section, {}});
    block.push_back(std::move(added));
    lines.insert(at, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    return true;
}

// Which lines a quotation mark left open above takes in: from a line that leaves one open, the reader is asked after
// each line whether a value that follows is read on its own.
std::optional<std::vector<bool>> TakenIn(IniScratch& scratch, const QByteArray& mark, const std::vector<Line>& lines,
                                         const std::vector<LineReading>& readings)
{
    qsizetype longest = 0;
    for (const Line& line : lines)
        longest = std::max(longest, line.text.size());
    const QString marker = ProbeFor(lines.size(), longest).marker;
    std::vector<bool> takenIn(lines.size(), false);
    bool isOpen = false;
    QByteArray above = mark;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        takenIn[index] = isOpen;
        above += lines[index].text + lines[index].end;
        const bool leavesOneOpen = readings[index].runsOn && !readings[index].isKnown;
        if (!isOpen && !leavesOneOpen)
            continue;
        const auto reading =
            scratch.Read(above + (lines[index].end.isEmpty() ? "\n" : "") + marker.toLatin1() + "=1\n");
        if (!reading)
            return std::nullopt;
        isOpen = std::ranges::none_of(reading->values.keys(), [&](const QString& path) {
            return path == marker || path.endsWith(u'/' + marker);
        });
    }
    return takenIn;
}

// Gives each line what the reader takes from it. The first line that the reader takes otherwise than it says, if any.
std::optional<std::size_t> Judge(std::vector<Line>& lines, const std::vector<LineReading>& readings,
                                 const std::vector<bool>& takenIn, const Reading& whole)
{
    QString section;
    IniValues byLines;
    std::optional<std::size_t> unreadable;
    // A line that the one before takes in is no fault of its own.
    const auto blame = [&](std::size_t index) {
        while (index > 0 && takenIn[index])
            --index;
        return index > 0 && lines[index - 1].runsOn ? index - 1 : index;
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        Line& line = lines[index];
        const LineReading& reading = readings[index];
        line.isHeader = reading.header.has_value() && !takenIn[index];
        line.runsOn = reading.runsOn;
        line.isTakenIn = takenIn[index];
        if (line.isHeader)
            section = *reading.header;
        line.section = section;
        for (auto value = reading.values.begin(); value != reading.values.end(); ++value)
            line.values.insert(PathIn(section, value.key()), *value);
        byLines.insert(line.values);
        // A line that runs on into what might tell, or that another takes in, is judged by what the whole text reads.
        const bool isDropped = reading.isKnown && !line.isTakenIn && !reading.header && line.values.isEmpty() &&
                               !IsBlankOrRemark(line.text);
        if (!unreadable && (!reading.isWellFormed || isDropped))
            unreadable = blame(index);
    }
    if (!unreadable && (!whole.isWellFormed || byLines != whole.values)) {
        const auto differs = std::ranges::find_if(lines, [&](const Line& line) {
            return std::ranges::any_of(line.values.keys(), [&](const QString& path) {
                return whole.values.value(path) != byLines.value(path);
            });
        });
        unreadable = differs == lines.end() ? 0 : blame(differs - lines.begin());
    }
    return unreadable;
}

} // namespace

IniText::IniText(IniText&&) noexcept = default;
IniText::~IniText() = default;

std::optional<IniText> IniText::Read(const QByteArray& contents)
{
    IniText text;
    text.m_scratch = std::make_unique<IniScratch>();
    if (!text.m_scratch->IsValid())
        return std::nullopt;
    const auto whole = text.m_scratch->Read(contents);
    text.m_hasByteOrderMark = contents.startsWith(kByteOrderMark);
    text.m_lines = LinesOf(QByteArrayView(contents).sliced(text.m_hasByteOrderMark ? kByteOrderMark.size() : 0));
    auto readings = ReadEach(*text.m_scratch, text.m_lines);
    if (!whole || !readings)
        return std::nullopt;
    // The reader passes over the mark to find a section's header, but takes it for the beginning of a name.
    if (text.m_hasByteOrderMark && !readings->empty() && !readings->front().header) {
        Line first = text.m_lines.front();
        first.text.prepend(kByteOrderMark.toByteArray());
        auto reading = ReadAlone(*text.m_scratch, first, 0);
        if (!reading)
            return std::nullopt;
        readings->front() = std::move(*reading);
    }
    text.m_values = whole->values;
    const auto takenIn = TakenIn(*text.m_scratch, text.m_hasByteOrderMark ? kByteOrderMark.toByteArray() : QByteArray(),
                                 text.m_lines, *readings);
    if (!takenIn)
        return std::nullopt;
    const std::optional<std::size_t> unreadable = Judge(text.m_lines, *readings, *takenIn, *whole);
    if (unreadable && !text.m_lines.empty())
        text.m_unreadable = UnreadableLine{*unreadable + 1, text.m_lines[*unreadable].text};
    else if (unreadable)
        text.m_unreadable = UnreadableLine{1, {}};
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
    std::vector<Line> lines = m_lines;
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
