// How a changed picture takes the place of its file: it is written to "tmp.dat" beside it and copied over only when
// whole, while the folder's change notification is closed.
#pragma once

#include "platform/Types.h"

class CMediaItem;

// It keeps no hold on the item. One that is dropped unfinished leaves the picture as it was.
class PictureReplacement {
public:
    explicit PictureReplacement(const CMediaItem& item);
    PictureReplacement(const PictureReplacement&) = delete;
    PictureReplacement& operator=(const PictureReplacement&) = delete;
    ~PictureReplacement();

    // Where to write. Empty, so that writing fails, when an older file of that name cannot be removed.
    const std::u16string& GetTempPath() const { return m_szTempPath; }

    // Replaces the picture when it was written well, and otherwise tells the user.
    void Finish(HWND owner, HRESULT written);

private:
    void ResumeNotification();

    std::u16string m_szTargetPath;
    std::u16string m_szTempPath;
    bool m_bWasWatched;
};
