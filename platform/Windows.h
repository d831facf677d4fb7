// Windows, their messages and their timers. Only posting, sending and the cursor may be used off the UI thread.
#pragma once

#include "platform/Resources.h"

#include <optional>

// The program's entry. Its result is the exit status: kNothingShownStatus when it ended at once without showing what
// the command line named, or a second start found the running instance busy with another's request, for the host to
// tell the user.
int WinMain(HINSTANCE instance, std::u16string_view commandLine);
constexpr int kNothingShownStatus = 1;

// Messages

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_SETTINGCHANGE = WM_WININICHANGE;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
// Posted to the top-level windows when the last second start of the program has gone, however it ended.
constexpr UINT WM_STARTENDED = 0x03F0;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WPARAM SETTINGCHANGE_RESET = 0x3002; // the screen has turned

constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F6 = 0x75;

// Commands that the platform itself sends.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct CREATESTRUCT {
    void* lpCreateParams;
};

struct COPYDATASTRUCT {
    DWORD dwData;
    DWORD cbData;
    const void* lpData;
};

// Where a pen message has the pen, in client coordinates. A captured pen can be left of or above the window.
constexpr POINT PenPoint(LPARAM lParam)
{
    return {static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
}

inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(1); // NOLINT(misc-misplaced-const)

// From another thread this waits until the UI thread has handled the message or the window is gone.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);

// Waits for the next message; false when it is WM_QUIT.
bool GetMessage(MSG& message);
// Takes the next message for a window (for any, when null) without waiting. It leaves WM_QUIT to GetMessage.
bool PeekMessage(MSG& message, HWND hwnd = nullptr);
LRESULT DispatchMessage(const MSG& message);

// Whether the message being handled arrived while a menu, box, dialog, gesture or file operation was in progress.
bool IsInModalLoop();
// Posts the message once no menu, box, dialog, gesture or file operation is in progress any more; at once where none
// is. The same message for the same window is posted once.
bool PostMessageAfterModalLoop(HWND hwnd, UINT message);

bool SetTimer(HWND hwnd, UINT id, UINT milliseconds);
bool KillTimer(HWND hwnd, UINT id);

// Classes and windows

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    const PictureResource* hIcon = nullptr;
    HBRUSH hbrBackground = nullptr;
    std::u16string_view lpszClassName;
};

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;

// As a window's place: the work area.
constexpr std::nullopt_t CW_USEDEFAULT = std::nullopt;

// False, with ERROR_CLASS_ALREADY_EXISTS, when the name is taken.
bool RegisterClassW(const WNDCLASS& windowClass);
// `parent` is a child's parent or a top-level window's owner; `id` identifies a child in its parent.
HWND CreateWindowExW(DWORD exStyle, std::u16string_view className, std::u16string_view title, DWORD style,
                     std::optional<RECT> place, HWND parent, int id = 0, void* createParams = nullptr);
// Destroys the windows that it owns, then itself with its children and its soft-key bars.
bool DestroyWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A handle is never used twice, and every call takes a null or dead one calmly.
bool IsWindow(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
HWND GetParent(HWND hwnd); // the parent or the owner
// A top-level window of this program or another; an empty title matches any.
HWND FindWindowW(std::u16string_view className, std::u16string_view title = {});

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_USERDATA = -21;
LPARAM GetWindowLong(HWND hwnd, int index);
LPARAM SetWindowLong(HWND hwnd, int index, LPARAM value); // gives the old value

// Puts a procedure in front of a window's own, which it gives back.
inline WNDPROC SubclassWindow(HWND hwnd, WNDPROC procedure)
{
    return reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LPARAM>(procedure)));
}

std::u16string GetWindowTextW(HWND hwnd);
bool SetWindowTextW(HWND hwnd, std::u16string_view text);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
// Showing a hidden top-level window activates it. True when the window was visible before.
bool ShowWindow(HWND hwnd, int command);
void EnableWindow(HWND hwnd, bool enable);

// `place` is in the parent's client coordinates, or on the screen for a top-level window.
bool MoveWindow(HWND hwnd, const RECT& place, bool repaint);
RECT GetWindowRect(HWND hwnd); // on the screen
RECT GetClientRect(HWND hwnd);
POINT ClientToScreen(HWND hwnd, POINT point);

// The screen below the title bar. The soft-key bar lies over its bottom.
constexpr UINT SPI_GETWORKAREA = 48;
bool SystemParametersInfo(UINT action, RECT& result);

// Null while another application is in front.
HWND GetForegroundWindow();
// Windows owned by the window come up with it, and the foremost of those that blocks it stays in front.
bool SetForegroundWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
void SetCapture(HWND hwnd);
void ReleaseCapture();

// Painting

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    RECT rcPaint;
};

// A null rectangle stands for the whole client area.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
// Paints what is invalid and shows it, at once.
bool UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT& paint);
// A context on the client area; for null, one that only stands for the screen's format.
HDC GetDC(HWND hwnd);
void ReleaseDC(HWND hwnd, HDC dc);

// The cursor

enum HCURSOR { IDC_ARROW, IDC_WAIT };
// The wait cursor shows for as long as it is set. Gives the cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
