// registry.ini as anyone may have left it, through a start, a change and a removal.
#include "platform/Registry.h"
#include "platform/files/Mounts.h"
#include "platform/registry/RegistryFile.h"
#include "tests/fuzz/Fuzz.h"

#include <QSettings>
#include <cstdio>
#include <fstream>

using namespace platform;

namespace {

constexpr std::u16string_view kFile = u"\\Windows\\registry.ini";
constexpr std::u16string_view kAside = u"\\Windows\\registry.ini.damaged";
constexpr std::u16string_view kRewritten = u"\\Windows\\registry.ini.old";
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
constexpr qsizetype kLongLine = (1 << 20) + 1;
constexpr std::uint32_t kChangedNumber = 12345; // that no default has

// How often each check was made, said at the end of a run.
struct Counts {
    long inputs = 0;
    long whole = 0;     // read whole, so never set aside
    long setAside = 0;  // kept byte for byte, with one line
    long furnished = 0; // no value of the file changed by the furnishing
    long landed = 0;    // a change on the line that the reader then reads, and on no other
    long remarks = 0;   // every remark kept, also one after a value, with the mark and the line breaks
    long rewritten = 0; // by the writer of the format, after a copy was kept

    static void Say();
};
Counts g_counts;

void Counts::Say()
{
    const Counts& c = g_counts;
    std::fprintf(stderr,
                 "checked of %ld inputs: whole %ld, set aside %ld, furnished %ld, landed %ld, remarks %ld, rewritten "
                 "%ld\n",
                 c.inputs, c.whole, c.setAside, c.furnished, c.landed, c.remarks, c.rewritten);
}

using Values = QMap<QString, QVariant>;

struct Reader {
    std::filesystem::path folder;
    int count = 0;

