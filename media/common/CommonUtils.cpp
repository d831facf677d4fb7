#include "media/common/CommonUtils.h"

#include "media/common/Paths.h"
#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Shell.h"
#include "platform/Threads.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

#include <charconv>

HINSTANCE g_hInstance = nullptr;
int g_nThumbWidth = 0;
int g_nThumbHeight = 0;

namespace {

constexpr SIZE kThumbBox{72, 52};

// Width as a percentage of height.
constexpr int kWideLandscapeAbove = 165;
constexpr int kWidePortraitBelow = 61;

constexpr int kMegabyteShift = 20;
constexpr std::u16string_view kAppDataName = u"Quillarc";

// The digits after the last "_" of a name like "photo_12.jpg". 0 when there are none, or too many to count on from.
std::int64_t NumberOf(std::u16string_view name)
{
    constexpr std::int64_t kLargest = 999'999'999'999'999'999;
    const std::string tail = ToUtf8(name.substr(name.rfind(u'_') + 1));
    std::int64_t number = 0;
    if (tail.find('.') != std::string::npos)
        std::from_chars(tail.data(), tail.data() + tail.size(), number);
    return number <= kLargest ? number : 0;
}

} // namespace

void InitModule(HINSTANCE instance)
{
    instance->resources = &GalleryResources();
    g_hInstance = instance;
    g_nThumbWidth = ScaleX(kThumbBox.cx);
    g_nThumbHeight = ScaleY(kThumbBox.cy);
}

std::u16string LoadText(UINT id)
{
    return std::u16string(LoadStringW(g_hInstance, id));
}

int GetScreenDeviceCaps(int index)
{
    return GetDeviceCaps(nullptr, index);
}

int GetLogPixelsX()
{
    return GetScreenDeviceCaps(LOGPIXELSX);
}

int GetLogPixelsY()
{
    return GetScreenDeviceCaps(LOGPIXELSY);
}

int ScaleX(int length)
{
    return ScaleForDpi(length, GetLogPixelsX());
}

int ScaleY(int length)
{
    return ScaleForDpi(length, GetLogPixelsY());
}

SIZE GetScreenSize()
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

ScreenOrientation GetScreenOrientation(SIZE screen)
{
    if (screen.cx == screen.cy)
        return ORIENTATION_SQUARE;
    return IsLandscape(screen) ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT;
}

bool IsLandscape(SIZE screen)
{
    return screen.cx > screen.cy;
}

bool IsWideScreen(SIZE screen)
{
    const int ratio = screen.cx * 100 / screen.cy;
    return IsLandscape(screen) ? ratio > kWideLandscapeAbove : ratio < kWidePortraitBelow;
}

std::optional<RECT> GetCenteredRect(SIZE box, SIZE size)
{
    if (size.cx >= box.cx || size.cy >= box.cy)
        return std::nullopt;
    return CentredRect(box, size);
}

SIZE FitProportional(SIZE box, SIZE size)
{
    if (!DEBUGCHK(size.cx >= 1 && size.cy >= 1 && box.cx >= 0 && box.cy >= 0))
        return {};
    const int width = MulDiv(size.cx, box.cy, size.cy);
    if (width >= 0 && width <= box.cx)
        return {width, box.cy};
    return {box.cx, MulDiv(size.cy, box.cx, size.cx)};
}

void ShowWarning(HWND owner, UINT captionId, UINT textId)
{
    MessageBoxW(owner, LoadText(textId), LoadText(captionId), MB_ICONWARNING);
}

void ShowNotEnoughMemory(HWND owner)
{
    ShowWarning(owner, IDS_ERROR, IDS_NOT_ENOUGH_MEMORY);
}

DWORD GetFreeStoreMB()
{
    const std::uint64_t megabytes = GetStoreInformation().value_or(STORE_INFORMATION{}).dwFreeSize >> kMegabyteShift;
    return static_cast<DWORD>(std::min<std::uint64_t>(megabytes, UINT32_MAX));
}

bool CheckFreeStore(HWND owner, DWORD neededMB, UINT captionId, UINT textId)
{
    if (GetFreeStoreMB() >= neededMB)
        return false;
    ShowWarning(owner, captionId, textId);
    return true;
}

HWND CreateMenuBarEx(HWND owner, UINT barId)
{
    if (HWND bar = SHFindMenuBar(owner)) {
        EnableMenuBarSoftkeys(owner, true);
        return bar;
    }
    SHMENUBARINFO info{owner, SHCMBF_HIDESIPBUTTON, barId, g_hInstance};
    return SHCreateMenuBar(info) ? info.hwndMB : nullptr;
}

void EnableMenuBarSoftkeys(HWND owner, bool enable)
{
    if (HWND bar = SHFindMenuBar(owner)) {
        for (const int key : {0, 1})
            SHEnableSoftkey(bar, key, enable);
    }
}

AppDataFolder GetAppDataFolder()
{
    const std::u16string path = JoinPath(SHGetSpecialFolderPathW(CSIDL_APPDATA, true), kAppDataName);
    if (path.size() >= MAX_PATH)
        return {APPDATA_PATH_TOO_LONG, {}};
    if (GetFileAttributesW(path))
        return {APPDATA_EXISTED, path};
    if (GetLastError() != ERROR_PATH_NOT_FOUND && GetLastError() != ERROR_FILE_NOT_FOUND)
        return {APPDATA_UNREADABLE, path};
    return {CreateDirectoryW(path) ? APPDATA_CREATED : APPDATA_CANNOT_CREATE, path};
}

std::optional<std::u16string> GetStorageCardPath()
{
    FIND_DATA card;
    const FindHandle search(FindFirstFlashCard(card));
    if (!search || card.cFileName.empty())
        return std::nullopt;
    return JoinPath({}, card.cFileName);
}

bool FileExists(std::u16string_view path)
{
    return UniqueHandle(CreateFileW(path)) != nullptr;
}

bool HasFileExtensionA(std::string_view path, std::string_view extension)
{
    const std::size_t dot = path.rfind('.');
    return dot != std::string_view::npos && EqualsNoCase(FromUtf8(path.substr(dot + 1)), FromUtf8(extension));
}

std::u16string MakeNumberedFileName(std::u16string_view path, std::int64_t number)
{
    const std::u16string_view stem = WithoutExtension(path);
    return number < 0 ? Format(u"%s_*.*", stem) : Format(u"%s_%d", stem, number);
}

std::u16string MakeUniqueFileName(std::u16string_view path)
{
    std::int64_t largest = 0;
    FIND_DATA found;
    if (const FindHandle search{FindFirstFileW(MakeNumberedFileName(path, -1), found)}) {
        do
            largest = std::max(largest, NumberOf(found.cFileName));
        while (FindNextFileW(search.get(), found));
    }
    return MakeNumberedFileName(path, largest + 1);
}
