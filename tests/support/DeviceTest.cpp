/*
 * Sets up a temporary folder for each test, mounts a card in it and collects the debug output. The
 * file helpers turn a phone path into a host path with HostPath and then work on the host's files
 * directly. HostPath and CardFolder go by m_card, so both follow when UseCardOnOtherFileSystem
 * puts the card elsewhere. The debug listener and the readers of its text share m_output under
 * m_outputLock.
 */
#include "tests/support/DeviceTest.h"

#include "media/common/Log.h"
#include "platform/base/DebugListener.h"
#include "platform/files/HostFiles.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"
#include "tests/support/UiThread.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <ranges>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Memory is the one other file system that nearly every host has.
constexpr const char* kOtherFileSystem = "/dev/shm";

// A long run keeps only the newer part of its output.
constexpr std::size_t kMostOutput = 16 << 20;

// Empty when it cannot be made.
fs::path MakeTemporaryFolder(const fs::path& parent)
{
    // mkdtemp writes the new name over the six X's, so the pattern holds the real path afterwards.
    std::string pattern = parent / "lumetta-test-XXXXXX";
    return mkdtemp(pattern.data()) ? fs::canonical(pattern) : fs::path();
}

void LimitFileSize(std::optional<rlim_t> bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes, so it can be raised again without privileges. No value means
    // the hard limit, the highest allowed.
    limit.rlim_cur = bytes.value_or(limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

DeviceTest::DeviceTest() : m_folder(MakeTemporaryFolder(fs::temp_directory_path())), m_card(m_folder / "card")
{
    if (m_folder.empty())
        throw std::runtime_error("no temporary folder");
    // The listener holds a pointer to this fixture, so the destructor must take it away before
    // m_output goes.
    platform::SetDebugListener([this, print = std::getenv("LUMETTA_TRACE") != nullptr](std::string_view text) {
        const std::scoped_lock lock(m_outputLock);
        // Once more than 16 MiB are held, the oldest 8 MiB go together, so that not every new text
        // has to move the whole string.
        if (m_output.size() > kMostOutput)
            m_output.erase(0, kMostOutput / 2);
        m_output += text;
        if (print)
            platform::WriteToStandardError(text);
    });
    fs::create_directory(m_card);
    fs::create_directory(ScratchFolder());
    EXPECT_TRUE(platform::MountDevice(DeviceFolder(), m_card));
    OnUi([] {
        g_ptLogger = CPPCLog::getInstance();
        g_ptLogger->SetLogLevel(CPPCLog::kTraceThreshold);
    });
    // Drops what the set-up itself has written.
    ClearDebugOutput();
}

DeviceTest::~DeviceTest()
{
    // The limit belongs to the process and would outlast this test.
    AllowWrites();
    OnUi(CPPCLog::releaseInstance);
    platform::SetDebugListener({});
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    fs::remove_all(m_folder, error);
    fs::remove_all(m_otherFolder, error);
}

fs::path DeviceTest::HostPath(std::u16string_view path) const
{
    fs::path hostPath = DeviceFolder();
    for (const auto part : std::views::split(path, u'\\')) {
        const std::u16string_view name(part.begin(), part.end());
        // The card's name means the card only directly under the root; deeper down it is an
        // ordinary folder. Parts without a host name are left out.
        if (name == platform::kCardName && hostPath == DeviceFolder())
            hostPath = m_card;
        else if (const auto hostName = platform::ToHostName(name))
            hostPath /= *hostName;
    }
    return hostPath;
}

void DeviceTest::Write(std::u16string_view path, std::string_view contents) const
{
    fs::create_directories(HostPath(path).parent_path());
    std::ofstream file(HostPath(path), std::ios::binary);
    // The flush brings a failed write to light while the stream can still report it.
    EXPECT_TRUE(file << contents << std::flush) << HostPath(path);
}

void DeviceTest::MakeFolder(std::u16string_view path) const
{
    fs::create_directories(HostPath(path));
}

std::string DeviceTest::Contents(std::u16string_view path) const
{
    std::ostringstream contents;
    contents << std::ifstream(HostPath(path), std::ios::binary).rdbuf();
    return std::move(contents).str();
}

bool DeviceTest::Exists(std::u16string_view path) const
{
    // symlink_status does not follow a link, so a link to nothing exists too.
    return fs::exists(fs::symlink_status(HostPath(path)));
}

std::vector<std::u16string> DeviceTest::Names(std::u16string_view folder) const
{
    std::vector<std::u16string> names;
    std::error_code error;
    // After an error the iterator is at its end, so a missing folder gives an empty list.
    for (const auto& entry : fs::directory_iterator(HostPath(folder), error))
        names.push_back(platform::ToDeviceName(entry.path().filename().native()));
    std::ranges::sort(names);
    return names;
}

void DeviceTest::Remove(std::u16string_view path) const
{
    fs::remove_all(HostPath(path));
}

void DeviceTest::Move(std::u16string_view from, std::u16string_view to) const
{
    // Replaces a file that is already there, makes no folders, and throws when the two paths lie
    // on different file systems.
    fs::rename(HostPath(from), HostPath(to));
}

void DeviceTest::MakeLink(std::u16string_view path, std::u16string_view target) const
{
    fs::create_directories(HostPath(path).parent_path());
    // The target goes into the link as a full host path, and need not exist.
    fs::create_symlink(HostPath(target), HostPath(path));
}

void DeviceTest::MakeReadOnly(std::u16string_view path) const
{
    fs::permissions(HostPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

void DeviceTest::SetModified(std::u16string_view path, std::time_t time) const
{
    const timespec times[] = {{time, 0}, {time, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, HostPath(path).c_str(), times, 0), 0) << HostPath(path);
}

void DeviceTest::SetModified(std::u16string_view path, const SYSTEMTIME& time) const
{
    // The months of a tm count from 0 and its years from 1900: March 2009 becomes 2 and 109. With
    // -1, mktime finds out itself whether summer time applies.
    std::tm local{.tm_sec = time.wSecond,
                  .tm_min = time.wMinute,
                  .tm_hour = time.wHour,
                  .tm_mday = time.wDay,
                  .tm_mon = time.wMonth - 1,
                  .tm_year = time.wYear - 1900,
                  .tm_isdst = -1};
    SetModified(path, std::mktime(&local));
}

std::time_t DeviceTest::Modified(std::u16string_view path) const
{
    return platform::StatusOf(HostPath(path)).value_or(platform::Status{}).st_mtime;
}

void DeviceTest::PullCard() const
{
    // Only the name changes, so the contents survive until InsertCard renames the folder back.
    fs::rename(m_card, m_card.parent_path() / "pulled");
}

void DeviceTest::InsertCard() const
{
    fs::rename(m_card.parent_path() / "pulled", m_card);
}

bool DeviceTest::UseCardOnOtherFileSystem()
{
    const auto other = platform::StatusOf(kOtherFileSystem);
    const auto own = platform::StatusOf(m_folder);
    // Folders with the same st_dev share a file system, and a rename between them would simply
    // work.
    if (!other || !own || other->st_dev == own->st_dev)
        return false;
    m_otherFolder = MakeTemporaryFolder(kOtherFileSystem);
    if (m_otherFolder.empty())
        return false;
    // The first card's folder stays in m_folder and is removed with it at the end.
    m_card = m_otherFolder / "card";
    fs::create_directory(m_card);
    return platform::MountDevice(DeviceFolder(), m_card);
}

void DeviceTest::FailWritesAfter(std::size_t bytes)
{
    // The default action of SIGXFSZ ends the process. When it is ignored, a write beyond the limit
    // fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    LimitFileSize(bytes);
}

void DeviceTest::AllowWrites()
{
    LimitFileSize(std::nullopt);
}

std::string DeviceTest::DebugOutput() const
{
    const std::scoped_lock lock(m_outputLock);
    return m_output;
}

void DeviceTest::ClearDebugOutput()
{
    const std::scoped_lock lock(m_outputLock);
    m_output.clear();
}
