#include "platform/registry/RegistryFile.h"

#include "platform/Registry.h"
#include "platform/base/DebugListener.h"
#include "platform/base/LastError.h"
#include "platform/base/QtTypes.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/Commands.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr QLatin1StringView kNumberMark("dword:");
constexpr QLatin1StringView kBytesMark("hex:");

// An INI file knows no empty keys, so a key that was created holds this value.
constexpr QLatin1StringView kKeyMark("/-");
constexpr QLatin1StringView kNoText("");

// More than anyone keeps, so that the search for a free name ends.
constexpr int kMostCopies = 1000;

// A change takes a few milliseconds; a lock held longer than this is another program's that does not let go.
constexpr std::chrono::seconds kLockPatience{5};
// Some file systems say nothing of a file that is closed, and a lock can be let go without a close.
constexpr std::chrono::milliseconds kLockLook{100};

// Of a line that cannot be read, as much as standard error shows.
constexpr qsizetype kMostShown = 80;

constexpr const char* kFurnishedMark = "HKEY_LOCAL_MACHINE/System/Furnished";

// Of the copy kept beside a file that cannot be read alike.
constexpr QLatin1StringView kDamagedEnding(".damaged");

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

// Empty without a device. A link is followed, so that the file that it leads to is the one changed.
std::string FileName()
{
    const auto folder = ToHostPath(kSystemFolder);
    if (!folder)
        return {};
    const std::string name = *folder + "/registry.ini";
    const auto status = LinkStatusOf(name);
    std::error_code error;
    const auto target = status && S_ISLNK(status->st_mode) ? std::filesystem::canonical(name, error).string() : name;
    return error ? name : target;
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

// The last error, for the user to read.
std::string Reason()
{
    const std::u16string text = FormatMessageW(GetLastError());
    return text.empty() ? "error " + std::to_string(GetLastError()) : QStringView(text).toUtf8().toStdString();
}

// A failure to read or change the file is said once a start, however many values it concerns.
void SayOnce(const std::string& line)
{
    static std::mutex mutex;
    static std::set<std::string> said;
    const std::scoped_lock lock(mutex);
    if (said.insert(line).second)
        SayOnStandardError(line);
}

std::string Quoted(const IniLine& line)
{
    const QString text = QString::fromUtf8(line.text);
    return (text.size() > kMostShown ? text.left(kMostShown) + "..." : text).toStdString();
}

std::string LineOf(const std::string& fileName, const IniLine& line)
{
    return "line " + std::to_string(line.number) + " of " + fileName;
}

std::optional<QByteArray> ReadAll(int file)
{
    constexpr qsizetype kChunk = 1 << 16;
    Status status{};
    if (fstat(file, &status) != 0)
        return FailWithErrno(), std::nullopt;
    if (static_cast<std::uint64_t>(status.st_size) > kLargestWholeFile)
        return Fail(ERROR_NOT_ENOUGH_MEMORY), std::nullopt;
    QByteArray contents;
    contents.reserve(status.st_size + kChunk);
    for (;;) {
        const qsizetype size = contents.size();
        if (static_cast<std::uint64_t>(size) > kLargestWholeFile)
            return Fail(ERROR_NOT_ENOUGH_MEMORY), std::nullopt;
        contents.resize(size + kChunk);
        const ssize_t count = read(file, contents.data() + size, kChunk);
        contents.resize(size + std::max<ssize_t>(count, 0));
        if (count < 0 && errno != EINTR)
            return FailWithErrno(), std::nullopt;
        if (count == 0)
            return contents;
    }
}

// A write changes the time of the change, whatever the file's own times are set to.
bool IsSame(const Status& one, const Status& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size &&
           one.st_mtim.tv_sec == other.st_mtim.tv_sec && one.st_mtim.tv_nsec == other.st_mtim.tv_nsec &&
           one.st_ctim.tv_sec == other.st_ctim.tv_sec && one.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
}

// The last reading of the file in this process, for as long as the file stays as it was: a start looks values up
// many times.
class LastReading {
public:
    // Never ended: the last reading of a large file would take long to free, for nothing, as the process ends.
    static LastReading& Everyone()
    {
        static auto& reading = *new LastReading;
        return reading;
    }

    std::shared_ptr<const IniText> Of(const std::string& fileName, const Status& status)
    {
        const std::scoped_lock lock(m_mutex);
        return m_text && fileName == m_fileName && IsSame(status, m_status) ? m_text : nullptr;
    }

    void Keep(const std::string& fileName, const Status& status, std::shared_ptr<const IniText> text)
    {
        const std::scoped_lock lock(m_mutex);
        m_fileName = fileName;
        m_status = status;
        m_text = std::move(text);
    }

private:
    std::mutex m_mutex;
    std::string m_fileName;
    Status m_status{};
    std::shared_ptr<const IniText> m_text;
};

// The text of an open file, from the last reading where it is the same.
std::shared_ptr<const IniText> TextOf(const std::string& fileName, int file)
{
    Status status{};
    if (fstat(file, &status) != 0)
        return FailWithErrno(), nullptr;
    if (auto known = LastReading::Everyone().Of(fileName, status))
        return known;
    auto contents = ReadAll(file);
    if (!contents)
        return nullptr;
    auto text = std::make_shared<const IniText>(*std::move(contents));
    LastReading::Everyone().Keep(fileName, status, text);
    return text;
}

// Whether another process's lock may be let go: the file is closed or replaced.
Descriptor WatchForLetGo(int file)
{
    Descriptor watch(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    constexpr std::uint32_t kLetGo = IN_CLOSE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    return watch && inotify_add_watch(watch.Get(), path.c_str(), kLetGo) >= 0 ? std::move(watch) : Descriptor();
}

enum class Locking { Held, TimedOut, Failed };

// Wakes as soon as the one who holds the lock lets it go.
Locking LockAtOnce(int file, std::chrono::steady_clock::time_point deadline)
{
    Descriptor watch;
    for (bool isWatched = false;; isWatched = true) {
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            return Locking::Held;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return FailWithErrno(), Locking::Failed;
        // Made after the first try, and then tried again before any wait.
        if (!isWatched) {
            watch = WatchForLetGo(file);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Locking::TimedOut;
        // Without a watch, nothing is heard, and the lock is looked at now and then.
        pollfd heard{watch.Get(), POLLIN, 0};
        if (poll(&heard, watch ? 1 : 0, static_cast<int>(std::min(left, kLockLook).count())) > 0) {
            std::array<char, 4096> events{};
            while (read(watch.Get(), events.data(), events.size()) > 0) {
            }
        }
    }
}

bool IsStillNamed(int file, const std::string& fileName)
{
    Status opened{};
    const auto named = StatusOf(fileName);
    return fstat(file, &opened) == 0 && named && named->st_dev == opened.st_dev && named->st_ino == opened.st_ino;
}

// One change at a time, across processes: the file is locked while it is read and replaced. The lock goes with the
// file that held it, so one that was replaced while this waited is opened again.
class ChangeLock {
public:
    explicit ChangeLock(const std::string& fileName)
    {
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        for (;;) {
            m_file = Descriptor(open(fileName.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, DEFFILEMODE));
            if (!m_file) {
                FailWithErrno();
                m_failure = fileName + " cannot be changed: " + Reason();
                return;
            }
            const Locking locking = LockAtOnce(m_file.Get(), deadline);
            if (locking == Locking::Held && IsStillNamed(m_file.Get(), fileName))
                return;
            if (locking == Locking::Held)
                continue;
            m_failure = fileName + " cannot be changed: " +
                        (locking == Locking::TimedOut
                             ? "another program has held it for " + std::to_string(kLockPatience.count()) + " s"
                             : Reason());
            m_file = Descriptor();
            return;
        }
    }

    bool IsHeld() const { return static_cast<bool>(m_file); }
    int File() const { return m_file.Get(); }
    const std::string& Failure() const { return m_failure; }

private:
    Descriptor m_file;
    std::string m_failure;
};

// A later start tells by its status that the file has changed, and other readers by its size and the millisecond of
// its change: the time of a change is at least a millisecond after the one before, as an inode and a size come again.
bool Replace(const std::string& fileName, int old, const QByteArray& contents)
{
    using namespace std::chrono;
    constexpr auto kTick = milliseconds(1);
    StagedFile staged(fileName, IfExists::Replace);
    Status before{};
    Status written{};
    if (!staged.Write(contents.data(), contents.size()) || fstat(old, &before) != 0 ||
        fstat(staged.FileDescriptor(), &written) != 0)
        return staged.Commit();
    const auto timeOf = [](const timespec& time) { return seconds(time.tv_sec) + nanoseconds(time.tv_nsec); };
    if (const auto later = timeOf(before.st_mtim) + kTick; timeOf(written.st_mtim) < later) {
        const timespec times[] = {{0, UTIME_OMIT},
                                  {static_cast<time_t>(duration_cast<seconds>(later).count()),
                                   static_cast<long>((later % seconds(1)).count())}};
        futimens(staged.FileDescriptor(), times);
    }
    return staged.Commit();
}

// Under the lock: the text is written where it differs, and kept as the file's last reading.
bool Store(const std::string& fileName, const ChangeLock& lock, const IniText& text, IniText changed)
{
    if (changed.Contents() == text.Contents())
        return true;
    if (!Replace(fileName, lock.File(), changed.Contents())) {
        SayOnce(fileName + " cannot be changed: " + Reason());
        return false;
    }
    if (const auto status = StatusOf(fileName))
        LastReading::Everyone().Keep(fileName, *status, std::make_shared<const IniText>(std::move(changed)));
    return true;
}

std::optional<IniText> Changed(const std::string& fileName, const IniText& text, const std::vector<IniChange>& changes)
{
    auto changed = text.ChangedText(changes);
    if (!changed) {
        const IniLine line = text.LastLineThatRunsOn().value_or(IniLine{});
        SayOnce(fileName + " cannot be changed: its line " + std::to_string(line.number) + " (" + Quoted(line) +
                ") takes in whatever follows it, so no value can be added after it");
    }
    return changed;
}

// The first name beside the file that nothing has, so that no copy kept before is ever replaced.
std::optional<std::string> SetAside(const std::string& fileName)
{
    for (int count = 1; count <= kMostCopies; ++count) {
        const std::string aside =
            fileName + kDamagedEnding.data() + (count > 1 ? '-' + std::to_string(count) : std::string());
        if (LinkStatusOf(aside))
            continue;
        if (RenameWithoutReplacing(fileName, aside))
            return aside;
        if (!LinkStatusOf(aside)) // not taken by another start in the meantime
            return std::nullopt;
    }
    return std::nullopt;
}

// The keys and values of a new registry that the file does not have yet, in the order of the writer of the format.
std::vector<IniChange> MissingDefaults(const IniText& text)
{
    std::map<QString, QString> missing;
    const auto addIfMissing = [&](const QString& path, const QString& value) {
        if (!text.Value(path))
            missing.emplace(path, value);
    };
    for (const Default& value : kDefaults)
        addIfMissing(value.path, value.text);
    for (const Command& command : kCommands) {
        addIfMissing("HKEY_LOCAL_MACHINE/" + ToQt(kCommandsKey).replace('\\', '/') + '/' + ToQt(command.name),
                     ToQt(command.byDefault));
    }
    std::vector<IniChange> changes;
    changes.reserve(missing.size());
    for (const auto& [path, value] : missing)
        changes.push_back({path, value});
    return changes;
}

} // namespace

RegistryFile::RegistryFile() : m_fileName(FileName()) {}

bool RegistryFile::HasKey(const QString& path) const
{
    const auto text = Text();
    return text && text->HasValuesBelow(path);
}

bool RegistryFile::CreateKey(const QString& path)
{
    return HasKey(path) || Change({{path + kKeyMark, kNoText}});
}

std::optional<QByteArray> RegistryFile::Read(const QString& path) const
{
    const auto text = Text();
    const auto value = text ? text->Value(path) : std::nullopt;
    return value ? Decode(*value) : std::nullopt;
}

bool RegistryFile::Write(const QString& path, DWORD type, const QByteArray& bytes)
{
    return Read(path) == bytes || Change({{path, Encode(type, bytes)}});
}

bool RegistryFile::Delete(const QString& path)
{
    return Change({{path, std::nullopt}, {path.left(path.lastIndexOf(u'/')) + kKeyMark, kNoText}});
}

std::shared_ptr<const IniText> RegistryFile::Text() const
{
    if (m_fileName.empty())
        return nullptr;
    const auto status = StatusOf(m_fileName);
    if (!status) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            SayOnce(m_fileName + " cannot be read: " + Reason());
        return nullptr;
    }
    if (auto known = LastReading::Everyone().Of(m_fileName, *status))
        return known;
    const Descriptor file(open(m_fileName.c_str(), O_RDONLY | O_CLOEXEC));
    auto text = file ? TextOf(m_fileName, file.Get()) : (FailWithErrno(), nullptr);
    if (!text && GetLastError() != ERROR_FILE_NOT_FOUND)
        SayOnce(m_fileName + " cannot be read: " + Reason());
    return text;
}

bool RegistryFile::Change(const std::vector<IniChange>& changes)
{
    if (m_fileName.empty())
        return false;
    const ChangeLock lock(m_fileName);
    if (!lock.IsHeld()) {
        SayOnce(lock.Failure());
        return false;
    }
    const auto text = TextOf(m_fileName, lock.File());
    if (!text) {
        SayOnce(m_fileName + " cannot be read: " + Reason());
        return false;
    }
    // What the user wrote stays as it is until a start has kept it aside.
    if (const auto unreadable = text->FirstUnreadableLine()) {
        SayOnce(LineOf(m_fileName, *unreadable) + " cannot be read (" + Quoted(*unreadable) +
                "), so the registry is not changed until the next start");
        return false;
    }
    auto changed = Changed(m_fileName, *text, changes);
    return changed && Store(m_fileName, lock, *text, *std::move(changed));
}

void FurnishRegistry()
{
    const std::string fileName = FileName();
    if (fileName.empty())
        return;
    const ChangeLock lock(fileName);
    if (!lock.IsHeld()) {
        SayOnce(lock.Failure());
        return;
    }
    auto text = TextOf(fileName, lock.File());
    if (!text) {
        SayOnce(fileName + " cannot be read: " + Reason());
        return;
    }
    if (const auto unreadable = text->FirstUnreadableLine()) {
        const auto aside = SetAside(fileName);
        SayOnStandardError(LineOf(fileName, *unreadable) + " cannot be read (" + Quoted(*unreadable) + "); " +
                           (aside ? "it is kept as " + *aside + ", and the settings start from their defaults"
                                  : std::string("it could not be kept aside, and is left as it is")));
        if (!aside)
            return;
        text = std::make_shared<const IniText>(QByteArray());
    } else if (const auto again = text->FirstValueGivenAgain()) {
        SayOnStandardError(LineOf(fileName, again->first) + " gives again the value of line " +
                           std::to_string(again->second.number) + " (" + Quoted(again->first) +
                           "); the later line counts");
    }
    if (text->Value(kFurnishedMark))
        return;
    if (auto changed = Changed(fileName, *text, MissingDefaults(*text)))
        Store(fileName, lock, *text, *std::move(changed));
}

} // namespace platform
