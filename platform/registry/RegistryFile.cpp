#include "platform/registry/RegistryFile.h"

#include "platform/Registry.h"
#include "platform/base/DebugListener.h"
#include "platform/base/QtTypes.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/Commands.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>

namespace platform {

namespace {

constexpr QLatin1StringView kNumberMark("dword:");
constexpr QLatin1StringView kBytesMark("hex:");

// An INI file knows no empty keys, so a key that was created holds this value.
constexpr QLatin1StringView kKeyMark("/-");
constexpr QLatin1StringView kNoText("");

// More than any one change adds to the file.
constexpr std::size_t kMostGrowth = 4096;

// As some editors begin a file of UTF-8.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// More than anyone keeps, so that the search for a free name ends.
constexpr int kMostCopies = 1000;

constexpr const char* kFurnishedMark = "HKEY_LOCAL_MACHINE/System/Furnished";

struct Default {
    const char* path;
    const char* text;
};
constexpr Default kDefaults[] = {
    {"HKEY_CURRENT_USER/ControlPanel/VibeTonz/TouchVibeOn", "dword:1"},
    {"HKEY_CURRENT_USER/ControlPanel/VibeTonz/TouchVibeStrength", "dword:2"},
    {"HKEY_CURRENT_USER/Software/Halvorn/Camera/StorageType", "dword:0"},
    {"HKEY_CURRENT_USER/Software/Halvorn/Camera/DCFNumber", "dword:1"},
    {"HKEY_CURRENT_USER/Software/Microsoft/Today/-", ""},
    {"HKEY_LOCAL_MACHINE/Drivers/Active/ExpSlot/-", ""},
    {"HKEY_LOCAL_MACHINE/System/GDI/ROTATION/LandscapeMode", "dword:0"},
    {"HKEY_LOCAL_MACHINE/System/State/Halvorn/SDCARD/InStorageFolder", "My Storage"},
    {"HKEY_LOCAL_MACHINE/System/State/Halvorn/SDCARD/ExStorageFolder", "Storage Card"},
    {kFurnishedMark, "dword:1"},
};

// Empty without a device; QSettings then reads nothing and fails to write.
QString FileName()
{
    const auto folder = ToHostPath(kSystemFolder);
    return folder ? QFile::decodeName((*folder + "/registry.ini").c_str()) : QString();
}

QString Encode(DWORD type, const QByteArray& bytes)
{
    if (DWORD number = 0; type == REG_DWORD && bytes.size() == sizeof number) {
        std::memcpy(&number, bytes.data(), sizeof number);
        return kNumberMark + QString::number(number);
    }
    QString text(reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / 2);
    if (type == REG_SZ && bytes.size() % 2 == 0 && text.endsWith(QChar::Null)) {
        text.chop(1);
        if (text.isValidUtf16() && !text.contains(QChar::Null) && !text.startsWith(kNumberMark) &&
            !text.startsWith(kBytesMark))
            return text;
    }
    return kBytesMark + QString::fromLatin1(bytes.toHex());
}

std::optional<QByteArray> Decode(const QString& text)
{
    if (text.startsWith(kBytesMark))
        return QByteArray::fromHex(text.sliced(kBytesMark.size()).toLatin1());
    if (!text.startsWith(kNumberMark))
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    bool isNumber = false;
    const auto number = static_cast<DWORD>(text.sliced(kNumberMark.size()).toLongLong(&isNumber));
    if (!isNumber)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(&number), sizeof number);
}

// On a full disk QSettings would put a truncated file in place and call that a success.
bool HasRoomToRewrite(const std::string& file)
{
    const std::size_t size = StatusOf(file).value_or(Status{}).st_size;
    return !file.empty() && StagedFile(file, IfExists::Replace).Write(std::string(size + kMostGrowth, ' '));
}

// A line of the file as it stands, with its own line break ("" for a last line without one).
struct Line {
    QByteArray text;
    QByteArray end;
};

std::vector<Line> LinesOf(const QByteArray& contents)
{
    std::vector<Line> lines;
    for (qsizetype start = 0; start < contents.size();) {
        qsizetype end = start;
        while (end < contents.size() && contents[end] != '\n' && contents[end] != '\r')
            ++end;
        const qsizetype breakSize = contents.mid(end, 2) == "\r\n" ? 2 : std::min<qsizetype>(1, contents.size() - end);
        lines.push_back({contents.sliced(start, end - start), contents.sliced(end, breakSize)});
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

bool IsComment(const QByteArray& trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// Whether the reader carries the line on into the next one: a quotation mark left open, or a backslash at its end.
bool RunsOn(const QByteArray& line)
{
    bool isQuoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        if (line[at] == '\\' && ++at == line.size())
            return true;
        if (line[at] == '"')
            isQuoted = !isQuoted;
        else if (line[at] == ';' && !isQuoted)
            return false; // the rest is a remark
    }
    return isQuoted;
}

// A line that the reader would drop, or read together with the lines after it.
struct Unreadable {
    std::size_t number; // from 1
    QByteArray text;
};

std::optional<Unreadable> FirstUnreadableLine(const QByteArray& contents)
{
    const std::vector<Line> lines =
        LinesOf(contents.startsWith(kByteOrderMark) ? contents.sliced(kByteOrderMark.size()) : contents);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QByteArray& text = lines[index].text;
        const QByteArray trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue;
        const bool isRead =
            trimmed.startsWith('[') ? trimmed.contains(']') : trimmed.contains('=') || IsComment(trimmed);
        if (!isRead || RunsOn(text))
            return Unreadable{index + 1, text};
    }
    return std::nullopt;
}

QByteArray ContentsOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first name beside the file that nothing has, so that no copy kept before is ever replaced.
std::optional<QString> KeepAside(const QString& fileName, const std::function<bool(const std::string&)>& keep)
{
    for (int count = 1; count <= kMostCopies; ++count) {
        const QString aside = fileName + ".damaged" + (count > 1 ? '-' + QString::number(count) : QString());
        const std::string hostName = QFile::encodeName(aside).toStdString();
        if (LinkStatusOf(hostName))
            continue;
        if (keep(hostName))
            return aside;
        if (!LinkStatusOf(hostName)) // not taken by another start in the meantime
            return std::nullopt;
    }
    return std::nullopt;
}

void Complain(const QString& fileName, const Unreadable& line, const std::optional<QString>& aside,
              std::string_view outcome)
{
    QString text = QString::fromUtf8(line.text);
    for (QChar& character : text) {
        if (!character.isPrint())
            character = u'?';
    }
    if (constexpr qsizetype kMost = 80; text.size() > kMost)
        text = text.left(kMost) + "...";
    const QString where = aside ? "it is kept as " + *aside : QStringLiteral("it could not be kept aside");
    SayOnStandardError(QString("line %1 of %2 cannot be read (%3); %4%5")
                           .arg(static_cast<qulonglong>(line.number))
                           .arg(fileName, text, where, QString::fromUtf8(outcome.data(), outcome.size()))
                           .toStdString());
}

// The values that the file's reader finds in these contents.
std::optional<QMap<QString, QVariant>> ValuesIn(const QString& scratchName, const QByteArray& contents)
{
    QFile scratch(scratchName);
    if (!scratch.open(QIODevice::WriteOnly) || scratch.write(contents) != contents.size() || !scratch.flush())
        return std::nullopt;
    scratch.close();
    const QSettings settings(scratchName, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString& path : settings.allKeys())
        values.insert(path, settings.value(path));
    return values;
}

// One value's section header and line, as the file's writer spells them.
struct Spelling {
    QByteArray header;
    QByteArray line;
    QByteArray name;
};

std::optional<Spelling> SpellingOf(const QString& scratchName, const QString& path, const QString& text)
{
    {
        QSettings settings(scratchName, QSettings::IniFormat);
        settings.setValue(path, text);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
    }
    const QList<QByteArray> lines = ContentsOf(scratchName).trimmed().split('\n');
    if (lines.size() != 2 || !lines[0].startsWith('[') || !lines[1].contains('='))
        return std::nullopt;
    return Spelling{lines[0], lines[1], lines[1].left(lines[1].indexOf('=')).trimmed()};
}

// Gives the value its new line where it stood, or adds one at the end of its section; a value without text goes.
void Edit(std::vector<Line>& lines, const Spelling& spelling, bool isKept)
{
    bool isInSection = false;
    bool isFound = false;
    std::optional<std::size_t> sectionEnd;
    for (std::size_t index = 0; index < lines.size();) {
        const QByteArray trimmed = lines[index].text.trimmed();
        if (trimmed.startsWith('[')) {
            isInSection = trimmed == spelling.header;
            if (isInSection)
                sectionEnd = index + 1;
        } else if (isInSection && !IsComment(trimmed) && trimmed.contains('=')) {
            const bool isThisValue = trimmed.left(trimmed.indexOf('=')).trimmed() == spelling.name;
            isFound = isFound || isThisValue;
            if (isThisValue && !isKept) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            if (isThisValue)
                lines[index].text = spelling.line;
            sectionEnd = index + 1;
        }
        ++index;
    }
    if (isFound || !isKept)
        return;
    if (!lines.empty() && lines.back().end.isEmpty())
        lines.back().end = "\n";
    const QByteArray end = lines.empty() ? QByteArray("\n") : lines.back().end;
    if (sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), Line{spelling.line, end});
        return;
    }
    if (!lines.empty() && !lines.back().text.trimmed().isEmpty())
        lines.push_back({{}, end});
    lines.push_back({spelling.header, end});
    lines.push_back({spelling.line, end});
}

} // namespace

