// The phone's shell: the title bar, the soft-key bar, full screen and tap and hold.
#pragma once

#include "platform/Windows.h"

// The height of the title bar and of the soft-key bar, at every DPI.
constexpr int kShellBarHeight = 26;

// Soft-key bars. The newest bar of the foreground window is the one on the screen. A key sends its command to that
// window; one with a menu first sends WM_INITMENUPOPUP with the key's command in lParam.

constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;

struct SHMENUBARINFO {
    HWND hwndParent = nullptr;
    DWORD dwFlags = 0;
    UINT nToolBarId = 0; // 0 gives a bar without keys
    HINSTANCE hInstRes = nullptr;
    HWND hwndMB = nullptr; // the result; DestroyWindow removes it
};

constexpr UINT SHCMBM_GETSUBMENU = 0x0591; // gives the HMENU of the key whose command is lParam

bool SHCreateMenuBar(SHMENUBARINFO& info);
HWND SHFindMenuBar(HWND owner);
// Key 0 is the left one.
bool SHEnableSoftkey(HWND bar, int key, bool enable);

// The title bar. Its button is OK, which sends IDOK, while the foreground window asks for it; otherwise it closes
// the program's main window.

constexpr DWORD SHDB_SHOW = 0x0001;
constexpr DWORD SHDB_HIDE = 0x0002;
bool SHDoneButton(HWND hwnd, DWORD state);

// While a window that hides the task bar is in front, the title bar and the soft-key bar are gone.
constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;
bool SHFullScreen(HWND hwnd, DWORD state);

constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002; // the dialog loses its frame and fills the space between the bars
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_EMPTYMENU = 0x0020;
bool SHInitDialog(HWND dialog, DWORD flags);

// Keeps the on-screen keyboard as a window left it, across its activations.
struct SHACTIVATEINFO {
    bool fSipUp = false;
};
void SHHandleWMActivate(HWND hwnd, WPARAM wParam, SHACTIVATEINFO& info);
void SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, SHACTIVATEINFO& info);

// Asked on pen down, waits until the pen has been held, moved or lifted; asked on pen up, tells whether this touch
// was a hold. Gives GN_CONTEXTMENU for a hold, else 0.
constexpr DWORD GN_CONTEXTMENU = 1000;
DWORD SHRecognizeGesture(HWND hwnd, POINT point);
