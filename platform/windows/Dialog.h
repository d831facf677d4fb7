// Dialogs, as the message box and the progress box also use them.
#pragma once

#include "platform/Controls.h"
#include "platform/windows/Window.h"

namespace platform {

using UniqueWindow = Owned<HWND, DestroyWindow>;

// A hidden, centred dialog with a client area of this size.
UniqueWindow CreateDialogWindow(HWND owner, std::u16string_view title, SIZE client, DLGPROC procedure);
HWND AddControl(HWND dialog, std::u16string_view className, std::u16string_view text, const RECT& place, int id = -1,
                DWORD style = 0);
// Initialises the dialog and shows it.
void OpenDialog(HWND dialog, void* parameter);
// What EndDialog was given.
std::optional<int> DialogResult(HWND dialog);
// Opens the dialog and waits for its end.
int RunDialog(HWND dialog, void* parameter);

// The keys that work a dialog as a whole. False for one that belongs to the control with the focus.
bool HandleDialogKey(const Window& focus, WPARAM key, bool backwards);

} // namespace platform
