// What every window needs: the module and its texts, the screen's shape, warnings, soft keys and file names.
#pragma once

#include "platform/Types.h"

#include <optional>

// The module

extern HINSTANCE g_hInstance;

// The picture box of the properties view.
extern int g_nThumbWidth;
extern int g_nThumbHeight;

// Gives the module the gallery's resources and sets the three values above. WinMain calls it before anything else.
void InitModule(HINSTANCE instance);

// A text of the string table; empty when there is none.
std::u16string LoadText(UINT id);

// The screen

int GetScreenDeviceCaps(int index);
int GetLogPixelsX();
int GetLogPixelsY();

// A length designed for 96 dots per inch, on a screen of this density or on the phone's.
constexpr int ScaleForDpi(int length, int dpi)
{
    constexpr int kDesignDpi = 96;
    return (length * dpi + kDesignDpi / 2) / kDesignDpi;
}
int ScaleX(int length);
int ScaleY(int length);

SIZE GetScreenSize();

enum ScreenOrientation { ORIENTATION_PORTRAIT = 0, ORIENTATION_LANDSCAPE = 1, ORIENTATION_SQUARE = 2 };
ScreenOrientation GetScreenOrientation(SIZE screen = GetScreenSize());

// Wider than high; a square screen is not.
bool IsLandscape(SIZE screen = GetScreenSize());

// Unusually long for its orientation, as 240 x 400 is and 240 x 320 is not.
bool IsWideScreen(SIZE screen = GetScreenSize());

// Geometry

// A size that exceeds the box overhangs it on both sides.
constexpr RECT CentredRect(SIZE box, SIZE size)
{
    return RECT::At({(box.cx - size.cx) / 2, (box.cy - size.cy) / 2}, size);
}

// The same, but nothing when a side is not smaller than the box's.
std::optional<RECT> GetCenteredRect(SIZE box, SIZE size);

// `size`, whose sides are at least 1, enlarged or shrunk until it touches the box.
SIZE FitProportional(SIZE box, SIZE size);

// Warnings

void ShowWarning(HWND owner, UINT captionId, UINT textId);
void ShowNotEnoughMemory(HWND owner);

DWORD GetFreeStoreMB();

// True, after a warning, when the object store is short of the space needed.
bool CheckFreeStore(HWND owner, DWORD neededMB, UINT captionId, UINT textId);

// Soft keys

// The window's soft-key bar with both keys enabled; made from the resource when it has none. Null on failure.
HWND CreateMenuBarEx(HWND owner, UINT barId);
void EnableMenuBarSoftkeys(HWND owner, bool enable);

// Files and folders

enum AppDataStatus {
    APPDATA_EXISTED = 1,
    APPDATA_CREATED = 0,
    APPDATA_PATH_TOO_LONG = -2,
    APPDATA_CANNOT_CREATE = -3,
    APPDATA_UNREADABLE = -4,
};
struct AppDataFolder {
    AppDataStatus status;
    std::u16string path;
};
// The gallery's own folder in the phone's application data, made when it is missing.
AppDataFolder GetAppDataFolder();

// The card's folder with its leading backslash; nothing when no card is in.
std::optional<std::u16string> GetStorageCardPath();

// Whether the file can be opened for reading.
bool FileExists(std::u16string_view path);

// Whether the text after the last "." is `extension`, in either case.
bool HasFileExtensionA(std::string_view path, std::string_view extension);

// The path less its extension, then "_" and the number; for a negative number, the pattern that finds all such files.
std::u16string MakeNumberedFileName(std::u16string_view path, std::int64_t number);

// The numbered name that follows the highest one in the path's folder.
std::u16string MakeUniqueFileName(std::u16string_view path);