RegistryFile::RegistryFile() : m_settings(FileName(), QSettings::IniFormat) {}

bool RegistryFile::HasKey(const QString& path) const
{
    const QString prefix = path + u'/';
    return std::ranges::any_of(m_settings.allKeys(),
                               [&](const QString& value) { return value.startsWith(prefix, Qt::CaseInsensitive); });
}

bool RegistryFile::CreateKey(const QString& path)
{
    return HasKey(path) || Store(path + kKeyMark, kNoText);
}

std::optional<QByteArray> RegistryFile::Read(const QString& path) const
{
    const QVariant value = m_settings.value(Respell(path));
    // A comma that was typed into the file without quotation marks makes a list.
    return value.isValid() ? Decode(value.toStringList().join(u", ")) : std::nullopt;
}

bool RegistryFile::Write(const QString& path, DWORD type, const QByteArray& bytes)
{
    return Read(path) == bytes || Change({{Respell(path), Encode(type, bytes)}});
}

bool RegistryFile::Delete(const QString& path)
{
    return Change({{Respell(path), std::nullopt}, {path.left(path.lastIndexOf(u'/')) + kKeyMark, kNoText}});
}

QString RegistryFile::Respell(const QString& path) const
{
    for (const QString& value : m_settings.allKeys()) {
        if (value.compare(path, Qt::CaseInsensitive) == 0)
            return value;
    }
    return path;
}

