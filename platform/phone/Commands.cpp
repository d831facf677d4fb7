#include "platform/phone/Commands.h"

#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/base/DebugListener.h"
#include "platform/base/LastError.h"
#include "platform/base/QtTypes.h"
#include "platform/files/Mounts.h"
#include "platform/phone/SessionBus.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<int> runningCommands = 0;

constexpr char kNoProgram[] = "no program is set";

std::u16string LineOf(const Command& command)
{
    auto line = RegistryGetString(HKEY_LOCAL_MACHINE, kCommandsKey, command.name);
    return line ? *std::move(line) : std::u16string(command.byDefault);
}

QStringList WordsOf(const Command& command)
{
    return QProcess::splitCommand(ToQt(LineOf(command)));
}

// For the user of the command line, in one line, as a command that the gallery starts without a box fails unseen.
void SayCannotStart(const Command& command, std::string_view reason)
{
    SayOnStandardError(ToUtf8(kCommandsKey) + '\\' + ToUtf8(command.name) + " (" + ToUtf8(LineOf(command)) +
                       ") cannot be started: " + std::string(reason));
}

// Why the program is not found where it is looked for: on the PATH, for a name without a folder.
std::string WhyNotFound(const QString& program)
{
    if (!program.contains(u'/'))
        return "it is not on the PATH";
    return std::generic_category().message(access(QFile::encodeName(program).constData(), F_OK) == 0 ? EACCES : errno);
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

// Not through QProcess, whose arguments cannot hold a name that is no UTF-8. A program that cannot be run fails the
// start itself, as the C library's child reports why before it would run it; older versions of glibc gave it the
// child's status 127 instead, which no one can tell from a program's own.
#if defined(__GLIBC__) && !__GLIBC_PREREQ(2, 24)
#error "posix_spawn reports a program that cannot be run only from glibc 2.24 on"
#endif
bool Spawn(const Command& command, std::vector<std::string> words)
{
    std::vector<char*> arguments(words.size() + 1);
    std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });

    const SpawnSettings settings;
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &settings.files, &settings.attributes, arguments.data(),
                                   EnvironmentToPassOn().data());
    if (error != 0) {
        SayCannotStart(command, std::generic_category().message(error));
        errno = error;
        return FailWithErrno();
    }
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
    SayCannotStart(command, words.empty() ? kNoProgram : WhyNotFound(words.front()));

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
    if (access(file->c_str(), F_OK) != 0)
        return Fail(ERROR_FILE_NOT_FOUND);
    if (words.empty()) {
        SayCannotStart(command, kNoProgram);
        return Fail(ERROR_FILE_NOT_FOUND);
    }

    NKDbgPrintfW(u"Starting %s on %s\n", words.front(), *file);
    words.push_back(*file);
    return Spawn(command, std::move(words));
}

int RunningCommandCount()
{
    return runningCommands;
}

} // namespace platform
