// registry.ini as anyone may have left it, through a start, a change, a new value and a removal, judged against Qt's
// own reader of INI files wherever the registry's rules and its own agree.
#include "platform/Registry.h"
#include "platform/files/Mounts.h"
#include "platform/registry/IniText.h"
#include "platform/registry/RegistryFile.h"
#include "tests/fuzz/Fuzz.h"

#include <QSettings>
#include <cstdio>
#include <fstream>

using namespace platform;

namespace {

constexpr std::u16string_view kFile = u"\\Windows\\registry.ini";
constexpr std::u16string_view kAside = u"\\Windows\\registry.ini.damaged";
constexpr std::uint32_t kChangedNumber = 12345; // that no default has
constexpr int kManyLines = 20'000;

// How often each check was made, said at the end of a run.
struct Counts {
    long inputs = 0;
    long alike = 0;     // read alike, so never set aside, every value read the same
    long setAside = 0;  // kept byte for byte, with one line
    long furnished = 0; // no value of the file changed by the furnishing
    long changed = 0;   // one line changed, the one that the reader then reads
    long added = 0;     // every line kept
    long removed = 0;   // nothing else taken

    static void Say();
};
Counts g_counts;

void Counts::Say()
{
    const Counts& c = g_counts;
    std::fprintf(stderr,
                 "checked of %ld inputs: alike %ld, set aside %ld, furnished %ld, changed %ld, added %ld, removed "
                 "%ld\n",
                 c.inputs, c.alike, c.setAside, c.furnished, c.changed, c.added, c.removed);
}

using Values = QMap<QString, QVariant>;

struct Reading {
    Values values;
    bool isWellFormed;
    bool isAllText; // every value a text, or a list of texts
};

struct Reader {
    std::filesystem::path folder;
    int count = 0;

    // Each text has a name of its own, as QSettings remembers a file by its name.
    Reading Read(const QByteArray& text)
    {
        const std::filesystem::path file = folder / (std::to_string(count++) + ".ini");
        std::ofstream(file, std::ios::binary).write(text.data(), text.size());
        const QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
        Reading reading{{}, true, true};
        // The path by which a value is looked up has no empty names, so one stored under such a path is never read.
        for (const QString& path : settings.allKeys()) {
            if (path.split(u'/').contains(QString()))
                continue;
            const QVariant value = settings.value(path);
            const bool isText = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QStringList ||
                                (value.typeId() == QMetaType::QVariantList &&
                                 std::ranges::all_of(value.toList(), [](const QVariant& item) {
                                     return item.typeId() == QMetaType::QString;
                                 }));
            reading.isAllText = reading.isAllText && isText;
            reading.values.insert(path, value);
        }
        std::filesystem::remove(file);
        reading.isWellFormed = settings.status() == QSettings::NoError;
        return reading;
    }
};

QString TextOf(const QVariant& value)
{
    return value.toStringList().join(u", ");
}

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

// Where the registry's rules are not Qt's: a "#" that begins a line, a value given twice in any case, a value that Qt
// reads as another type than a text, and one that it deserializes as it likes.
bool AreRulesAlike(const QByteArray& file, const Reading& reading)
{
    for (const QByteArray& line : LinesOf(file)) {
        if (line.trimmed().startsWith('#') || line.trimmed().startsWith("\xEF\xBB\xBF#"))
            return false;
    }
    QStringList folded;
    for (const QString& path : reading.values.keys())
        folded.append(path.toCaseFolded());
    folded.sort();
    return reading.isAllText && std::ranges::adjacent_find(folded) == folded.end() &&
           !IniText(file).FirstValueGivenAgain() && !file.contains("@Variant(") && !file.contains("@DateTime(");
}

// Every line of one is in the other, in order; a last line may gain a line break. None where one is not; otherwise,
// for each line of the other, whether it is one of them.
std::optional<std::vector<bool>> KeptLines(const QByteArrayList& few, const QByteArrayList& many)
{
    std::vector<bool> isKept(many.size());
    qsizetype next = 0;
    for (qsizetype index = 0; index < few.size(); ++index) {
        const QByteArray& kept = few[index];
        const bool isLast = index + 1 == few.size();
        const auto found = std::find_if(many.begin() + next, many.end(), [&](const QByteArray& line) {
            return line == kept || (isLast && WithoutBreak(line) == kept);
        });
        if (found == many.end())
            return std::nullopt;
        next = found - many.begin() + 1;
        isKept[next - 1] = *found == kept;
    }
    return isKept;
}

// Every line break that a change adds is that of the line before it, or of the first line of the file where it adds
// the first, and "\n" in a file without one; and a new section comes after one blank line at most, or as many as the
// file had there.
void ExpectNewLinesEndAsTheLinesBeforeThem(const QByteArray& before, const QByteArray& after)
{
    const QByteArrayList old = LinesOf(before);
    const QByteArrayList lines = LinesOf(after);
    const auto isKept = KeptLines(old, lines);
    ASSERT_TRUE(isKept) << after.toStdString();
    const auto breakOf = [](const QByteArray& line) { return line.sliced(WithoutBreak(line).size()); };
    const auto first = std::ranges::find_if(old, [&](const QByteArray& line) { return !breakOf(line).isEmpty(); });
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if ((*isKept)[index])
            continue;
        const QByteArray expected = index > 0 ? breakOf(lines[index - 1]) : first != old.end() ? breakOf(*first) : "\n";
        EXPECT_EQ(breakOf(lines[index]), expected) << "line " << index + 1 << " of " << after.toStdString();
        if (!lines[index].startsWith('['))
            continue;
        qsizetype blank = 0;
        qsizetype keptBlank = 0;
        for (qsizetype above = index - 1; above >= 0 && WithoutBreak(lines[above]).isEmpty(); --above) {
            ++blank;
            keptBlank += (*isKept)[above] ? 1 : 0;
        }
        EXPECT_LE(blank, std::max<qsizetype>(1, keptBlank)) << "line " << index + 1 << " of " << after.toStdString();
    }
}

