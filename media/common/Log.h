// The program's diagnostic log: one line a call, with its level and thread, on the debugger output.
#pragma once

#include "platform/Debug.h"
#include "platform/Threads.h"

#include <atomic>

class CPPCLog {
public:
    static CPPCLog* getInstance();
    static void releaseInstance();
    virtual ~CPPCLog();

    void SetLogLevel(int level) { m_nLogLevel = level; }
    void SetDebugOutput(bool on) { m_bDebugOutput = on; }

    void Debug(std::u16string_view format, const auto&... arguments) { WriteLog(kDebug, format, {arguments...}); }
    void Trace(std::u16string_view format, const auto&... arguments) { WriteLog(kTrace, format, {arguments...}); }
    void Info(std::u16string_view format, const auto&... arguments) { WriteLog(kInfo, format, {arguments...}); }
    void Error(std::u16string_view format, const auto&... arguments) { WriteLog(kError, format, {arguments...}); }

    // Writes the system's text for the last error, without a prefix.
    void LogLastError();

    // The threshold that the program runs with: everything but Debug is written.
    static constexpr int kTraceThreshold = 1;

private:
    struct Level {
        std::u16string_view text;
        int highestThreshold; // that still lets it through
    };
    static constexpr Level kDebug{u"DEBUG", 0};
    static constexpr Level kTrace{u"TRACE", kTraceThreshold};
    static constexpr Level kInfo{u"INFO", 2};
    static constexpr Level kError{u"ERROR", 4};

    CPPCLog();
    void WriteLog(const Level& level, std::u16string_view format, FormatArguments arguments);

    CRITICAL_SECTION m_csLock;
    std::atomic<bool> m_bDebugOutput = true;
    std::u16string m_szLine;
    std::atomic<int> m_nLogLevel = 0;
};

// Set by WinMain; null again once the logger is released.
extern CPPCLog* g_ptLogger;
