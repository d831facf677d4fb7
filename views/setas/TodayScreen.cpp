#include "views/setas/TodayScreen.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/imaging/ImageLib.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "views/crop/CropImage.h"

namespace {

constexpr std::u16string_view kTodayKey = u"Software\\Microsoft\\Today";
constexpr std::u16string_view kUseStartImage = u"UseStartImage";
constexpr std::u16string_view kCacheFolder = u"\\Windows";
constexpr std::u16string_view kBackgroundPath = u"\\Windows\\stwater.gif";
constexpr std::u16string_view kDefaultBackgroundName = u"Default_stwater.gif";
constexpr DWORD kBackgroundDpi = 96;
constexpr WPARAM kTodayChanged = 242;

// The first name that matches, other than the background's own; that one when it is the only match.
std::optional<std::u16string> FindCached(std::u16string_view pattern)
{
    FIND_DATA found;
    const FindHandle search(FindFirstFileW(pattern, found));
    if (!search)
        return std::nullopt;
    const std::u16string first = found.cFileName;
    return EqualsNoCase(first, NameOf(kBackgroundPath)) && FindNextFileW(search.get(), found) ? found.cFileName : first;
}

// The user's own picture is no cache, whatever it is called.
void DeleteCached(std::u16string_view name, std::u16string_view picture)
{
    const std::u16string path = JoinPath(kCacheFolder, name);
    if (EqualsNoCase(path, kBackgroundPath) || EqualsNoCase(path, picture))
        return;
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
}

void DeleteCachedFamily(std::u16string_view base, std::u16string_view picture)
{
    const SIZE screen = GetScreenSize();
    for (const SIZE size : {screen, SIZE{screen.cy, screen.cx}}) {
        if (const auto name = FindCached(Format(u"\\Windows\\%s_%d_%d.*", base, size.cx, size.cy)))
            DeleteCached(*name, picture);
    }
    DeleteCached(FindCached(Format(u"\\Windows\\%s.*", base)).value_or(std::u16string(kDefaultBackgroundName)),
                 picture);
}

void DeleteTodayCache(HKEY today, std::u16string_view picture)
{
    if (RegistryGetDWORD(today, {}, kUseStartImage) != 1U)
        DeleteCachedFamily(u"tdywater", picture);
    DeleteCachedFamily(u"stwater", picture);
}

} // namespace

HRESULT SaveTodayImage(std::u16string_view picture, const RECT& part, int level)
{
    const WaitCursor wait;
    PicturePart cut;
    if (const HRESULT result = LoadPicturePart(picture, part, cut); FAILED(result))
        return result;
    return CImageLib::getInstance()->SaveTodayBackground(*cut.image, kBackgroundPath, level);
}

void WriteTodayRegistry(std::u16string_view picture)
{
    UniqueKey today;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kTodayKey, today) != ERROR_SUCCESS)
        return;
    DeleteTodayCache(today.get(), picture);

    RegDeleteValueW(today.get(), kUseStartImage);
    RegDeleteValueW(today.get(), u"Source");
    RegistrySetString(today.get(), {}, u"Wall", picture);
    RegistrySetDWORD(today.get(), {}, kUseStartImage, 1);
    RegistrySetDWORD(today.get(), {}, u"DPI", kBackgroundDpi);
    today.reset();
    PostMessage(HWND_BROADCAST, WM_WININICHANGE, kTodayChanged);
}
