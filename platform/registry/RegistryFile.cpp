#include "platform/registry/RegistryFile.h"

#include "platform/Registry.h"
#include "platform/base/DebugListener.h"
#include "platform/base/QtTypes.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/Commands.h"
#include "platform/registry/IniText.h"

#include <QFile>
#include <QLockFile>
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

void Complain(const QString& fileName, const UnreadableLine& line, const std::optional<QString>& aside,
              std::string_view outcome)
{
    // Standard error shows the line's control characters escaped, as it does those of any name.
    QString text = QString::fromUtf8(line.text);
    if (constexpr qsizetype kMost = 80; text.size() > kMost)
        text = text.left(kMost) + "...";
    const QString where = aside ? "it is kept as " + *aside : QStringLiteral("it could not be kept aside");
    SayOnStandardError(QString("line %1 of %2 cannot be read (%3); %4%5")
                           .arg(static_cast<qulonglong>(line.number))
                           .arg(fileName, text, where, QString::fromUtf8(outcome.data(), outcome.size()))
                           .toStdString());
}

// Taken as the writer of the format takes it, so that one start at a time reads and changes the file.
class FileLock {
public:
    explicit FileLock(const QString& fileName) : m_lock(fileName + ".lock") { m_isHeld = m_lock.lock(); }
    bool IsHeld() const { return m_isHeld; }

private:
    QLockFile m_lock;
    bool m_isHeld;
};

// None where the file holds nothing of the user's to keep. A link is left to the writer of the format.
std::optional<QByteArray> UsersText(const QString& fileName)
{
    const auto status = LinkStatusOf(QFile::encodeName(fileName).toStdString());
    QByteArray contents = status && S_ISREG(status->st_mode) ? ContentsOf(fileName) : QByteArray();
    return contents.isEmpty() ? std::nullopt : std::optional(std::move(contents));
}

bool Replace(const QString& fileName, const QByteArray& contents)
{
    StagedFile staged(QFile::encodeName(fileName).toStdString(), IfExists::Replace);
    return staged.Write(contents.toStdString()) && staged.Commit();
}

// What the user wrote is kept under a name of its own before anything reads past it, and standard error says so.
bool SetAside(const QString& fileName, const UnreadableLine& line, std::string_view ifKept, std::string_view ifNot,
              const std::function<bool(const std::string&)>& keep)
{
    const auto aside = KeepAside(fileName, keep);
    Complain(fileName, line, aside, aside ? ifKept : ifNot);
    return aside.has_value();
}

// The keys and values of a new registry that a file does not have yet.
std::vector<IniChange> MissingDefaults(const std::function<bool(const QString&)>& has)
{
    std::vector<IniChange> missing;
    for (const Default& value : kDefaults) {
        if (!has(value.path))
            missing.push_back({value.path, QString(value.text)});
    }
    for (const Command& command : kCommands) {
        const QString path = "HKEY_LOCAL_MACHINE/" + ToQt(kCommandsKey).replace('\\', '/') + '/' + ToQt(command.name);
        if (!has(path))
            missing.push_back({path, ToQt(command.byDefault)});
    }
    return missing;
}

// A file that the user wrote, or that cannot be read whole, is dealt with here, under the writer's lock. False where
// the defaults are still to be written through the writer of the format.
bool FurnishInPlace(const QString& fileName)
{
    const FileLock lock(fileName);
    const auto contents = UsersText(fileName);
    if (!lock.IsHeld() || !contents)
        return !lock.IsHeld();
    const auto text = IniText::Read(*contents);
    if (!text)
        return true;
    if (const auto& unreadable = text->FirstUnreadableLine()) {
        return !SetAside(fileName, *unreadable, ", and the settings start from their defaults",
                         ", and is left as it is", [&](const std::string& name) {
                             return RenameWithoutReplacing(QFile::encodeName(fileName).toStdString(), name);
                         });
    }
    if (text->Values().contains(kFurnishedMark))
        return true;
    const auto changed =
        text->Changed(MissingDefaults([&](const QString& path) { return text->Values().contains(path); }));
    return changed && Replace(fileName, *changed);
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

bool RegistryFile::Change(const std::vector<IniChange>& changes)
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

RegistryFile::InPlace RegistryFile::ChangeInPlace(const std::vector<IniChange>& changes)
{
    const QString fileName = m_settings.fileName();
    const FileLock lock(fileName);
    if (!lock.IsHeld())
        return InPlace::Failed;
    const auto contents = UsersText(fileName);
    if (!contents)
        return InPlace::NotPossible;
    const auto text = IniText::Read(*contents);
    if (!text)
        return InPlace::Failed;
    // The writer would store what it could make of the file: what the user wrote is kept first.
    if (const auto& unreadable = text->FirstUnreadableLine()) {
        const bool isKept =
            SetAside(fileName, *unreadable, "", ", so the change is not made", [&](const std::string& name) {
                StagedFile copy(name, IfExists::Fail);
                return copy.Write(contents->toStdString()) && copy.Commit();
            });
        return isKept ? InPlace::NotPossible : InPlace::Failed;
    }
    // Whatever the user wrote that this cannot place is left to the writer of the format.
    const auto changed = text->Changed(changes);
    if (!changed)
        return InPlace::NotPossible;
    if (*changed == *contents)
        return InPlace::Unchanged;
    return Replace(fileName, *changed) ? InPlace::Written : InPlace::Failed;
}

bool RegistryFile::Rewrite(const std::vector<IniChange>& changes)
{
    if (!HasRoomToRewrite(QFile::encodeName(m_settings.fileName()).toStdString()))
        return false;
    for (const IniChange& change : changes) {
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
    if (fileName.isEmpty() || FurnishInPlace(fileName))
        return;
    QSettings settings(fileName, QSettings::IniFormat);
    if (settings.contains(kFurnishedMark) || !HasRoomToRewrite(QFile::encodeName(fileName).toStdString()))
        return;
    for (const IniChange& value : MissingDefaults([&](const QString& path) { return settings.contains(path); }))
        settings.setValue(value.path, value.text.value_or(QString()));
}

} // namespace platform
