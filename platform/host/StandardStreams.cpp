// The standard streams as the program needs them, set before anything else is opened or written.
#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Before the constructors of every static of the program, which may open files; those of the libraries come first.
constexpr int kFirstOfTheProgram = 101;

// Started with standard input, output or error closed, the program would give their numbers to the first files that it
// opens, and a line for the user would go into one of them. The openings on nothing are the streams from then on.
void OpenClosedStreams()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY); // the lowest free number is this one
    }
}

// A line on standard error is often the last of the process, a library's too, as Xlib's when the display goes. Where
// standard error is a pipe or a terminal, it is opened anew without waiting, so that a full one that nobody reads never
// holds the end; whoever shares the old opening keeps it as it was. A pipe whose reader has gone fails the write and
// ends nothing; the programs that the gallery starts have every signal as it was.
void NeverWaitOnStandardError()
{
    std::signal(SIGPIPE, SIG_IGN);
    struct stat status {};
    const bool mayWait = fstat(STDERR_FILENO, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
    if (!mayWait)
        return;
    const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
        dup2(own, STDERR_FILENO); // which the program's children do not share
        close(own);
    }
}

__attribute__((constructor(kFirstOfTheProgram))) void PrepareStandardStreams()
{
    OpenClosedStreams();
    NeverWaitOnStandardError();
}

} // namespace
