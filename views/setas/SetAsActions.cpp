// The "Set as" commands that need no window.
#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/library/MediaItem.h"
#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/Files.h"
#include "platform/Programs.h"
#include "platform/Registry.h"
#include "platform/Ringtones.h"
#include "resources/ResourceIds.h"
#include "views/setas/CallerPicture.h"
#include "views/setas/SetAs.h"

#include <utility>

namespace {

constexpr std::u16string_view kRingsFolder = u"\\Windows\\Rings";
constexpr std::u16string_view kInRingsFolder = u"\\Windows\\Rings\\";
constexpr DWORD kPlayerStartTime = 2000;

bool IsPlayable(const CMediaItem& item)
{
    return item.GetMediaType() == MEDIA_TYPE_MUSIC || item.GetMediaType() == MEDIA_TYPE_VIDEO;
}

void ShowRingtoneError(HWND owner, UINT text, UINT type = MB_OK)
{
    MessageBoxW(owner, LoadText(text), LoadText(IDS_RINGTONE_ERROR), type);
}

// Gives an error code. A ring tone of the same name stays as it is until the copy is whole.
DWORD CopyRingtone(std::u16string_view source, std::u16string_view target)
{
    if (!GetFileAttributesW(kRingsFolder))
        CreateDirectoryW(kRingsFolder);
    const auto oldAttributes = GetFileAttributesW(target);
    if (oldAttributes)
        SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    if (CopyFileW(source, target, false))
        return ERROR_SUCCESS;

    const DWORD error = GetLastError();
    if (oldAttributes)
        SetFileAttributesW(target, *oldAttributes);
    return error;
}

HWND FindPlayer()
{
    return FindWindowW(kMediaPlayer.className, kMediaPlayer.title);
}

} // namespace

HRESULT CSetAs::SetAsRingtone(HWND owner, const CMediaItem& item)
{
    if (!IsPlayable(item))
        return S_FALSE;

    std::u16string path = item.GetFullPath();
    HRESULT result = CheckRingtone(owner, path, LoadText(IDS_RINGTONE_CORRUPTED), LoadText(IDS_RINGTONE_ERROR));
    if (SUCCEEDED(result) && !StartsWithNoCase(path, kInRingsFolder)) {
        const std::u16string source = std::exchange(path, GetLongPathNameW(JoinPath(kRingsFolder, NameOf(path))));
        const DWORD error = CopyRingtone(source, path);
        if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY || error == ERROR_DISK_FULL)
            ShowRingtoneError(owner, IDS_RINGTONE_COPY_FAILED, MB_ICONERROR);
        if (error != ERROR_SUCCESS)
            return S_FALSE;
    }

    if (SUCCEEDED(result))
        result = SetRingtone(path);
    if (SUCCEEDED(result))
        MessageBoxW(owner, LoadText(IDS_RINGTONE_COPIED), LoadText(IDS_RINGTONE_SET), MB_OK);
    else
        ShowRingtoneError(owner, IDS_RINGTONE_NOT_WORKING);
    return result;
}

HRESULT CSetAs::SetAsCallerId(HWND owner, const CMediaItem& item)
{
    return item.GetMediaType() == MEDIA_TYPE_IMAGE ? AssignContactPicture(owner, item.GetFullPath()) : S_FALSE;
}

void CSetAs::AddToNowPlaying(const CMediaItem& item)
{
    if (!IsPlayable(item))
        return;
    const std::u16string path = item.GetFullPath();
    if (!IsAPIReady(SH_SHELL)) {
        NKDbgPrintfW(u"[Test] IsAPIReady(SH_SHELL) Failed...Not Ready\r\n");
        return;
    }

    HWND player = FindPlayer();
    const bool started = ShellExecuteEx({SEE_MASK_FLAG_NO_UI, u"open", kMediaPlayer.program, SW_SHOW});
    NKDbgPrintfW(started ? u"[Test] IsAPIReady(SH_SHELL) ShellExecuteEx SUCCESS..\r\n"
                         : u"[Test] IsAPIReady(SH_SHELL) ShellExecuteEx FAIL..\r\n");
    if (!player && started) {
        Sleep(kPlayerStartTime);
        player = FindPlayer();
    }

    RegistrySetString(HKEY_LOCAL_MACHINE, kPlayerKey, kPlayerFileValue, path);
    RegistrySetString(HKEY_LOCAL_MACHINE, kPlayerKey, kPlayerTitleValue, WithoutExtension(NameOf(path)));
    if (player)
        SendMessage(player, WM_PLAYER_ADDFILE);
}
