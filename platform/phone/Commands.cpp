#include "platform/phone/Commands.h"

#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/Registry.h"
#include "platform/base/LastError.h"
#include "platform/base/QtTypes.h"
#include "platform/files/Mounts.h"
#include "platform/phone/SessionBus.h"

#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<int> runningCommands = 0;

QStringList WordsOf(const Command& command)
{
    const auto line = RegistryGetString(HKEY_LOCAL_MACHINE, kCommandsKey, command.name);
    return QProcess::splitCommand(ToQt(line ? *line : command.byDefault));
}

// A program started with these outlives the gallery, and shares neither its terminal nor its files.
class SpawnSettings {
public:
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&files);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&files, stream, "/dev/null", O_RDWR, 0);
        posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
    }

    posix_spawn_file_actions_t files{};
    posix_spawnattr_t attributes{};
};

void Reap(pid_t child)
{
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    --runningCommands;
}

// Ends with a null.
std::vector<char*> EnvironmentToPassOn()
{
    std::vector<char*> entries;
    for (char** entry = environ; *entry; ++entry) {
        if (!ForbidsStartingBus(*entry))
            entries.push_back(*entry);
    }
    entries.push_back(nullptr);
    return entries;
}

// Not through QProcess, whose arguments cannot hold a name that is no UTF-8.
bool Spawn(std::vector<std::string> words)
{
    std::vector<char*> arguments(words.size() + 1);
    std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });

    const SpawnSettings settings;
    pid_t child = 0;
    errno = posix_spawnp(&child, arguments[0], &settings.files, &settings.attributes, arguments.data(),
                         EnvironmentToPassOn().data());
    if (errno != 0)
        return FailWithErrno();
    ++runningCommands;
    std::thread(Reap, child).detach();
    return true;
}

} // namespace

bool RequireCommand(const Command& command)
{
    const QStringList words = WordsOf(command);
    if (!words.empty() && !QStandardPaths::findExecutable(words.front()).isEmpty())
        return true;

    const std::u16string problem =
        words.empty() ? u"No program is set for this."
                      : Format(u"The program \"%s\" is not installed.", words.front().toStdU16String());
    MessageBoxW(GetForegroundWindow(),
                Format(u"%s You can name one as the command \"%s\" in \\Windows\\registry.ini.", problem, command.name),
                command.title, MB_OK | MB_ICONWARNING);
    return Fail(ERROR_FILE_NOT_FOUND);
}

bool StartCommand(const Command& command, std::u16string_view path)
{
    const auto file = ToHostPath(path);
    if (!file)
        return false;
    std::vector<std::string> words;
    for (const QString& word : WordsOf(command))
        words.push_back(word.toStdString());
    if (words.empty() || access(file->c_str(), F_OK) != 0)
        return Fail(ERROR_FILE_NOT_FOUND);

    NKDbgPrintfW(u"Starting %s on %s\n", words.front(), *file);
    words.push_back(*file);
    return Spawn(std::move(words));
}

int RunningCommandCount()
{
    return runningCommands;
}

} // namespace platform
