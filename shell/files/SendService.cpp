#include "shell/files/SendService.h"

#include "media/library/MediaItem.h"
#include "platform/Errors.h"
#include "platform/Programs.h"
#include "platform/Threads.h"
#include "platform/Windows.h"

namespace {

constexpr int kWindowSearches = 10;
constexpr DWORD kWindowSearchPause = 100;

std::unique_ptr<CSendService> g_ptSendService;

bool IsFile(const CMediaItem& item)
{
    return item.GetMediaType() != MEDIA_TYPE_FOLDER;
}

// Starts the tool when it is not running; null when it does not come.
HWND SharingToolWindow()
{
    if (!FindWindowW(kSharingTool.className) &&
        !ShellExecuteEx({.lpVerb = u"open", .lpFile = kSharingTool.program, .nShow = SW_SHOWNORMAL}))
        return nullptr;
    for (int i = 0; i < kWindowSearches; ++i) {
        if (const HWND tool = FindWindowW(kSharingTool.className))
            return tool;
        Sleep(kWindowSearchPause);
    }
    return nullptr;
}

} // namespace

CSendService* CSendService::getInstance()
{
    if (!g_ptSendService)
        g_ptSendService = std::make_unique<CSendService>();
    return g_ptSendService.get();
}

void CSendService::releaseInstance()
{
    g_ptSendService.reset();
}

bool CSendService::SendAsMessage(const CMediaItem& item) const
{
    return IsFile(item) && SUCCEEDED(MailComposeMessage({item.GetFullPath(), kMailMessageClass}));
}

bool CSendService::SendViaBluetooth(const CMediaItem& item) const
{
    return IsFile(item) && CreateProcessW(kBeamProgram, item.GetFullPath());
}

bool CSendService::UploadToWeb(const CMediaItem& item) const
{
    const std::u16string path = item.GetFullPath();
    const HWND tool = IsFile(item) ? SharingToolWindow() : nullptr;
    if (!tool)
        return false;
    const COPYDATASTRUCT data{0, static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)), path.c_str()};
    SendMessage(tool, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return true;
}
