#include "views/PictureReplacement.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/library/MediaContainer.h"
#include "platform/Controls.h"
#include "platform/Debug.h"
#include "resources/ResourceIds.h"

namespace {

constexpr std::u16string_view kTempName = u"tmp.dat";

bool HasContent(std::u16string_view path)
{
    const auto file = GetFileAttributesExW(path);
    return file && file->Size() > 0;
}

// Once a.jpg has gone, its name leads to A.jpg, and what was written would be that other picture.
bool IsStillThere(std::u16string_view path)
{
    const auto file = GetFileAttributesExW(path);
    return file && file->cFileName == NameOf(path);
}

} // namespace

PictureReplacement::PictureReplacement(const CMediaItem& item)
    : m_szTargetPath(item.GetFullPath()), m_szTempPath(JoinPath(item.GetFolderPath(), kTempName)),
      m_bWasWatched(CMediaContainer::getInstance()->StopChangeNotification())
{
    // Should it resist, the encoder fails: it never writes over a file.
    DeleteFileW(m_szTempPath);
}

PictureReplacement::~PictureReplacement()
{
    if (!m_bFinished) {
        DeleteFileW(m_szTempPath);
        End();
    }
}

void PictureReplacement::Finish(HWND owner, HRESULT written)
{
    if (written != S_OK || !HasContent(m_szTempPath) || !IsStillThere(m_szTargetPath)) {
        DeleteFileW(m_szTempPath);
        End();
        ShowWarning(owner, IDS_ERROR, IDS_UNABLE_TO_SAVE);
        return;
    }

    const std::optional<DWORD> error = CopyOverPicture();
    CMediaContainer::getInstance()->RefreshItemByName(NameOf(m_szTargetPath));
    End();
    if (error) {
        const std::u16string text = FormatMessageW(*error);
        OutputDebugStringW(text);
        MessageBoxW(owner, text, LoadText(IDS_APP_TITLE), MB_OK);
    }
}

std::optional<DWORD> PictureReplacement::CopyOverPicture() const
{
    const WaitCursor wait;
    if (!CopyFileW(m_szTempPath, m_szTargetPath, false))
        return GetLastError(); // the temporary file stays: it holds the user's work
    DeleteFileW(m_szTempPath);
    return std::nullopt;
}

// This comes before any box, so that no change to the folder is missed while the user reads.
void PictureReplacement::End()
{
    m_bFinished = true;
    if (m_bWasWatched)
        CMediaContainer::getInstance()->StartChangeNotification();
}
