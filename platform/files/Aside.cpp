#include "platform/files/Aside.h"

#include "platform/Errors.h"
#include "platform/files/HostFiles.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kPrefix = ".lumetta-";
constexpr std::string_view kSuffix = ".part";
constexpr std::size_t kDigits = 20;

std::string FreshPath(const std::string& folder)
{
    std::string number = std::to_string(QRandomGenerator::system()->generate64());
    number.insert(0, kDigits - number.size(), '0');
    return (folder + '/').append(kPrefix).append(number).append(kSuffix);
}

// The lock goes with the process, however that ends.
Descriptor LockFolder(const std::string& folder, int kind)
{
    Descriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return flock(opened.Get(), kind | LOCK_NB) == 0 ? std::move(opened) : Descriptor();
}

// A sweep holds its folder for as long as it takes to list and rename what it finds. A lock that is never given, as
// on a network's file system that lost it, is not waited for beyond this.
constexpr auto kLongestSweep = std::chrono::seconds(2);
constexpr auto kPause = std::chrono::milliseconds(5);

Descriptor LockFolderOnceSwept(const std::string& folder)
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestSweep;
    Descriptor locked = LockFolder(folder, LOCK_SH);
    while (!locked && errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPause);
        locked = LockFolder(folder, LOCK_SH);
    }
    return locked;
}

// A lock may not reach another computer. By the new name a writer there fails, rather than finish with files missing.
std::vector<std::string> ClaimAbandoned(const std::string& folder)
{
    std::vector<std::string> claimed;
    const Descriptor lock = LockFolder(folder, LOCK_EX);
    if (!lock)
        return claimed;
    for (const std::string& name : NamesIn(folder).value_or(std::vector<std::string>())) {
        if (!IsAsideName(name))
            continue;
        if (std::string path = FreshPath(folder); RenameWithoutReplacing((folder + '/').append(name), path))
            claimed.push_back(std::move(path));
    }
    return claimed;
}

} // namespace

// A sweep that is under way ends before the path is chosen, rather than find it and take it as abandoned.
Aside::Aside(const std::string& folder) : m_folder(LockFolderOnceSwept(folder)), m_path(FreshPath(folder)) {}

Aside::~Aside()
{
    const DWORD error = GetLastError();
    Discard(m_path);
    SetLastError(error);
}

bool IsAsideName(std::string_view hostName)
{
    return hostName.size() == kPrefix.size() + kDigits + kSuffix.size() && hostName.starts_with(kPrefix) &&
           hostName.find_first_not_of("0123456789", kPrefix.size()) == kPrefix.size() + kDigits &&
           hostName.ends_with(kSuffix);
}

bool MayBeStoredAsAside(std::string_view hostName)
{
    return IsAsideName(hostName.substr(0, hostName.find_last_not_of('.') + 1));
}

void SweepAsides(const std::string& folder)
{
    std::ranges::for_each(ClaimAbandoned(folder), Discard);
}

void Discard(const std::string& path)
{
    const auto status = LinkStatusOf(path);
    if (!status)
        return;
    if (!S_ISDIR(status->st_mode)) {
        unlink(path.c_str());
        return;
    }
    if ((status->st_mode & S_IRWXU) != S_IRWXU)
        chmod(path.c_str(), S_IRWXU);
    for (const std::string& name : NamesIn(path).value_or(std::vector<std::string>()))
        Discard((path + '/').append(name));
    rmdir(path.c_str());
}

} // namespace platform
