#include "platform/registry/RegistryFile.h"

#include "platform/Registry.h"
#include "platform/base/DebugListener.h"
#include "platform/base/HostThreads.h"
#include "platform/base/QtTypes.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/Commands.h"
#include "platform/registry/IniText.h"

#include <QFile>
#include <QHash>
#include <QLockFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// A listing of at least twice this many paths is folded on several threads.
constexpr qsizetype kLeastFoldingShare = 2048;
constexpr unsigned kMostFoldingThreads = 4;

constexpr const char* kFurnishedMark = "HKEY_LOCAL_MACHINE/System/Furnished";

// Of the copies kept beside the file: of one that cannot be read whole, and of one that the writer rewrites.
constexpr QLatin1StringView kDamagedEnding(".damaged");
constexpr QLatin1StringView kOldEnding(".old");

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
std::optional<QString> KeepAside(const QString& fileName, QLatin1StringView ending,
                                 const std::function<bool(const std::string&)>& keep)
{
    for (int count = 1; count <= kMostCopies; ++count) {
        const QString aside = fileName + ending + (count > 1 ? '-' + QString::number(count) : QString());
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
    const auto aside = KeepAside(fileName, kDamagedEnding, keep);
    Complain(fileName, line, aside, aside ? ifKept : ifNot);
    return aside.has_value();
}

bool KeepCopy(const std::string& name, const QByteArray& contents)
{
    StagedFile copy(name, IfExists::Fail);
    return copy.Write(contents.toStdString()) && copy.Commit();
}

// The writer of the format drops whatever it does not read, so a file that the user wrote is kept byte for byte
// before the writer rewrites it, and standard error says so. False where it could not be kept.
bool KeepBeforeRewrite(const QString& fileName, const QByteArray& contents)
{
    const auto aside =
        KeepAside(fileName, kOldEnding, [&](const std::string& name) { return KeepCopy(name, contents); });
    SayOnStandardError(
        (aside ? fileName + " is written anew, as a change cannot be placed among its lines; it is kept as " + *aside
               : fileName + " cannot be kept aside, so a change that cannot be placed among its lines is not made")
            .toStdString());
    return aside.has_value();
}

// The registry's names are the same in any case, as Qt folds them. The file's paths, to find how it spells a value, or
// the names above one, at the cost of the names looked up, whatever the file's size.
class Spellings {
public:
    explicit Spellings(QStringList paths) : m_paths(std::move(paths)), m_folded(m_paths.size())
    {
        FoldPaths();
        m_values.reserve(m_paths.size());
        m_keys.reserve(m_paths.size());
        // From the last path to the first, so that the first of each folding is the one that stays.
        for (qsizetype index = m_paths.size() - 1; index >= 0; --index) {
            const QStringView folded = m_folded[index];
            m_values.insert(folded, index);
            for (qsizetype slash = folded.indexOf(u'/'); slash >= 0; slash = folded.indexOf(u'/', slash + 1))
                m_keys.insert(folded.left(slash), index);
        }
    }

    const QStringList& Paths() const { return m_paths; }

    // The file's own spelling of the value, where it has it.
    std::optional<QString> OfValue(const QString& path) const
    {
        const auto value = m_values.constFind(QStringView(path.toCaseFolded()));
        return value == m_values.cend() ? std::nullopt : std::optional(m_paths[*value]);
    }

    // As the file spells the value, or else with as many of its first names as the first value of the file to spell
    // the most of them, so that a new value is stored where the file has those.
    QString Of(const QString& path) const
    {
        if (auto value = OfValue(path))
            return *std::move(value);
        const QString folded = path.toCaseFolded();
        for (qsizetype end = folded.size(); end > 0; end = folded.lastIndexOf(u'/', end - 1)) {
            const QStringView names = QStringView(folded).left(end);
            const auto key = m_keys.constFind(names);
            const auto value = end < folded.size() ? m_values.constFind(names) : m_values.cend();
            const qsizetype first = std::min(key == m_keys.cend() ? m_paths.size() : *key,
                                             value == m_values.cend() ? m_paths.size() : *value);
            if (first < m_paths.size())
                return m_paths[first].left(end) + path.sliced(end);
        }
        return path;
    }

    bool HasValuesBelow(const QString& key) const { return m_keys.contains(QStringView(key.toCaseFolded())); }

private:
    // Qt's folding takes longer than the rest of the index, so a long listing is folded in parts, side by side.
    void FoldPaths()
    {
        const auto fold = [&](qsizetype begin, qsizetype end) {
            for (qsizetype index = begin; index < end; ++index)
                m_folded[index] = m_paths.at(index).toCaseFolded();
        };
        const qsizetype parts =
            std::clamp<qsizetype>(m_paths.size() / kLeastFoldingShare, 1, ThreadsAtMost(kMostFoldingThreads));
        const qsizetype share = m_paths.size() / parts + 1;
        std::vector<std::jthread> others;
        for (qsizetype part = 1; part < parts; ++part)
            others.emplace_back(fold, part * share, std::min((part + 1) * share, m_paths.size()));
        fold(0, std::min(share, m_paths.size()));
    }

    QStringList m_paths;
    std::vector<QString> m_folded;          // of each path, into which the names below look
    QHash<QStringView, qsizetype> m_values; // the first path of each folding
    QHash<QStringView, qsizetype> m_keys;   // the first path below the names of each folding
};

// The keys and values of a new registry that a file with these values does not have yet, spelt as it spells them.
std::vector<IniChange> MissingDefaults(const Spellings& spellings)
{
    std::vector<IniChange> missing;
    const auto addIfMissing = [&](const QString& path, const QString& text) {
        if (!spellings.OfValue(path))
            missing.push_back({spellings.Of(path), text});
    };
    for (const Default& value : kDefaults)
        addIfMissing(value.path, value.text);
    for (const Command& command : kCommands) {
        addIfMissing("HKEY_LOCAL_MACHINE/" + ToQt(kCommandsKey).replace('\\', '/') + '/' + ToQt(command.name),
                     ToQt(command.byDefault));
    }
    return missing;
}

bool IsFurnished(const Spellings& spellings)
{
    return spellings.OfValue(kFurnishedMark).has_value();
}

} // namespace

