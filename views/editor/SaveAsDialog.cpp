#include "views/editor/SaveAsDialog.h"

#include "media/common/CommonUtils.h"
#include "media/common/WindowObject.h"
#include "platform/Controls.h"
#include "platform/Shell.h"
#include "resources/ResourceIds.h"
#include "shell/files/NameEntry.h"

#include <algorithm>

namespace {

constexpr int kCaptionHeight = 26;
constexpr int kLift = 54; // clear of the input panel

void PlaceDialog(HWND dialog)
{
    const RECT client = GetClientRect(dialog);
    const RECT centred = GetCenteredRect(GetScreenSize(), client.Size()).value_or(client);
    const POINT origin{centred.left, std::max(centred.top - kLift, kShellBarHeight)};
    MoveWindow(dialog, RECT::At(origin, {centred.Width(), centred.Height() + ScaleY(kCaptionHeight)}), false);
}

void OnInitDialog(HWND dialog, std::u16string_view name)
{
    SHInitDialog(dialog, SHIDIF_EMPTYMENU);
    PlaceDialog(dialog);
    const HWND field = GetDlgItem(dialog, IDC_SAVE_AS_NAME);
    SetUpNameField(field);
    SetWindowTextW(field, name);
    SendMessage(field, EM_SETSEL, 0, -1);
}

bool OnCommand(HWND dialog, int command, std::u16string& name)
{
    if (command == IDCANCEL || (command == IDOK && ValidateName(name, GetDlgItem(dialog, IDC_SAVE_AS_NAME), IDS_ERROR)))
        EndDialog(dialog, command);
    return command == IDOK || command == IDCANCEL;
}

bool SaveAsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& name = WindowObject<std::u16string>(dialog, message, lParam);
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(dialog, name); return true;
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), name);
    default: return false;
    }
}

} // namespace

std::optional<std::u16string> AskSaveAsName(HWND owner, std::u16string_view suggestion)
{
    std::u16string name(suggestion);
    if (DialogBoxIndirectParamW(FindDialogResource(g_hInstance, IDD_SAVE_AS), owner, SaveAsDlgProc, &name) != IDOK)
        return std::nullopt;
    return name;
}
