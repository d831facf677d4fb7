// registry.ini as anyone may have left it, through a start, a change and a removal.
#include "platform/Registry.h"
#include "platform/files/Mounts.h"
#include "platform/registry/RegistryFile.h"
#include "tests/fuzz/Fuzz.h"

#include <QSettings>
#include <fstream>

using namespace platform;

namespace {

constexpr std::u16string_view kFile = u"\\Windows\\registry.ini";
constexpr std::u16string_view kAside = u"\\Windows\\registry.ini.damaged";
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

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

bool IsBlankOrRemark(Reader& reader, const QByteArray& line)
{
    return line.trimmed().isEmpty() || IsRemark(reader, line);
}

// Whether QSettings reads the file as its lines say, found another way than the gallery finds it. Where a line runs
// on into the next, a blank line after each changes what is read; a line that QSettings drops can then be taken out
// for nothing. It answers no also for some files that are whole, such as one that gives a value twice.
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

void ExpectRemarksKept(Reader& reader, const QByteArray& before, const QByteArray& after)
{
    const QByteArrayList kept = LinesOf(after);
    qsizetype next = 0;
    for (const QByteArray& line : LinesOf(before)) {
        if (!IsRemark(reader, line))
            continue;
        const auto found = std::find_if(kept.begin() + next, kept.end(), [&](const QByteArray& other) {
            return WithoutBreak(other) == WithoutBreak(line);
        });
        ASSERT_NE(found, kept.end()) << "lost: " << line.toStdString();
        next = found - kept.begin() + 1;
    }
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
    };
    Reader reader{ScratchFolder()};
    std::filesystem::create_directories(reader.folder);
    Fuzz(seeds, [&](std::string_view input) {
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
        if (isWhole)
            ASSERT_FALSE(isSetAside) << said;
        if (isSetAside) {
            EXPECT_EQ(Contents(kAside), input);
            EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }

        const QByteArray furnished = QByteArray::fromStdString(Contents(kFile));
        const Values before = reader.Read(furnished).first;
        for (auto value = written.begin(); value != written.end() && !isSetAside; ++value)
            EXPECT_EQ(before.value(value.key()), *value) << value.key().toStdString();

        const QString changed = Spelt(before, "HKEY_CURRENT_USER/Software/Fuzz/Text");
        const QString removed = Spelt(before, "HKEY_CURRENT_USER/Software/Halvorn/Camera/DCFNumber");
        const QString text = "a \"b\"; c";
        RegistryFile().Write(changed, REG_SZ,
                             QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2));
        RegistryFile().Delete(removed);
        Values expected = before;
        expected.insert(changed, text);
        expected.remove(removed);
        expected.insert(removed.left(removed.lastIndexOf(u'/')) + "/-", QString());
        const QByteArray after = QByteArray::fromStdString(Contents(kFile));
        EXPECT_EQ(reader.Read(after).first, expected);
        if (!isSetAside)
            ExpectRemarksKept(reader, file, after);
    });
}

} // namespace
