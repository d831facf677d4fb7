#include "platform/Debug.h"

#include "platform/base/DebugListener.h"
#include "platform/files/Descriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_lock;
platform::DebugListener g_listener;
std::atomic<bool> g_listening = false;

std::string_view SourceName(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
}

// A name may hold any character, but a message stays one line and does not drive the terminal: each control character
// shows as it is written in C, by its letter or by its code.
std::string OnOneLine(std::string_view line)
{
    constexpr std::pair<unsigned char, char> kLetters[] = {{'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};
    constexpr std::string_view kDigits("0123456789abcdef");
    constexpr unsigned char kSpace = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    // In UTF-8, U+0080 to U+009F are this byte followed by their own code.
    constexpr unsigned char kC1Lead = 0xC2;
    constexpr unsigned char kC1First = 0x80;
    constexpr unsigned char kC1Last = 0x9F;
    constexpr int kDigitBits = 4;
    constexpr unsigned char kLastDigit = 0xF;
    std::string shown;
    for (std::size_t index = 0; index < line.size(); ++index) {
        auto code = static_cast<unsigned char>(line[index]);
        const auto next = index + 1 < line.size() ? static_cast<unsigned char>(line[index + 1]) : 0;
        if (code == kC1Lead && next >= kC1First && next <= kC1Last)
            code = static_cast<unsigned char>(line[++index]);
        else if (code >= kSpace && code != kDelete) {
            shown += line[index];
            continue;
        }
        const auto* letter = std::ranges::find(kLetters, code, &std::pair<unsigned char, char>::first);
        if (letter != std::end(kLetters))
            shown += {'\\', letter->second};
        else
            shown += {'\\', 'x', kDigits[code >> kDigitBits], kDigits[code & kLastDigit]};
    }
    return shown;
}

std::string LineFor(std::string_view line)
{
    return "lumetta: " + OnOneLine(line) + '\n';
}

} // namespace

void platform::SetDebugListener(DebugListener listener)
{
    const std::scoped_lock lock(g_lock);
    g_listener = std::move(listener);
    g_listening = static_cast<bool>(g_listener);
}

void platform::WriteToStandardError(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{STDERR_FILENO, POLLOUT, 0};
            poll(&writable, 1, -1); // standard error may have been opened without waiting, but the trace waits
        } else if (written == 0 || errno != EINTR) {
            return;
        }
    }
}

void platform::SayOnStandardError(std::string_view line)
{
    const std::string text = LineFor(line);
    struct stat status {};
    if (fstat(STDERR_FILENO, &status) != 0)
        return;
    if (S_ISSOCK(status.st_mode)) {
        send(STDERR_FILENO, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } else if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
        // Opened anew, so that those who share standard error's own opening keep it as it was.
        const Descriptor own(open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (own)
            std::ignore = write(own.Get(), text.data(), text.size());
    } else {
        std::ignore = write(STDERR_FILENO, text.data(), text.size()); // a file does not stay full
    }
}

bool IsDebuggerListening()
{
    return g_listening;
}

void OutputDebugStringW(std::u16string_view text)
{
    const std::scoped_lock lock(g_lock);
    if (g_listener)
        g_listener(ToUtf8(text));
}

void ERRORMSG(std::u16string_view text, std::string_view file, int line)
{
    NKDbgPrintfW(u"ERROR: %s line %d: %s", SourceName(file), line, text);
}

bool DEBUGCHK(bool condition, std::string_view file, int line)
{
    if (!condition)
        NKDbgPrintfW(u"%s: DEBUGCHK failed in file %s at line %d \r\n", u"Lumetta", SourceName(file), line);
    return condition;
}
