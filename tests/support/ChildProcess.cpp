/*
 * Starts a program with posix_spawnp and sends its output into memory files, which the parent can
 * read at any time. HasEnded is the one place that stores the wait status in m_status; WaitForEnd
 * polls it, and ExitStatus, EndingSignal and Signal rely on what it stored. So the exit status is
 * known only after HasEnded or WaitForEnd has seen the end. RunsToSuccess puts these steps
 * together for a test.
 */
#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kPollingInterval(5);

// The output is kept in memory, which the child can fill without waiting for anyone to read it.
int MakeOutputFile()
{
    // The child gets copies made by dup2, which do not carry the close-on-exec flag.
    return memfd_create("output", MFD_CLOEXEC);
}

std::string Contents(int file)
{
    std::string contents;
    struct stat status {};
    if (file < 0 || fstat(file, &status) != 0)
        return contents;
    contents.resize(static_cast<std::size_t>(status.st_size));
    // pread leaves the file offset alone. The child's descriptor shares that offset, so a read
    // that moved it would shift where the child writes next.
    const ssize_t read = pread(file, contents.data(), contents.size(), 0);
    // Fewer bytes than the size may come, and an error gives -1, which counts as empty.
    contents.resize(static_cast<std::size_t>(std::max<ssize_t>(read, 0)));
    return contents;
}

std::vector<std::string> EnvironmentFor(const ChildProcess::Settings& settings)
{
    std::vector<std::string> entries;
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
    for (char** entry = environ; settings.keepsOwnEnvironment && *entry; ++entry) {
        // An inherited entry gives way to a given one of the same name: with HOME=/tmp given, this
        // process's own HOME is left out.
        const auto isSetAnew = [&](const std::string& given) { return nameOf(given) == nameOf(*entry); };
        if (std::ranges::none_of(settings.environment, isSetAnew))
            entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), settings.environment.begin(), settings.environment.end());
    return entries;
}

// Ends with a null.
std::vector<char*> Pointers(std::vector<std::string>& words)
{
    // The pointers lead into the words themselves, so the words must outlive the call that uses
    // them and stay unchanged.
    std::vector<char*> pointers(words.size() + 1);
    std::ranges::transform(words, pointers.begin(), [](std::string& word) { return word.data(); });
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const Settings& settings)
    : m_output(MakeOutputFile()), m_errors(settings.mergesErrors ? -1 : MakeOutputFile())
{
    posix_spawn_file_actions_t files{};
    posix_spawn_file_actions_init(&files);
    if (settings.closesStandardStreams) {
        posix_spawn_file_actions_addclosefrom_np(&files, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // The copies come before closefrom, which closes the originals in the child.
        posix_spawn_file_actions_adddup2(&files, m_output, STDOUT_FILENO);
        // An explicit descriptor wins over merging.
        const int errors = settings.errors >= 0 ? settings.errors : settings.mergesErrors ? m_output : m_errors;
        posix_spawn_file_actions_adddup2(&files, errors, STDERR_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    }
    if (!settings.folder.empty())
        posix_spawn_file_actions_addchdir_np(&files, settings.folder.c_str());
    // A broken pipe ends the child as it ends a program that a shell starts, whatever this process does with it.
    posix_spawnattr_t attributes{};
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without the flag the set of default signals has no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words = command;
    std::vector<std::string> environment = EnvironmentFor(settings);
    // An empty command stops here, before words[0] is read. The id is unspecified after a failed
    // start, so it is put back to 0.
    if (words.empty() || posix_spawnp(&m_id, words[0].c_str(), &files, &attributes, Pointers(words).data(),
                                      Pointers(environment).data()) != 0)
        m_id = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
}

ChildProcess::~ChildProcess()
{
    // Waiting after the kill collects the child, which would otherwise remain as a zombie.
    if (!HasEnded()) {
        Signal(SIGKILL);
        waitpid(m_id, nullptr, 0);
    }
    for (const int file : {m_output, m_errors}) {
        if (file >= 0)
            close(file);
    }
}

bool ChildProcess::HasEnded()
{
    int status = 0;
    // waitpid gives the status of an ended child only once, and the id may then go to another
    // process. So it is not asked again after m_status is set.
    if (m_id != 0 && !m_status && waitpid(m_id, &status, WNOHANG) == m_id)
        m_status = status;
    return m_id == 0 || m_status;
}

bool ChildProcess::WaitForEnd(std::chrono::milliseconds patience)
{
    // Adding kForever to the present time would overflow, so it becomes the latest time point
    // instead.
    const auto deadline = patience == kForever ? std::chrono::steady_clock::time_point::max()
                                               : std::chrono::steady_clock::now() + patience;
    while (!HasEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollingInterval);
    // Asks once more, so an end during the last sleep still counts.
    return HasEnded();
}

void ChildProcess::Signal(int signal) const
{
    // kill with the id 0 would signal this process's whole group.
    if (m_id != 0 && !m_status)
        kill(m_id, signal);
}

int ChildProcess::ExitStatus() const
{
    // A raw status of 0x300 is an exit with 3. The result is -1 also while no end has been noted.
    return m_status && WIFEXITED(*m_status) ? WEXITSTATUS(*m_status) : -1;
}

int ChildProcess::EndingSignal() const
{
    return m_status && WIFSIGNALED(*m_status) ? WTERMSIG(*m_status) : 0;
}

std::string ChildProcess::Output() const
{
    return Contents(m_output);
}

std::string ChildProcess::Errors() const
{
    return Contents(m_errors);
}

std::optional<std::string> ChildProcess::FirstLine(std::chrono::milliseconds patience) const
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;; std::this_thread::sleep_for(kPollingInterval)) {
        // Looks before it checks the time, so even a patience of zero gets one look.
        const std::string output = Output();
        if (const std::size_t end = output.find('\n'); end != std::string::npos)
            return output.substr(0, end);
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
    }
}

testing::AssertionResult RunsToSuccess(const std::vector<std::string>& command, ChildProcess::Settings settings)
{
    // Puts errors and output in one file, so that a failure shows them in the order of writing.
    settings.mergesErrors = true;
    ChildProcess child(command, settings);
    std::string line;
    for (const std::string& word : command)
        line += (line.empty() ? "" : " ") + word;
    if (child.Id() == 0)
        return testing::AssertionFailure() << "could not start " << line;
    child.WaitForEnd(ChildProcess::kForever);
    if (child.ExitStatus() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << line << "\nended with status " << child.ExitStatus() << ", signal "
                                       << child.EndingSignal() << ":\n"
                                       << child.Output();
}
