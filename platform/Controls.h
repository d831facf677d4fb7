// Dialogs, message boxes, the controls and text entry.
#pragma once

#include "platform/Windows.h"

// Message boxes

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;

constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The back key, like a box that is closed from outside, answers Cancel, or No where there is no Cancel.
int MessageBoxW(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);

// Dialogs

constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_CENTER = 0x0800;

// True when it has dealt with the message; otherwise the dialog does what is usual, so the procedure never calls
// DefWindowProc. WM_INITDIALOG carries the dialog's parameter, and there true asks for the focus on the first control.
using DLGPROC = bool (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs a dialog until EndDialog and gives that result; IDCANCEL when it was destroyed first, -1 without a template.
// Its client area is white, and Enter and the back key send the default button's command and IDCANCEL.
int DialogBoxIndirectParamW(const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure, void* parameter);
void EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND parent, int id);

// Controls, by class name. Each notifies its parent with WM_COMMAND (its id in the low word of wParam, the code in
// the high word, its window in lParam).

// "static" shows a text, and "button" is a push button.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr WORD BN_CLICKED = 0;

constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;

// What lParam of WM_DRAWITEM points at; wParam is the button's id.
struct DRAWITEMSTRUCT {
    int CtlID;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
};

// "edit" is one line of text, read and written as the window's text.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr UINT EM_SETSEL = 0x00B1;    // from wParam to lParam; -1 is the end
constexpr UINT EM_LIMITTEXT = 0x00C5; // wParam characters can be typed; a longer text that is set stays whole

// "combobox" is a drop-down list; the height that it is given includes the dropped part.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr UINT CB_ADDSTRING = 0x0143; // lParam points at a std::u16string_view
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_SELENDOK = 9;

// "listbox" is an open list. It takes the drop-down list's messages.
constexpr WORD LBN_DBLCLK = 2;

inline void AddListRow(HWND list, std::u16string_view text)
{
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&text));
}

// -1 stands for no row.
inline int GetListSelection(HWND list)
{
    return IsWindow(list) ? static_cast<int>(SendMessage(list, CB_GETCURSEL)) : -1;
}

inline void SetListSelection(HWND list, int row)
{
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(row));
}

// "scrollbar" sends WM_VSCROLL with one of these codes in the low word of wParam. It sends SB_THUMBPOSITION as its
// thumb moves, with the position in nTrackPos; the host's wheel over its parent sends the line codes.
constexpr DWORD SBS_VERT = 0x0001;
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;

struct SCROLLINFO {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// A bar with nothing to scroll is shown disabled.
void SetScrollInfo(HWND scrollBar, const SCROLLINFO& info);
SCROLLINFO GetScrollInfo(HWND scrollBar);

// Text entry

constexpr DWORD SIPF_OFF = 0;
constexpr DWORD SIPF_ON = 1;
// Raises or lowers the on-screen keyboard, where the host has one.
void SipShowIM(DWORD state);

using HIMC = struct InputContextTag*;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;
HIMC ImmGetContext(HWND edit);
bool ImmGetOpenStatus(HIMC context);
bool ImmNotifyIME(HIMC context, DWORD action, DWORD index);