// Kept for as long as the file stays as it was: reading it takes as long as the file is, and a start looks values up
// many times.
struct RegistryFile::Known {
    std::shared_ptr<const Spellings> spellings;
    std::optional<IniValues> values; // where a whole reading of the very bytes that the file holds gave them
};

namespace {

using Known = RegistryFile::Known;

std::optional<Status> StatusOfFile(const QString& fileName)
{
    return StatusOf(QFile::encodeName(fileName).toStdString());
}

// The paths come from the reader's listing, where the file has changed since the last reading that this process knows
// of. Listing them also has the reader take in every section, as for the whole reading of a text, before any value is
// looked up: a value given in two sections would otherwise be read from whichever of them a look-up had it take in
// first.
class KnownReading {
public:
    static KnownReading& Everyone()
    {
        static KnownReading known;
        return known;
    }

    Known Of(const QString& fileName, const std::function<QStringList()>& listPaths)
    {
        const auto status = StatusOfFile(fileName);
        const std::scoped_lock lock(m_mutex);
        if (!status || !m_status || !IsSame(*status, *m_status) || fileName != m_fileName) {
            Keep(listPaths());
            m_known.values.reset();
            m_status = status;
            m_fileName = fileName;
        }
        return m_known;
    }

    // A reading of the file's bytes, made while the file had this status. Without one, its paths are kept should the
    // reader list them alike.
    std::shared_ptr<const Spellings> Offer(const QString& fileName, const IniText& text,
                                           const std::optional<Status>& status)
    {
        const std::scoped_lock lock(m_mutex);
        Keep(text.Paths());
        m_known.values = status ? std::optional(text.Values()) : std::nullopt;
        m_status = status;
        m_fileName = fileName;
        return m_known.spellings;
    }