    // Each text has a name of its own, as QSettings remembers a file by its name.
    std::pair<Values, bool> Read(const QByteArray& text)
    {
        const std::filesystem::path file = folder / (std::to_string(count++) + ".ini");
        std::ofstream(file, std::ios::binary).write(text.data(), text.size());
        const QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
        Values values;
        // The path by which a value is looked up has no empty names, so one stored under such a path is never read.
        for (const QString& path : settings.allKeys()) {
            if (!path.split(u'/').contains(QString()))
                values.insert(path, settings.value(path));
        }
        return {values, settings.status() == QSettings::NoError};
    }
};

// Each line with its own line break.
QByteArrayList LinesOf(QByteArray text)
{
    QByteArrayList lines;
    while (!text.isEmpty()) {
        qsizetype end = 0;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        end += text.mid(end, 2) == "\r\n" ? 2 : std::min<qsizetype>(1, text.size() - end);
        lines.append(text.left(end));
        text.remove(0, end);
    }
    return lines;
}

QByteArray WithoutBreak(const QByteArray& line)
{
    return line.chopped(line.endsWith("\r\n") ? 2 : line.endsWith('\n') || line.endsWith('\r') ? 1 : 0);
}

// A remark as anyone writes one, which the reader takes no value from: "#a=1" is a value.
bool IsRemark(Reader& reader, const QByteArray& line)
{
    return (line.trimmed().startsWith(';') || line.trimmed().startsWith('#')) && reader.Read(line).first.isEmpty();
}

// What follows a value on its line that the reader takes as a remark: the value reads the same without it, and it
// reads as nothing by itself. Found by trying each sign, another way than the gallery finds it.
QByteArray RemarkAfterValue(Reader& reader, const QByteArray& line)
{
    const Values value = reader.Read("[s]\n" + line + '\n').first;
    for (qsizetype at = line.indexOf(';'); at > 0 && !value.isEmpty(); at = line.indexOf(';', at + 1)) {
        if (reader.Read("[s]\n" + line.left(at) + '\n').first == value && reader.Read(line.sliced(at)).first.isEmpty())
            return line.sliced(at);
    }
    return {};
}

bool IsBlankOrRemark(Reader& reader, const QByteArray& line)
{
    return line.trimmed().isEmpty() || IsRemark(reader, line);
}

// A value after a line, which the reader reads on its own unless the line leaves a quotation mark open.
constexpr QLatin1StringView kAfterTheLine("lumetta-fuzz-after-the-line");

bool LeavesAQuotationMarkOpen(Reader& reader, const QByteArray& line)
{
    const QStringList paths =
        reader.Read(WithoutBreak(line) + '\n' + QString(kAfterTheLine).toLatin1() + "=1\n").first.keys();
    return std::ranges::none_of(
        paths, [](const QString& path) { return path == kAfterTheLine || path.endsWith(u'/' + kAfterTheLine); });
}

// Whether QSettings reads the file as its lines say, found another way than the gallery finds it. Where a line runs
// on into the next, a blank line after each changes what is read; a line that QSettings drops can then be taken out
// for nothing. A quotation mark left open takes in what follows, even where that reads the same: "[s] \"" before
// "# a=1 \"" takes in what reads as a value by itself. It answers no also for some files that are whole, such as one
// that gives a value twice.
bool ReadsWhole(Reader& reader, const QByteArray& file)
{
    const QByteArray mark = file.startsWith(kByteOrderMark) ? kByteOrderMark.toByteArray() : QByteArray();
    QByteArrayList spaced;
    for (const QByteArray& line : LinesOf(file.sliced(mark.size())))
        spaced.append(line + (line == WithoutBreak(line) ? "\n\n" : "\n"));
    const auto [values, isWellFormed] = reader.Read(file);
    if (!isWellFormed || reader.Read(mark + spaced.join()).first != values)
        return false;
    for (qsizetype index = 0; index < spaced.size(); ++index) {
        QByteArrayList without = spaced;
        without.removeAt(index);
        if (!IsBlankOrRemark(reader, spaced[index]) && reader.Read(mark + without.join()).first == values)
            return false;
        if (LeavesAQuotationMarkOpen(reader, spaced[index]))
            return false;
    }
    return true;
}

// A value that differs only in case is the same value.
QString Spelt(const Values& values, const QString& path)
{
    for (const QString& key : values.keys()) {
        if (key.compare(path, Qt::CaseInsensitive) == 0)
            return key;
    }
    return path;
}

// Every remark stays, in order, with its own line break (a last line may gain one), and so does a byte order mark and
// a remark after a value whose line stays or is changed. A line that only looks like a remark, as one that a quotation
// mark above takes in, is part of a value.
void ExpectRemarksKept(Reader& reader, const QByteArray& before, const QByteArray& after, const QString& removed)
{
    EXPECT_EQ(after.startsWith(kByteOrderMark), before.startsWith(kByteOrderMark));
    const QByteArray mark = before.startsWith(kByteOrderMark) ? kByteOrderMark.toByteArray() : QByteArray();
    const QByteArrayList lines = LinesOf(before.sliced(mark.size()));
    const QByteArrayList kept = LinesOf(after.sliced(after.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0));
    const Values read = reader.Read(before).first;
    const QString removedName = removed.sliced(removed.lastIndexOf(u'/') + 1);
    qsizetype next = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        const QByteArray text = WithoutBreak(line);
        const bool isWholeLine = IsRemark(reader, line);
        QByteArray remark = text;
        if (isWholeLine) {
            QByteArrayList without = lines;
            without.removeAt(index);
            if (reader.Read(mark + without.join()).first != read)
                continue;
        } else {
            const Values alone = reader.Read(text).first;
            const bool isRemoved = !alone.isEmpty() && alone.firstKey().endsWith(removedName, Qt::CaseInsensitive);
            if (remark = RemarkAfterValue(reader, text); remark.isEmpty() || isRemoved)
                continue;
        }
        // A last line without a break gains the file's own.
        const bool keepsItsBreak = index + 1 < lines.size() || line != text;
        const auto found = std::find_if(kept.begin() + next, kept.end(), [&](const QByteArray& other) {
            const QByteArray otherText = WithoutBreak(other);
            return (isWholeLine ? otherText == remark : otherText.endsWith(remark)) &&
                   (!keepsItsBreak || other.sliced(otherText.size()) == line.sliced(text.size()));
        });
        ASSERT_NE(found, kept.end()) << "lost: " << remark.toStdString();
        next = found - kept.begin() + 1;
    }
    ++g_counts.remarks;
}

