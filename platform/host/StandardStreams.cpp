// Started with standard input, output or error closed, the program would give their numbers to the first files that it
// opens, and a line for the user would go into one of them. So each is opened on nothing before anything else is.
#include <cerrno>
#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Before the constructors of every static of the program, which may open files; those of the libraries come first.
constexpr int kFirstOfTheProgram = 101;

// The openings are standard input, output and error from then on, and the process ends with them.
__attribute__((constructor(kFirstOfTheProgram))) void OpenClosedStandardStreams()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY); // the lowest free number is this one
    }
}

} // namespace
