#include "platform/Debug.h"

#include "platform/base/DebugListener.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_lock;
platform::DebugListener g_listener;
std::atomic<bool> g_listening = false;

std::string_view SourceName(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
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
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void platform::SayOnStandardError(std::string_view line)
{
    WriteToStandardError("lumetta: " + std::string(line) + '\n');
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
