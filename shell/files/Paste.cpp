#include "shell/files/FileOperation.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/library/MediaContainer.h"
#include "platform/Controls.h"
#include "platform/FileOperation.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

#include <algorithm>

namespace {

constexpr std::size_t kLongestShownName = 18;

std::u16string ShortenName(std::u16string_view name)
{
    return std::u16string(Left(name, kLongestShownName)) + (name.size() > kLongestShownName ? u"..." : u"");
}

std::u16string MakeCopyName(std::u16string_view folder, std::u16string_view name)
{
    const std::u16string prefix = LoadText(IDS_COPY_OF);
    std::u16string copyName = Format(u"%s%s", prefix, name);
    for (int number = 2; GetFileAttributesW(JoinPath(folder, copyName)); ++number)
        copyName = Format(u"%s(%d) %s", prefix, number, name);
    return copyName;
}

// Two paths can be one folder, through a link, and two folders can differ in case only.
bool IsSameFolder(std::u16string_view a, std::u16string_view b)
{
    return IsWithinFolder(a, b) && IsWithinFolder(b, a);
}

bool IsPlainFile(std::u16string_view path)
{
    return (GetFileAttributesW(path).value_or(0) & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// The storage card counts as one.
bool IsSystemFile(const FIND_DATA& entry)
{
    return (entry.dwFileAttributes & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY)) != 0;
}

} // namespace

bool CFileOperation::Paste(HWND owner)
{
    m_hOwnerWnd = owner;
    const std::u16string folder = GetLongPathNameW(m_ptMediaContainer->GetPath());
    if (m_pClipboard.empty() || !CheckPaste(folder))
        return false;
    FileProgress progress(owner, LoadText(IDS_COPYING_FILE), m_pClipboard.size());
    for (const ClipboardEntry& entry : m_pClipboard) {
        if (!PasteEntry(entry, folder, progress))
            break;
        progress.NextOperation();
    }
    if (m_bCut)
        ClearClipboard();
    return true;
}

bool CFileOperation::CheckPaste(const std::u16string& folder) const
{
    const bool isOwnFolder = IsSameFolder(m_pClipboard.front().folder, folder);
    if (isOwnFolder && m_bCut) {
        ShowBox(IDS_ERROR_MOVING_FILE, IDS_CANNOT_MOVE_SAME_FOLDER, m_pClipboard.front().name, MB_ICONWARNING);
        return false;
    }
    const auto refused = std::ranges::find_if(m_pClipboard, [&](const ClipboardEntry& entry) {
        const auto old = isOwnFolder || IsPlainFile(entry.Path()) ? std::nullopt : FindClash(entry, folder);
        const bool replacesItsSource = old && IsWithinFolder(entry.Path(), JoinPath(folder, old->cFileName));
        return replacesItsSource || (entry.IsFolder() && IsWithinFolder(folder, entry.Path()));
    });
    if (refused != m_pClipboard.end())
        ShowBox(IDS_ERROR, IDS_CANNOT_COPY_SAME_FOLDER, refused->name, MB_ICONWARNING);
    return refused == m_pClipboard.end();
}

// What the entry would replace. Where a.jpg and A.jpg are pasted together, neither replaces the other.
std::optional<FIND_DATA> CFileOperation::FindClash(const ClipboardEntry& entry, const std::u16string& folder) const
{
    auto old = GetFileAttributesExW(JoinPath(folder, entry.name));
    if (old && old->cFileName != entry.name && std::ranges::count(m_pClipboard, old->cFileName, &ClipboardEntry::name))
        return std::nullopt;
    return old;
}

bool CFileOperation::PasteEntry(const ClipboardEntry& entry, const std::u16string& folder, FileProgress& progress) const
{
    const auto old = FindClash(entry, folder);
    if (!old)
        return CopyOrMoveFile(JoinPath(folder, entry.name), entry, 0, progress);
    if (!IsSameFolder(entry.folder, folder))
        return Replace(entry, folder, *old, progress);
    // The shell finds a name for a file that is copied onto itself.
    const std::u16string name = entry.IsFolder() ? MakeCopyName(folder, entry.name) : entry.name;
    return CopyOrMoveFile(JoinPath(entry.folder, name), entry, 0, progress);
}

bool CFileOperation::Replace(const ClipboardEntry& entry, const std::u16string& folder, const FIND_DATA& old,
                             FileProgress& progress) const
{
    progress.Hide();
    if (const int answer = ConfirmReplace(old.cFileName, entry.IsFolder()); answer != IDYES)
        return answer == IDNO;
    if (entry.IsFolder() && IsSystemFile(old)) {
        ShowBox(IDS_ERROR_REPLACE_FOLDER, IDS_SYSTEM_FOLDER, old.cFileName, MB_ICONERROR);
        return false;
    }
    if (old.IsFolder() != entry.IsFolder() || (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return true;
    const std::u16string target = JoinPath(folder, old.cFileName);
    if (!CopyOrMoveFile(target, entry, FOF_NOCONFIRMATION, progress))
        return false;
    if (old.cFileName != entry.name)
        MoveFileW(target, JoinPath(folder, entry.name));
    return true;
}

// The shell takes a folder as a whole, so that it arrives, and replaces another, completely or not at all.
bool CFileOperation::CopyOrMoveFile(const std::u16string& target, const ClipboardEntry& entry, WORD flags,
                                    FileProgress& progress) const
{
    const DWORD result = SHFileOperationW({.hwnd = m_hOwnerWnd,
                                           .wFunc = m_bCut ? FO_MOVE : FO_COPY,
                                           .pFrom = entry.Path(),
                                           .pTo = target,
                                           .fFlags = flags,
                                           .pProgress = &progress});
    if (result != ERROR_SUCCESS && result != ERROR_CANCELLED) {
        progress.Hide();
        ShowNotEnoughMemory(m_hOwnerWnd);
    }
    return result == ERROR_SUCCESS;
}

int CFileOperation::ConfirmReplace(std::u16string_view name, bool isFolder) const
{
    return isFolder ? ShowBox(IDS_CONFIRM_FOLDER_REPLACE, IDS_REPLACE_FOLDER, name, MB_YESNOCANCEL)
                    : ShowBox(IDS_CONFIRM_FILE_REPLACE, IDS_REPLACE_FILE, name, MB_YESNOCANCEL);
}

int CFileOperation::ShowBox(UINT captionId, UINT textId, std::u16string_view name, UINT type) const
{
    return MessageBoxW(m_hOwnerWnd, Format(LoadText(textId), ShortenName(name)), LoadText(captionId), type);
}
