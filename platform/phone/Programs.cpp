/*
 * Turns requests to start other programs into commands of the host. ShellExecuteEx either sets up
 * a hidden window for a program in kStandIns, whose procedure runs a command when a message comes
 * in later, or opens the file at once. CreateProcessW and MailComposeMessage run their commands
 * directly through HandOver.
 */
#include "platform/Programs.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "platform/base/LastError.h"
#include "platform/phone/Commands.h"

using namespace platform;

namespace {

bool HandOver(const Command& command, std::u16string_view path)
{
    return RequireCommand(command) && StartCommand(command, path);
}

LRESULT PlayerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PLAYER_ADDFILE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The message itself brings no path, so the sender has to write the registry value first.
    // Without the value the answer is 0 and no command runs.
    const auto path = RegistryGetString(HKEY_LOCAL_MACHINE, kPlayerKey, kPlayerFileValue);
    return path && HandOver(kPlayerCommand, *path);
}

LRESULT SharingToolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA)
        return DefWindowProc(hwnd, message, wParam, lParam);
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // cbData counts bytes, so 10 bytes make 5 characters. The text need not end in a null: find
    // then gives npos, and substr takes it whole.
    const std::u16string_view text(static_cast<const WCHAR*>(data.lpData), data.cbData / sizeof(WCHAR));
    return HandOver(kShareCommand, text.substr(0, text.find(u'\0')));
}

// A hidden window that takes a program's messages and runs a command for them. It lasts as long as the gallery.
struct StandIn {
    const ProgramWindow& window;
    WNDPROC procedure;
    const Command& command;
};

constexpr StandIn kStandIns[] = {
    {kMediaPlayer, PlayerProc, kPlayerCommand},
    {kSharingTool, SharingToolProc, kShareCommand},
};

bool Start(const StandIn& standIn)
{
    const ProgramWindow& window = standIn.window;
    // A second start finds the window of the first by its class name and counts as a success, so
    // each class has one window.
    if (FindWindowW(window.className))
        return true;
    if (!RequireCommand(standIn.command))
        return false;
    RegisterClassW({.lpfnWndProc = standIn.procedure, .lpszClassName = window.className});
    return CreateWindowExW(0, window.className, window.title, WS_POPUP, RECT{}, nullptr) != nullptr;
}

} // namespace

bool IsAPIReady(DWORD apiSet)
{
    return apiSet == SH_SHELL;
}

bool ShellExecuteEx(const SHELLEXECUTEINFO& info)
{
    if (info.lpVerb != u"open")
        return Fail(ERROR_NOT_SUPPORTED);
    for (const StandIn& standIn : kStandIns) {
        if (EqualsNoCase(info.lpFile, standIn.window.program))
            return Start(standIn);
    }
    // With SEE_MASK_FLAG_NO_UI the command is started without going through RequireCommand first.
    return (info.fMask & SEE_MASK_FLAG_NO_UI ? StartCommand : HandOver)(kOpenCommand, info.lpFile);
}

bool CreateProcessW(std::u16string_view application, std::u16string_view commandLine)
{
    return EqualsNoCase(application, kBeamProgram) ? HandOver(kBluetoothCommand, commandLine)
                                                   : Fail(ERROR_FILE_NOT_FOUND);
}

HRESULT MailComposeMessage(const MAILCOMPOSEFIELDS& fields)
{
    if (fields.pszMsgClass != kMailMessageClass)
        return E_INVALIDARG;
    return HandOver(kMailCommand, fields.pszAttachments) ? S_OK : HResultFromError(GetLastError());
}