    // A write changes the time of the change, whatever the file's own times are set to.
    static bool IsSame(const Status& one, const Status& other)
    {
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size &&
               one.st_mtim.tv_sec == other.st_mtim.tv_sec && one.st_mtim.tv_nsec == other.st_mtim.tv_nsec &&
               one.st_ctim.tv_sec == other.st_ctim.tv_sec && one.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
    }

private:
    // Most changes leave the paths as they were.
    void Keep(const QStringList& paths)
    {
        if (!m_known.spellings || m_known.spellings->Paths() != paths)
            m_known.spellings = std::make_shared<const Spellings>(paths);
    }

    std::mutex m_mutex;
    QString m_fileName;
    std::optional<Status> m_status;
    Known m_known;
};

// The file's status, where it is still as it was before its bytes were read.
std::optional<Status> StatusIfAsRead(const QString& fileName, const std::optional<Status>& before)
{
    const auto now = StatusOfFile(fileName);
    return now && before && KnownReading::IsSame(*now, *before) ? now : std::nullopt;
}

// A file that the user wrote, or that cannot be read whole, is dealt with here, under the writer's lock. False where
// the defaults are still to be written through the writer of the format.
bool FurnishInPlace(const QString& fileName)
{
    const FileLock lock(fileName);
    const auto before = StatusOfFile(fileName);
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
    const auto spellings = KnownReading::Everyone().Offer(fileName, *text, StatusIfAsRead(fileName, before));
    if (IsFurnished(*spellings))
        return true;
    const auto changed = text->Changed(MissingDefaults(*spellings));
    if (!changed)
        return !KeepBeforeRewrite(fileName, *contents);
    // A file that cannot be replaced now is furnished at a later start.
    if (!Replace(fileName, *changed))
        return true;
    if (const auto furnished = IniText::Read(*changed))
        KnownReading::Everyone().Offer(fileName, *furnished, StatusOfFile(fileName));
    return true;
}

// The reader forgets a file of many values as soon as nothing has it open, and would read it whole again for each
// access. One access keeps it open for the next, so that it is read once for each change.
const QString& KeptOpen(const QString& fileName)
{
    static std::mutex mutex;
    // Its owner is never ended: the one kept has nothing to write, and the reader's state ends before it would.
    static auto& kept = *new std::unique_ptr<QSettings>;
    const std::scoped_lock lock(mutex);
    if (!kept || kept->fileName() != fileName)
        kept = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    return fileName;
}

} // namespace

RegistryFile::RegistryFile() : m_fileName(FileName()) {}

bool RegistryFile::HasKey(const QString& path) const
{
    return Reading().spellings->HasValuesBelow(path);
}

bool RegistryFile::CreateKey(const QString& path)
{
    return HasKey(path) || Store(path + kKeyMark, kNoText);
}

std::optional<QByteArray> RegistryFile::Read(const QString& path) const
{
    const Known known = Reading();
    const QString spelt = known.spellings->Of(path);
    QVariant value;
    if (known.values && IsReadable(spelt)) {
        value = known.values->value(spelt);
    } else {
        // The reader takes the empty names out of any other path. It takes in every section before, as for a listing.
        if (known.values)
            Settings().allKeys();
        value = Settings().value(spelt);
    }
    // A comma that was typed into the file without quotation marks makes a list.
    return value.isValid() ? Decode(value.toStringList().join(u", ")) : std::nullopt;
}

bool RegistryFile::Write(const QString& path, DWORD type, const QByteArray& bytes)
{
    return Read(path) == bytes || Change({{Respell(path), Encode(type, bytes)}});
}

bool RegistryFile::Delete(const QString& path)
{
    return Change({{Respell(path), std::nullopt}, {Respell(path.left(path.lastIndexOf(u'/')) + kKeyMark), kNoText}});
}