// All but one run of lines are the same, and that run became one line, the one whose value the reader then reads.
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
    QByteArrayList without = changed;
    without.removeAt(same);
    EXPECT_NE(TextOf(reader.Read(without.join()).values.value(path)), text);
    ++g_counts.changed;
}

// The bytes of a value as the registry gives them: a number, bytes in hexadecimal, or a text with its terminator.
QByteArray BytesOf(const QString& text)
{
    if (text.startsWith(u"hex:"))
        return QByteArray::fromHex(text.sliced(4).toLatin1());
    bool isNumber = false;
    const auto number =
        static_cast<std::uint32_t>(text.sliced(std::min<qsizetype>(6, text.size())).toLongLong(&isNumber));
    if (text.startsWith(u"dword:"))
        return isNumber ? QByteArray(reinterpret_cast<const char*>(&number), sizeof number) : QByteArray();
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

// The registry reads every value of the file as Qt's reader does, also from what it kept of its own change.
void ExpectReadAlike(const Values& values)
{
    for (auto value = values.begin(); value != values.end(); ++value) {
        const QByteArray bytes = BytesOf(TextOf(*value));
        if (!bytes.isEmpty())
            EXPECT_EQ(RegistryFile().Read(value.key()), bytes) << value.key().toStdString();
    }
}

// Every value of one reads the same in the other, but for those named.
void ExpectSameValues(const Values& before, const Values& after, const QStringList& apart)
{
    for (auto value = before.begin(); value != before.end(); ++value) {
        if (!apart.contains(value.key(), Qt::CaseInsensitive))
            EXPECT_EQ(TextOf(after.value(value.key())), TextOf(*value)) << value.key().toStdString();
    }
}

QByteArray Utf16Of(const QString& text)
{
    return {reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2};
}

QByteArray ContentsOf(const DeviceTest& device)
{
    return QByteArray::fromStdString(device.Contents(kFile));
}

Seeds SeedsOf(const std::string& fresh)
{
    std::string many = "[HKEY_CURRENT_USER]\n";
    for (int number = 0; number < kManyLines; ++number)
        many += "Software\\Other\\Key" + std::to_string(number) + "=dword:" + std::to_string(number) + '\n';
    return {
        fresh,
        many + fresh.substr(fresh.find('\n') + 1),
        "\xEF\xBB\xBF; mine\r\n[ HKEY_CURRENT_USER ] ; x\r\nSoftware\\Halvorn\\Camera\\DCF%4Eumber = dword:3\r\n"
        "[HKEY_LOCAL_MACHINE]\r\nSoftware\\Lumetta\\Commands\\Player=mpv --title \\\"x",
        "[HKEY_LOCAL_MACHINE]\nSoftware\\Lumetta\\Commands\\Open=xdg-open \\\n    --verbose\nx=C:\\Photos\\",
        "[HKEY_CURRENT_USER]\r\nSoftware\\Mine\\Dir=C:\\Photos\\\r\n",
        "[HKEY_LOCAL_MACHINE]\nSoftware\\Lumetta\\Commands\\Player=mpv \"Summer\ndays\"\nNote=\"a\n; b",
        "[HKEY_CURRENT_USER\noops\n[General]\na=1\na=2\n",
        "[HKEY_LOCAL_MACHINE\\Software\\Lumetta\\Commands]\nPlayer=mpv\n\n" + fresh,
        "[hkey_current_user]\nsoftware\\halvorn\\camera\\dcfnumber=dword:5 ; mine\n",
        "[A]\nx=a\\;b\\x41\\101\\q\\t.\ny=@@y\nz=@String(a, b)\nw=@Rect(1)\nl = a , b,\"c \" ; mine\n",
        "[A]\nx=@ByteArray(ab)\n[ general ]\nx=1\n[%General]\ny=2\n",
        "[HKEY_CURRENT_USER]\nSoftware\\Fuzz\\Long=" + std::string(1 << 20, 'x') + "\n" + fresh,
    };
}

TEST_F(DeviceTest, Registry)
{
    Reader reader{ScratchFolder()};
    std::filesystem::create_directories(reader.folder);
    AtTheEnd(Counts::Say);
    Fuzz(SeedsOf(Contents(kFile)), [&](std::string_view input) {
        ++g_counts.inputs;
        const QByteArray file(input.data(), std::ssize(input));
        for (const std::u16string& name : Names(u"\\Windows"))
            Remove(u"\\Windows\\" + name);
        Write(kFile, input);
        const Reading written = reader.Read(file);
        const bool isAlike = written.isWellFormed && AreRulesAlike(file, written);

        testing::internal::CaptureStderr();
        ASSERT_TRUE(MountDevice(DeviceFolder()));
        const std::string said = testing::internal::GetCapturedStderr();
        const bool isSetAside = Exists(kAside);
        if (isSetAside) {
            ASSERT_FALSE(isAlike) << said;
            EXPECT_EQ(Contents(kAside), input);
            EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
            ++g_counts.setAside;
            return;
        }
        // A value given again, and a change that cannot be placed.
        EXPECT_LE(std::ranges::count(said, '\n'), 2) << said;
        if (!isAlike)
            return;
        const IniText text(file);
        for (auto value = written.values.begin(); value != written.values.end(); ++value)
            EXPECT_EQ(text.Value(value.key()), TextOf(*value)) << value.key().toStdString();
        ++g_counts.alike;

        const QByteArray furnished = ContentsOf(*this);
        const Values before = reader.Read(furnished).values;
        ExpectSameValues(written.values, before, {});
        ExpectReadAlike(before);
        ExpectNewLinesEndAsTheLinesBeforeThem(file, furnished);
        ++g_counts.furnished;

        // A value that the file has: its own line changes, and nothing else.
        const QStringList paths = before.keys();
        // Not a key's mark, which a removal puts back.
        const auto own = std::ranges::find_if(
            paths, [](const QString& path) { return path.count(u'/') > 1 && !path.endsWith(u"/-"); });
        if (own == paths.end())
            return;
        const std::uint32_t number = kChangedNumber;
        const QByteArray bytes(reinterpret_cast<const char*>(&number), sizeof number);
        const QString numberText = "dword:" + QString::number(number);
        // A value that the registry reads as the number already, such as one with text after a null, stays as it is.
        if (RegistryFile().Read(*own) == bytes) {
            EXPECT_TRUE(RegistryFile().Write(*own, REG_DWORD, bytes));
            EXPECT_EQ(ContentsOf(*this), furnished);
        } else if (RegistryFile().Write(*own, REG_DWORD, bytes)) {
            const QByteArray changed = ContentsOf(*this);
            const Values after = reader.Read(changed).values;
            EXPECT_EQ(TextOf(after.value(*own)), numberText);
            ExpectSameValues(before, after, {*own});
            ExpectReadAlike(after);
            ExpectOnlyItsLineChanged(reader, furnished, changed, *own, numberText);
        }

        // A new value, and a removal.
        const QByteArray beforeAdding = ContentsOf(*this);
        const Values beforeAdded = reader.Read(beforeAdding).values;
        const QString added = "HKEY_CURRENT_USER/Software/Fuzz/Text";
        const QString addedText = "a \"b\"; c";
        if (RegistryFile().Write(added, REG_SZ, Utf16Of(addedText))) {
            const QByteArray after = ContentsOf(*this);
            const Values read = reader.Read(after).values;
            EXPECT_EQ(RegistryFile().Read(added), Utf16Of(addedText));
            ExpectSameValues(beforeAdded, read, {added});
            ExpectReadAlike(read);
            // The file may give the value already, in any case.
            const QStringList given = beforeAdded.keys();
            const auto spelt = std::ranges::find_if(
                given, [&](const QString& path) { return path.compare(added, Qt::CaseInsensitive) == 0; });
            if (spelt == given.end())
                ExpectNewLinesEndAsTheLinesBeforeThem(beforeAdding, after);
            else if (TextOf(beforeAdded.value(*spelt)) == addedText)
                EXPECT_EQ(after, beforeAdding);
            else
                ExpectOnlyItsLineChanged(reader, beforeAdding, after, *spelt, addedText);
            ++g_counts.added;
        }
        const QByteArray beforeRemoving = ContentsOf(*this);
        const Values beforeRemoved = reader.Read(beforeRemoving).values;
        if (RegistryFile().Delete(*own)) {
            const QByteArray after = ContentsOf(*this);
            const Values read = reader.Read(after).values;
            EXPECT_FALSE(RegistryFile().Read(*own));
            const QString mark = own->left(own->lastIndexOf(u'/')) + "/-";
            ExpectSameValues(beforeRemoved, read, {*own, mark});
            ExpectReadAlike(read);
            ++g_counts.removed;
        }
    });
}

} // namespace
