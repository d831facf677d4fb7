#include "media/common/Log.h"

#include "platform/Errors.h"
#include "platform/Time.h"

CPPCLog* g_ptLogger = nullptr;

namespace {

constexpr std::size_t kLongestLine = 256;
constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::u16string_view kFailureText =
    u" =========  ERROR ===== \r\n _vsntprintf function  fail. Not process log information \r\n";

std::unique_ptr<CPPCLog> g_ptLogInstance;

} // namespace

CPPCLog* CPPCLog::getInstance()
{
    if (!g_ptLogInstance) {
        g_ptLogInstance.reset(new CPPCLog);
        g_ptLogInstance->Debug(u"CPPCLog::getInstance==>LOGGER CREATE.. LOGGER INSTANCE=[%x]", g_ptLogInstance.get());
    }
    return g_ptLogInstance.get();
}

void CPPCLog::releaseInstance()
{
    g_ptLogger = nullptr;
    g_ptLogInstance.reset();
}

CPPCLog::CPPCLog()
{
    m_szLine.reserve(kLongestLine + kLineEnd.size());
    const SYSTEMTIME now = GetLocalTime();
    NKDbgPrintfW(u"CPPCLog::CPPCLog==>FILE NAME=[%s] ============= \r\n",
                 Format(u"%04d%d%d%02d", now.wYear, now.wMonth, now.wDay, now.wHour));
}

CPPCLog::~CPPCLog()
{
    NKDbgPrintfW(u"CPPCLog::~CPPCLog==> ---------------------------- ");
}

void CPPCLog::LogLastError()
{
    OutputDebugStringW(FormatMessageW(GetLastError()));
}

void CPPCLog::WriteLog(const Level& level, std::u16string_view format, FormatArguments arguments)
{
    if (m_nLogLevel > level.highestThreshold || !m_bDebugOutput || !IsDebuggerListening())
        return;
    const std::scoped_lock lock(m_csLock);
    m_szLine.clear();
    AppendFormat(m_szLine, u"[%s] Thread Id=[%lx] ", {level.text, GetCurrentThreadId()});
    if (!AppendFormat(m_szLine, format, arguments) || m_szLine.size() > kLongestLine)
        m_szLine = kFailureText;
    m_szLine += kLineEnd;
    OutputDebugStringW(m_szLine);
}