Known RegistryFile::Reading() const
{
    return KnownReading::Everyone().Of(m_fileName, [&] { return Settings().allKeys(); });
}

QSettings& RegistryFile::Settings() const
{
    if (!m_settings)
        m_settings.emplace(KeptOpen(m_fileName), QSettings::IniFormat);
    return *m_settings;
}

QString RegistryFile::Respell(const QString& path) const
{
    return Reading().spellings->Of(path);
}

bool RegistryFile::Store(const QString& path, const QString& text)
{
    return Change({{Respell(path), text}});
}

bool RegistryFile::Change(const std::vector<IniChange>& changes)
{
    const std::string file = QFile::encodeName(m_fileName).toStdString();
    if (file.empty())
        return false;
    std::error_code error;
    const auto before = std::filesystem::last_write_time(file, error);
    const InPlace inPlace = ChangeInPlace(changes, before);
    if (inPlace == InPlace::Unchanged || inPlace == InPlace::Written)
        return true;
    const bool isDone = inPlace == InPlace::NotPossible && Rewrite(changes);
    MarkChanged(file, before);
    return isDone;
}

// Another process tells by the size and the millisecond whether the file has changed, and a flag keeps the size.
void RegistryFile::MarkChanged(const std::string& file, std::filesystem::file_time_type before)
{
    std::error_code error;
    if (const auto later = before + std::chrono::milliseconds(1); std::filesystem::last_write_time(file, error) < later)
        std::filesystem::last_write_time(file, later, error);
}

RegistryFile::InPlace RegistryFile::ChangeInPlace(const std::vector<IniChange>& changes,
                                                  std::filesystem::file_time_type before)
{
    const FileLock lock(m_fileName);
    if (!lock.IsHeld())
        return InPlace::Failed;
    const auto contents = UsersText(m_fileName);
    if (!contents)
        return InPlace::NotPossible;
    const auto text = IniText::Read(*contents);
    if (!text)
        return InPlace::Failed;
    // The writer would store what it could make of the file: what the user wrote is kept first.
    if (const auto& unreadable = text->FirstUnreadableLine()) {
        const bool isKept = SetAside(m_fileName, *unreadable, "", ", so the change is not made",
                                     [&](const std::string& name) { return KeepCopy(name, *contents); });
        return isKept ? InPlace::NotPossible : InPlace::Failed;
    }
    // Whatever the user wrote that this cannot place is left to the writer of the format, once it is kept.
    const auto changed = text->Changed(changes);
    if (!changed)
        return KeepBeforeRewrite(m_fileName, *contents) ? InPlace::NotPossible : InPlace::Failed;
    if (*changed == *contents)
        return InPlace::Unchanged;
    if (!Replace(m_fileName, *changed))
        return InPlace::Failed;
    MarkChanged(QFile::encodeName(m_fileName).toStdString(), before);
    // The reading that judged the change is the file's, until anything else changes the file.
    if (const auto written = IniText::Read(*changed))
        KnownReading::Everyone().Offer(m_fileName, *written, StatusOfFile(m_fileName));
    return InPlace::Written;
}

bool RegistryFile::Rewrite(const std::vector<IniChange>& changes)
{
    if (!HasRoomToRewrite(QFile::encodeName(m_fileName).toStdString()))
        return false;
    QSettings& settings = Settings();
    for (const IniChange& change : changes) {
        if (change.text)
            settings.setValue(change.path, *change.text);
        else
            settings.remove(change.path);
    }
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

void FurnishRegistry()
{
    const QString fileName = FileName();
    if (fileName.isEmpty() || FurnishInPlace(fileName))
        return;
    QSettings settings(fileName, QSettings::IniFormat);
    const Spellings spellings(settings.allKeys());
    if (IsFurnished(spellings) || !HasRoomToRewrite(QFile::encodeName(fileName).toStdString()))
        return;
    for (const IniChange& value : MissingDefaults(spellings))
        settings.setValue(value.path, value.text.value_or(QString()));
}

} // namespace platform