bool RegistryFile::Store(const QString& path, const QString& text)
{
    return Change({{path, text}});
}

bool RegistryFile::Change(const std::vector<ValueChange>& changes)
{
    const std::string file = QFile::encodeName(m_settings.fileName()).toStdString();
    if (file.empty())
        return false;
    std::error_code error;
    const auto before = std::filesystem::last_write_time(file, error);
    const InPlace inPlace = ChangeInPlace(changes);
    if (inPlace == InPlace::Unchanged)
        return true;
    const bool isDone = inPlace == InPlace::Written || (inPlace == InPlace::NotPossible && Rewrite(changes));
    // Another process tells by the size and the millisecond whether the file has changed, and a flag keeps the size.
    if (const auto later = before + std::chrono::milliseconds(1); std::filesystem::last_write_time(file, error) < later)
        std::filesystem::last_write_time(file, later, error);
    return isDone;
}

RegistryFile::InPlace RegistryFile::ChangeInPlace(const std::vector<ValueChange>& changes)
{
    const QString fileName = m_settings.fileName();
    const auto status = LinkStatusOf(QFile::encodeName(fileName).toStdString());
    QLockFile lock(fileName + ".lock"); // as the writer of the format takes it
    const QTemporaryDir scratch;
    if (!status || !S_ISREG(status->st_mode) || !scratch.isValid() || !lock.lock())
        return InPlace::NotPossible;
    const QByteArray contents = ContentsOf(fileName);
    auto wanted = ValuesIn(scratch.filePath("before.ini"), contents);
    if (contents.isEmpty() || !wanted)
        return InPlace::NotPossible;
    std::vector<Line> lines = LinesOf(contents);
    for (const ValueChange& change : changes) {
        const QString scratchName = scratch.filePath(QString("value%1.ini").arg(&change - changes.data()));
        const auto spelling = SpellingOf(scratchName, change.path, change.text.value_or(QString()));
        if (!spelling)
            return InPlace::NotPossible;
        Edit(lines, *spelling, change.text.has_value());
        if (change.text)
            wanted->insert(change.path, *change.text);
        else
            wanted->remove(change.path);
    }
    // Whatever the user wrote that this cannot place is left to the writer of the format.
    const QByteArray changed = Joined(lines);
    if (ValuesIn(scratch.filePath("after.ini"), changed) != wanted)
        return InPlace::NotPossible;
    if (changed == contents)
        return InPlace::Unchanged;
    StagedFile staged(QFile::encodeName(fileName).toStdString(), IfExists::Replace);
    return staged.Write(changed.toStdString()) && staged.Commit() ? InPlace::Written : InPlace::Failed;
}

