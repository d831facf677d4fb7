// How a changed picture takes the place of its file: it is written to "tmp.dat" beside it and copied over only when
// whole, while the folder's change notification is closed.
#pragma once

#include "platform/Types.h"

#include <optional>

class CMediaItem;

// It keeps no hold on the item. One that is dropped unfinished leaves the picture as it was.
class PictureReplacement {
public:
    explicit PictureReplacement(const CMediaItem& item);
    PictureReplacement(const PictureReplacement&) = delete;
    PictureReplacement& operator=(const PictureReplacement&) = delete;
    ~PictureReplacement();

    const std::u16string& GetTempPath() const { return m_szTempPath; }

    // Replaces the picture when it was written well, and otherwise tells the user.
    void Finish(HWND owner, HRESULT written);

private:
    std::optional<DWORD> CopyOverPicture() const;
    void End();

    std::u16string m_szTargetPath;
    std::u16string m_szTempPath;
    bool m_bWasWatched;
    bool m_bFinished = false;
};
