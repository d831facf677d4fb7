#include "platform/registry/RegistryFile.h"

#include "platform/Registry.h"
#include "platform/base/DebugListener.h"
#include "platform/base/LastError.h"
#include "platform/base/QtTypes.h"
#include "platform/files/HostFiles.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/Commands.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr QLatin1StringView kNumberMark("dword:");
constexpr QLatin1StringView kBytesMark("hex:");

// An INI file knows no empty keys, so a key that was created holds this value.
constexpr QLatin1StringView kKeyMark("/-");
constexpr QLatin1StringView kNoText("");

// More than anyone keeps, so that the search for a free name ends.
constexpr int kMostCopies = 1000;
// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

// A change takes a few milliseconds; a lock held longer than this, in all, is another program's that does not let go.
constexpr std::chrono::seconds kLockPatience{5};
// Some file systems say nothing of a file that is closed, and a lock can be let go without a close.
constexpr std::chrono::milliseconds kLockLook{100};

// Of a line that cannot be read, as much as standard error shows.
constexpr qsizetype kMostShown = 80;
// A size is said in mebibytes, to a tenth above it, so that one just over the limit is not said to be the limit.
constexpr std::uint64_t kMebibyte = 1 << 20;
constexpr double kTenths = 10;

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

// Empty without a device. Links are followed to the file that they name, there or not, so that a change writes that
// file from beside it and the link stays; a link's target is taken from the folder of that link.
std::string FileName()
{
    const auto folder = ToHostPath(kSystemFolder);
    if (!folder)
        return {};
    std::filesystem::path name = *folder + "/registry.ini";
    std::error_code error;
    for (int link = 0; link < kMostLinks; ++link) {
        const std::filesystem::path target = std::filesystem::read_symlink(name, error);
        if (error)
            break;
        name = name.parent_path() / target;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(name, error);
    return (error ? name : resolved).string();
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

// What one start has said, how long it has waited for the lock and what it has yet to write; and the last reading of
// the file in this process, for as long as the file stays as it was, as a start looks values up many times. A start
// waits one patience in all. Once it has given up, what changes is kept, read back as written, and written with the
// first change that finds the file free, or at the end.
struct Start {
    std::mutex changing; // one change at a time in the process, so that none waits for another of its own
    std::mutex mutex;    // of the rest
    std::string fileName;
    std::set<std::string> said;
    Clock::duration waited{};
    std::vector<IniChange> kept;
    bool isFurnishing = false; // the defaults wait for the file too, to be added to it as it is then
    std::string readName;
    Status readStatus{};
    std::shared_ptr<const IniText> read;
};

// Never ended: the end of the program still writes what is kept, and the last reading of a large file would take long
// to free, for nothing, as the process ends.
Start& TheStart()
{
    static auto& start = *new Start;
    return start;
}

template <typename Use>
auto Locked(Use use)
{
    Start& start = TheStart();
    const std::scoped_lock lock(start.mutex);
    return use(start);
}

// A later change of a value takes the place of one kept before.
void Keep(const std::vector<IniChange>& changes)
{
    Locked([&](Start& start) {
        for (const IniChange& change : changes) {
            const QString folded = IniText::FoldedPath(change.path);
            std::erase_if(start.kept, [&](const IniChange& kept) { return IniText::FoldedPath(kept.path) == folded; });
            start.kept.push_back(change);
        }
    });
}

// What keeps the settings from being read or kept, and, from RunsOn on, what a line of the user's does.
enum class Cause {
    Unreadable,
    Unchangeable,
    Folder,
    NoFolder,
    TooLarge,
    Held,
    NotKept,
    RunsOn,
    KeptAside,
    NotKeptAside,
    DamagedInUse,
    GivenAgain,
    LeftOpen
};

struct Trouble {
    Cause cause;
    std::string detail; // the system's reason, a size, a copy's name, the values...
    IniLine line{};
    std::size_t number = 0;     // of another line, or of the lines that it takes in
    bool isAddedBefore = false; // what the start adds, before a line that takes in the rest
};

std::string Quoted(const IniLine& line)
{
    const QString text = QString::fromUtf8(line.text);
    return "(" + (text.size() > kMostShown ? text.left(kMostShown) + "..." : text).toStdString() + ")";
}

std::string LineText(const std::string& fileName, const Trouble& trouble)
{
    const std::string& detail = trouble.detail;
    const std::string line = "line " + std::to_string(trouble.line.number) + " of " + fileName + ' ';
    const std::string lines = trouble.number == 1 ? "line" : std::to_string(trouble.number) + " lines";
    switch (trouble.cause) {
    case Cause::Unreadable: return fileName + " cannot be read: " + detail;
    case Cause::Unchangeable: return fileName + " cannot be changed: " + detail;
    case Cause::Folder: return fileName + " is a folder, so the settings are neither read nor kept";
    case Cause::NoFolder:
        return fileName + " cannot be made, as its folder does not exist, so the settings are not kept";
    case Cause::TooLarge:
        return fileName + " is " + detail + " MiB, more than the " + std::to_string(kLargestWholeFile / kMebibyte) +
               " MiB that the registry reads, so the settings are neither read nor kept";
    case Cause::Held:
        return fileName + " is held by another program, and the start waits for it no longer (" +
               std::to_string(kLockPatience.count()) + " s in all): what changes is written once it is let go";
    case Cause::NotKept:
        return fileName + " could not be changed by the end, so these settings are not kept: " + detail;
    case Cause::RunsOn:
        return fileName + " cannot be changed: its line " + std::to_string(trouble.line.number) + ' ' +
               Quoted(trouble.line) +
               (trouble.number > 0 ? " leaves a quotation open, which takes in the " + lines +
                                         " below it as part of its value and whatever follows it"
                                   : " takes in whatever follows it") +
               ", so no value can be added after it";
    case Cause::KeptAside:
        return line + "cannot be read " + Quoted(trouble.line) + "; it is kept as " + detail +
               ", and the settings start from their defaults";
    case Cause::NotKeptAside:
        return line + "cannot be read " + Quoted(trouble.line) +
               ", so the settings are read from it as they are and none is kept, as it cannot be kept aside: " + detail;
    case Cause::DamagedInUse:
        return line + "cannot be read " + Quoted(trouble.line) +
               ", so the registry is not changed until the next start";
    case Cause::GivenAgain:
        return line + "gives again the value of line " + std::to_string(trouble.number) + ' ' + Quoted(trouble.line) +
               "; the later line counts";
    case Cause::LeftOpen:
        return line + "leaves a quotation open " + Quoted(trouble.line) + ", which takes in the " + lines +
               " below it as part of its value" +
               (trouble.isAddedBefore ? "; the defaults that the start adds go before it" : "");
    }
    return {};
}

// Each line once a start, and a damaged file once, whatever finds it.
void Say(const std::string& fileName, const Trouble& trouble)
{
    const std::string line = LineText(fileName, trouble);
    const bool isOfDamage = trouble.cause == Cause::KeptAside || trouble.cause == Cause::NotKeptAside ||
                            trouble.cause == Cause::DamagedInUse;
    if (Locked([&](Start& start) { return start.said.insert(isOfDamage ? "damaged" : line).second; }))
        SayOnStandardError(line);
}

// Why the file cannot be read or changed: what lies in its place, or else the last error, for the cause, or for the
// other where the file is there.
Trouble Failure(const std::string& fileName, Cause cause, std::optional<Cause> ifThere = std::nullopt)
{
    const std::string reason = Reason();
    const auto status = StatusOf(fileName);
    if (status && S_ISDIR(status->st_mode))
        return {Cause::Folder};
    if (status && static_cast<std::uint64_t>(status->st_size) > kLargestWholeFile)
        return {Cause::TooLarge,
                QString::number(std::ceil(status->st_size * kTenths / kMebibyte) / kTenths).toStdString()};
    if (!status && !StatusOf(HostFolderOf(fileName)))
        return {Cause::NoFolder};
    return {status && ifThere ? *ifThere : cause, reason};
}

// As the file gives them; a key that was created is named alone.
std::string Listed(const std::vector<IniChange>& changes)
{
    QStringList listed;
    for (const IniChange& change : changes) {
        const QString path = QString(change.path).replace(u'/', u'\\');
        listed.append(path.endsWith(u"\\-") ? path.chopped(2)
                      : change.text         ? path + u'=' + *change.text
                                            : path + " removed");
    }
    return listed.join(", ").toStdString();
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

std::shared_ptr<const IniText> LastReading(const std::string& fileName, const Status& status)
{
    return Locked([&](const Start& start) {
        return start.read && fileName == start.readName && IsSame(status, start.readStatus) ? start.read : nullptr;
    });
}

void KeepReading(const std::string& fileName, const Status& status, std::shared_ptr<const IniText> text)
{
    Locked([&](Start& start) {
        start.readName = fileName;
        start.readStatus = status;
        start.read = std::move(text);
    });
}

// The text of an open file, from the last reading where it is the same.
std::shared_ptr<const IniText> TextOf(const std::string& fileName, int file)
{
    Status status{};
    if (fstat(file, &status) != 0)
        return FailWithErrno(), nullptr;
    if (auto known = LastReading(fileName, status))
        return known;
    auto contents = ReadAll(file);
    if (!contents)
        return nullptr;
    auto text = std::make_shared<const IniText>(*std::move(contents));
    KeepReading(fileName, status, text);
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

enum class Locking { Held, TimedOut, Unopened, Failed };

// Wakes as soon as the one who holds the lock lets it go. What it waits is added to the time waited.
Locking LockAtOnce(int file, Clock::time_point deadline, Clock::duration& waited)
{
    const auto begun = Clock::now();
    Descriptor watch;
    for (bool isWatched = false;; isWatched = true) {
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            return waited += isWatched ? Clock::now() - begun : Clock::duration(), Locking::Held;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return FailWithErrno(), Locking::Failed;
        // Made after the first try, and then tried again before any wait.
        if (!isWatched) {
            watch = WatchForLetGo(file);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return waited += Clock::now() - begun, Locking::TimedOut;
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
    ChangeLock(const std::string& fileName, Clock::time_point deadline, Clock::duration& waited)
    {
        for (;;) {
            m_file = Descriptor(open(fileName.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, DEFFILEMODE));
            m_locking = m_file ? LockAtOnce(m_file.Get(), deadline, waited) : (FailWithErrno(), Locking::Unopened);
            if (m_locking != Locking::Held)
                m_file = Descriptor();
            if (m_locking != Locking::Held || IsStillNamed(m_file.Get(), fileName))
                return;
        }
    }

    Locking State() const { return m_locking; }
    int File() const { return m_file.Get(); }

private:
    Descriptor m_file;
    Locking m_locking = Locking::Failed;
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
    if (!Replace(fileName, lock.File(), changed.Contents()))
        return Say(fileName, Failure(fileName, Cause::Unchangeable)), false;
    if (const auto status = StatusOf(fileName))
        KeepReading(fileName, *status, std::make_shared<const IniText>(std::move(changed)));
    return true;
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
        if (const DWORD error = GetLastError(); !LinkStatusOf(aside)) // not taken by another start in the meantime
            return Fail(error), std::nullopt;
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

// The keys and values that a start adds, where the text is not furnished already, and then the changes.
std::vector<IniChange> Made(const IniText& text, bool furnishes, const std::vector<IniChange>& changes)
{
    auto made = furnishes && !text.Value(kFurnishedMark) ? MissingDefaults(text) : std::vector<IniChange>();
    made.insert(made.end(), changes.begin(), changes.end());
    return made;
}

enum class Outcome { Written, Held, Failed };

// Under the lock, with the file as it is then. The first of a start sets a damaged file aside and furnishes what the
// file lacks.
Outcome Commit(const std::string& fileName, const std::vector<IniChange>& changes, bool isFirst)
{
    Clock::duration waited{};
    const ChangeLock lock(
        fileName, Locked([](const Start& start) { return Clock::now() + kLockPatience - start.waited; }), waited);
    Locked([&](Start& start) { start.waited += waited; });
    if (lock.State() != Locking::Held) {
        const bool isHeld = lock.State() == Locking::TimedOut;
        // A file that is there and cannot be opened cannot be read.
        const auto ifThere = lock.State() == Locking::Unopened ? Cause::Unreadable : Cause::Unchangeable;
        Say(fileName, isHeld ? Trouble{Cause::Held} : Failure(fileName, Cause::Unchangeable, ifThere));
        return isHeld ? Outcome::Held : Outcome::Failed;
    }
    auto text = TextOf(fileName, lock.File());
    if (!text)
        return Say(fileName, Failure(fileName, Cause::Unreadable)), Outcome::Failed;
    if (const auto unreadable = text->FirstUnreadableLine()) {
        const auto aside = isFirst ? SetAside(fileName) : std::nullopt;
        if (!aside) {
            Say(fileName, {isFirst ? Cause::NotKeptAside : Cause::DamagedInUse, Reason(), *unreadable});
            return Outcome::Failed;
        }
        Say(fileName, {Cause::KeptAside, *aside, *unreadable});
        text = std::make_shared<const IniText>(QByteArray());
    }
    const bool furnishes = isFirst || Locked([](const Start& start) { return start.isFurnishing; });
    auto changed = text->ChangedText(Made(*text, furnishes, changes));
    if (!changed) {
        const auto open = text->QuotationLeftOpen();
        Say(fileName, {Cause::RunsOn, {}, text->LastLineThatRunsOn().value_or(IniLine{}), open ? open->second : 0});
        return Outcome::Failed;
    }
    return Store(fileName, lock, *text, *std::move(changed)) ? Outcome::Written : Outcome::Failed;
}

// The file's text as it is now, which needs no lock, as the file is only ever replaced whole: empty where there is no
// file yet, and none where it cannot be read, which is said.
std::shared_ptr<const IniText> TextNow(const std::string& fileName)
{
    const auto status = StatusOf(fileName);
    if (auto known = status ? LastReading(fileName, *status) : nullptr)
        return known;
    const Descriptor file(status ? open(fileName.c_str(), O_RDONLY | O_CLOEXEC) : -1);
    if (auto text = file ? TextOf(fileName, file.Get()) : (FailWithErrno(), nullptr))
        return text;
    // Not yet made, or set aside by another start a moment ago.
    if (GetLastError() == ERROR_FILE_NOT_FOUND)
        return std::make_shared<const IniText>(QByteArray());
    return Say(fileName, Failure(fileName, Cause::Unreadable)), nullptr;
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

// With what the start keeps to write, as the registry answers what was written.
std::shared_ptr<const IniText> RegistryFile::Text() const
{
    auto text = m_fileName.empty() ? nullptr : TextNow(m_fileName);
    const auto [kept, furnishes] = Locked([](const Start& start) { return std::pair(start.kept, start.isFurnishing); });
    if (!text || (kept.empty() && !furnishes))
        return text;
    auto changed = text->ChangedText(Made(*text, furnishes, kept));
    return changed ? std::make_shared<const IniText>(*std::move(changed)) : text;
}

// What cannot be written while another program holds the file is kept for the first change that finds it free.
bool RegistryFile::Change(const std::vector<IniChange>& changes)
{
    if (m_fileName.empty())
        return false;
    const std::scoped_lock changing(TheStart().changing);
    std::vector<IniChange> all = Locked([](const Start& start) { return start.kept; });
    all.insert(all.end(), changes.begin(), changes.end());
    const Outcome outcome = Commit(m_fileName, all, false);
    if (outcome == Outcome::Held)
        Keep(changes);
    if (outcome == Outcome::Written)
        Locked([](Start& start) { start.kept.clear(), start.isFurnishing = false; });
    return outcome != Outcome::Failed;
}

void FurnishRegistry()
{
    FinishRegistry();
    const std::string fileName = FileName();
    Locked([&](Start& start) {
        start.fileName = fileName;
        start.said.clear();
        start.waited = {};
        start.isFurnishing = false;
    });
    const auto text = fileName.empty() ? nullptr : TextNow(fileName);
    if (!text)
        return;
    const auto unreadable = text->FirstUnreadableLine();
    if (!unreadable) {
        if (const auto again = text->FirstValueGivenAgain())
            Say(fileName, {Cause::GivenAgain, {}, again->first, again->second.number});
        // Where the start cannot add its defaults even before it, that change says so, with the lines it takes in.
        if (const auto open = text->QuotationLeftOpen()) {
            const bool furnishes = !text->Value(kFurnishedMark);
            const bool isAddedBefore = furnishes && text->Changed(MissingDefaults(*text));
            if (!furnishes || isAddedBefore)
                Say(fileName, {Cause::LeftOpen, {}, open->first, open->second, isAddedBefore});
        }
        if (text->Value(kFurnishedMark))
            return;
    }
    const std::scoped_lock changing(TheStart().changing);
    if (Commit(fileName, {}, true) != Outcome::Held)
        return;
    if (unreadable)
        Say(fileName, {Cause::NotKeptAside, "another program holds it", *unreadable});
    else
        Locked([](Start& start) { start.isFurnishing = true; });
}

void FinishRegistry()
{
    const std::scoped_lock changing(TheStart().changing);
    const auto [fileName, kept, furnishes] =
        Locked([](const Start& start) { return std::tuple(start.fileName, start.kept, start.isFurnishing); });
    if ((!kept.empty() || furnishes) && Commit(fileName, kept, false) != Outcome::Written && !kept.empty())
        Say(fileName, {Cause::NotKept, Listed(kept)});
    Locked([](Start& start) { start.kept.clear(), start.isFurnishing = false; });
}

} // namespace platform