bool RegistryFile::Rewrite(const std::vector<ValueChange>& changes)
{
    const QString fileName = m_settings.fileName();
    const std::string file = QFile::encodeName(fileName).toStdString();
    if (!HasRoomToRewrite(file))
        return false;
    // The writer would store what it could make of the file: what the user wrote is kept first.
    const QByteArray contents = ContentsOf(fileName);
    if (const auto unreadable = FirstUnreadableLine(contents)) {
        const auto aside = KeepAside(fileName, [&](const std::string& name) {
            StagedFile copy(name, IfExists::Fail);
            return copy.Write(contents.toStdString()) && copy.Commit();
        });
        Complain(fileName, *unreadable, aside, aside ? "" : ", so the change is not made");
        if (!aside)
            return false;
    }
    for (const ValueChange& change : changes) {
        if (change.text)
            m_settings.setValue(change.path, *change.text);
        else
            m_settings.remove(change.path);
    }
    m_settings.sync();
    return m_settings.status() != QSettings::AccessError;
}

void FurnishRegistry()
{
    const QString fileName = FileName();
    if (const auto unreadable = FirstUnreadableLine(ContentsOf(fileName))) {
        const auto aside = KeepAside(fileName, [&](const std::string& name) {
            return RenameWithoutReplacing(QFile::encodeName(fileName).toStdString(), name);
        });
        Complain(fileName, *unreadable, aside,
                 aside ? ", and the settings start from their defaults" : ", and is left as it is");
        if (!aside)
            return;
    }
    QSettings settings(fileName, QSettings::IniFormat);
    if (settings.contains(kFurnishedMark) || !HasRoomToRewrite(QFile::encodeName(fileName).toStdString()))
        return;
    for (const Default& value : kDefaults) {
        if (!settings.contains(value.path))
            settings.setValue(value.path, QLatin1StringView(value.text));
    }
    for (const Command& command : kCommands) {
        const QString path = "HKEY_LOCAL_MACHINE/" + ToQt(kCommandsKey).replace('\\', '/') + '/' + ToQt(command.name);
        if (!settings.contains(path))
            settings.setValue(path, ToQt(command.byDefault));
    }
}

} // namespace platform