// The lines of the file before and after a change: all but one run of them are the same, and that run became one
// line, the one whose value the reader then reads.
void ExpectOnlyItsLineChanged(Reader& reader, const QByteArray& before, const QByteArray& after, const QString& path,
                              const QString& text)
{
    const QByteArrayList old = LinesOf(before);
    const QByteArrayList changed = LinesOf(after);
    qsizetype same = 0;
    while (same < old.size() && same < changed.size() && old[same] == changed[same])
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < old.size() - same && sameAtEnd < changed.size() - same &&
           old[old.size() - 1 - sameAtEnd] == changed[changed.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    ASSERT_EQ(changed.size() - same - sameAtEnd, 1) << after.toStdString();
    ASSERT_GE(old.size() - same - sameAtEnd, 1);
    // The new line alone, in place of the old ones, is what gives the value.
    QByteArrayList without = changed;
    without.removeAt(same);
    EXPECT_NE(reader.Read(without.join()).first.value(path), text);
    ++g_counts.landed;
}

TEST_F(DeviceTest, Registry)
{
    const std::string fresh = Contents(kFile);
    const Seeds seeds{
        fresh,
        "\xEF\xBB\xBF; mine\r\n[ HKEY_CURRENT_USER ] ; x\r\nSoftware\\Halvorn\\Camera\\DCF%4Eumber = dword:3\r\n"
        "[HKEY_LOCAL_MACHINE]\r\nSoftware\\Lumetta\\Commands\\Player=mpv --title \\\"x",
        "[HKEY_LOCAL_MACHINE]\nSoftware\\Lumetta\\Commands\\Player=a\\;b \"c\n# set by hand\nx=C:\\\n",
        "[HKEY_CURRENT_USER\noops\n[General]\na=1\na=2\n",
        // A value given in two sections, and names in two cases.
        "[HKEY_LOCAL_MACHINE\\Software\\Lumetta\\Commands]\nPlayer=mpv\n\n" + fresh,
        "[hkey_current_user]\nsoftware\\halvorn\\camera\\dcfnumber=dword:5 ; mine\n[HKEY_CURRENT_USER]\n"
        "Software\\Halvorn\\Camera\\DCFNumber=dword:6\n",
        "; keep me\r\n[HKEY_CURRENT_USER\\Software\\Halvorn\\Camera]\r\nStorageType=dword:0 ; set by me\r\n\r\n" +
            fresh,
        // Beyond what any reading of many lines holds.
        "[HKEY_CURRENT_USER]\nSoftware\\Fuzz\\Long=" + std::string(kLongLine, 'x') + "\n" + fresh,
    };
    Reader reader{ScratchFolder()};
    std::filesystem::create_directories(reader.folder);
    AtTheEnd(Counts::Say);
    Fuzz(seeds, [&](std::string_view input) {
        ++g_counts.inputs;
        const QByteArray file(input.data(), std::ssize(input));
        for (const std::u16string& name : Names(u"\\Windows"))
            Remove(u"\\Windows\\" + name);
        Write(kFile, input);
        const bool isWhole = ReadsWhole(reader, file);
        const Values written = reader.Read(file).first;

        testing::internal::CaptureStderr();
        ASSERT_TRUE(MountDevice(DeviceFolder()));
        const std::string said = testing::internal::GetCapturedStderr();
        const bool isSetAside = Exists(kAside);
        const bool isRewritten = Exists(kRewritten);
        if (isWhole) {
            ASSERT_FALSE(isSetAside) << said;
            ++g_counts.whole;
        }
        if (isSetAside || isRewritten) {
            EXPECT_EQ(Contents(isSetAside ? kAside : kRewritten), input);
            EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
            ++(isSetAside ? g_counts.setAside : g_counts.rewritten);
        } else {
            EXPECT_EQ(said, "");
        }

        const QByteArray furnished = QByteArray::fromStdString(Contents(kFile));
        const Values before = reader.Read(furnished).first;
        for (auto value = written.begin(); value != written.end() && !isSetAside; ++value)
            EXPECT_EQ(before.value(value.key()), *value) << value.key().toStdString();
        g_counts.furnished += isSetAside ? 0 : 1;

        // A value that the file has already, as the user wrote it where there is one.
        const QStringList paths = written.keys();
        const auto own = std::ranges::find_if(paths, [&](const QString& path) {
            return before.contains(path) && path.count(u'/') > 1 && !path.endsWith(u"/-");
        });
        const QString existing =
            own != paths.end() ? *own : Spelt(before, "HKEY_CURRENT_USER/Software/Halvorn/Camera/StorageType");
        const QString number = "dword:" + QString::number(kChangedNumber);
        const std::uint32_t bytes = kChangedNumber;
        const QByteArray numberBytes(reinterpret_cast<const char*>(&bytes), sizeof bytes);
        // A value that the registry reads as the number already, such as one with text after a null, stays as it is.
        if (before.contains(existing) && !Exists(kRewritten) && RegistryFile().Read(existing) == numberBytes) {
            RegistryFile().Write(existing, REG_DWORD, numberBytes);
            EXPECT_EQ(QByteArray::fromStdString(Contents(kFile)), furnished);
        } else if (before.contains(existing) && !Exists(kRewritten)) {
            RegistryFile().Write(existing, REG_DWORD, numberBytes);
            const QByteArray landed = QByteArray::fromStdString(Contents(kFile));
            Values expected = before;
            expected.insert(existing, number);
            EXPECT_EQ(reader.Read(landed).first, expected);
            if (!Exists(kRewritten))
                ExpectOnlyItsLineChanged(reader, furnished, landed, existing, number);
        }
        const Values afterLanding = reader.Read(QByteArray::fromStdString(Contents(kFile))).first;

        const QString changed = Spelt(before, "HKEY_CURRENT_USER/Software/Fuzz/Text");
        const QString removed = Spelt(before, "HKEY_CURRENT_USER/Software/Halvorn/Camera/DCFNumber");
        const QString text = "a \"b\"; c";
        RegistryFile().Write(changed, REG_SZ,
                             QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2));
        RegistryFile().Delete(removed);
        // A new value is stored where the file spells its first names, in whatever case.
        const QByteArray after = QByteArray::fromStdString(Contents(kFile));
        const Values read = reader.Read(after).first;
        Values expected = afterLanding;
        expected.insert(Spelt(read, changed), text);
        expected.remove(removed);
        expected.insert(Spelt(read, removed.left(removed.lastIndexOf(u'/')) + "/-"), QString());
        EXPECT_EQ(read, expected);
        if (!isSetAside && !Exists(kRewritten))
            ExpectRemarksKept(reader, file, after, removed);
    });
}

} // namespace
