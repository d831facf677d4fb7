// One file or folder of the folder on display.
#pragma once

#include "media/imaging/Thumbnail.h"
#include "media/library/GpsPosition.h"
#include "media/library/MediaType.h"
#include "platform/Time.h"

#include <optional>

// The items of a folder share its path.
using SharedPath = std::shared_ptr<const std::u16string>;

// The box that the thumbnail of a picture or video is fitted into.
constexpr SIZE GetThumbnailBox(SIZE cell)
{
    constexpr int kFrame = 2;
    return {cell.cx - kFrame, cell.cy - kFrame};
}

class CMediaItem {
public:
    // Null for a type that has no items.
    static std::unique_ptr<CMediaItem> Create(MediaType type);

    virtual ~CMediaItem() = default;

    MediaType GetMediaType() const { return m_nMediaType; }

    // A listed item is renamed through CMediaContainer::RenameMedia.
    void SetFileName(std::u16string_view name) { m_szFileName = name; }
    const std::u16string& GetFileName() const { return m_szFileName; }
    void SetFolderPath(SharedPath path) { m_szFolderPath = std::move(path); }
    // Without a closing backslash; empty for the root.
    const std::u16string& GetFolderPath() const;
    std::u16string GetFullPath() const;

    void SetFileSize(std::uint64_t bytes);
    double GetFileSizeKB() const { return m_dSizeKB; }
    void SetModifiedTime(FILETIME utc) { m_ftModified = utc; }
    FILETIME GetModifiedFileTime() const { return m_ftModified; }
    // In local time.
    SYSTEMTIME GetModifiedTime() const;

    void SetSelected(bool selected) { m_bSelected = selected; }
    void ToggleSelected() { m_bSelected = !m_bSelected; }
    bool IsSelected() const { return m_bSelected; }

    // True when it made a new bitmap. A picture or video that shows its icon is tried again on every call.
    virtual bool MakeThumbnail(SIZE cell);
    void RecreateThumbnail(SIZE cell);
    virtual void FreeThumbnail();
    HBITMAP GetThumbnail() const { return m_hThumbnail.get(); }
    // Where the bitmap stands in its cell.
    RECT GetThumbnailRect() const { return m_rcThumbnail; }
    // True for a picture that shows the generic icon.
    bool IsThumbnailFailed() const { return m_bThumbnailFailed; }

    // Reads a JPEG picture's position, once.
    void ReadGpsInfo();
    bool HasGpsInfo() const { return m_gps != nullptr; }
    // Null without one.
    const GpsPosition* GetGpsPosition() const { return m_gps.get(); }

    // In milliseconds.
    virtual int GetDuration() { return 0; }

    // Whether it can become the ring tone, the Today background or a caller picture.
    bool CanSetAs();
    // Whether a picture may be cropped or edited and saved in place.
    bool CanEdit() const;

    // The file has changed: drops what was read from it. A real thumbnail is made again when a cell size is given.
    virtual void ForgetContent(std::optional<SIZE> cell);

protected:
    explicit CMediaItem(MediaType type) : m_nMediaType(type) {}

    virtual Thumbnail CreateThumbnailBitmap(SIZE box) = 0;

    RECT m_rcThumbnail;
    bool m_bThumbnailFailed = false;

private:
    friend class ItemList;

    void SetThumbnail(Thumbnail thumbnail);

    bool m_bSelected = false;
    bool m_bExifRead = false;
    MediaType m_nMediaType;
    std::u16string m_szFileName;
    SharedPath m_szFolderPath;
    FILETIME m_ftModified{};
    double m_dSizeKB = 0;
    UniqueBitmap m_hThumbnail;
    std::unique_ptr<GpsPosition> m_gps;
    int m_nSlot = 0; // in the ItemList
};

class CFolderItem final : public CMediaItem {
public:
    CFolderItem() : CMediaItem(MEDIA_TYPE_FOLDER) {}

    // Whether this is the root folder of the storage card.
    void SetStorageCard(bool card) { m_bStorageCard = card; }
    bool IsStorageCard() const { return m_bStorageCard; }

private:
    Thumbnail CreateThumbnailBitmap(SIZE box) override;

    bool m_bStorageCard = false;
};

class CDocumentItem final : public CMediaItem {
public:
    CDocumentItem() : CMediaItem(MEDIA_TYPE_DOCUMENT) {}

private:
    Thumbnail CreateThumbnailBitmap(SIZE box) override;
};

class CMusicItem final : public CMediaItem {
public:
    CMusicItem() : CMediaItem(MEDIA_TYPE_MUSIC) {}

private:
    Thumbnail CreateThumbnailBitmap(SIZE box) override;
};

// What pictures and videos share: a resolution, and a real thumbnail with an icon to fall back on.
class CVisualItem : public CMediaItem {
public:
    bool MakeThumbnail(SIZE cell) override;
    void FreeThumbnail() override;
    void ForgetContent(std::optional<SIZE> cell) override;
    bool IsThumbnailDecoded() const { return m_bDecoded; }

    // 0 x 0 when the file cannot be opened.
    SIZE GetResolution();
    virtual void ReadResolution() = 0;

protected:
    using CMediaItem::CMediaItem;

    void SetResolution(SIZE size);

    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bDecoded = false; // a real thumbnail was made, or a picture passed the decodable test
};

class CImageItem final : public CVisualItem {
public:
    CImageItem() : CVisualItem(MEDIA_TYPE_IMAGE) {}

    void ReadResolution() override;

    // Remembers a yes; a no is tested again.
    bool IsDecodable();
    bool TestDecodable() const;

private:
    Thumbnail CreateThumbnailBitmap(SIZE box) override;
};

class CVideoItem final : public CVisualItem {
public:
    CVideoItem() : CVisualItem(MEDIA_TYPE_VIDEO) {}

    void ReadResolution() override;
    void ForgetContent(std::optional<SIZE> cell) override;
    int GetDuration() override;

private:
    Thumbnail CreateThumbnailBitmap(SIZE box) override;

    int m_nDuration = 0;
};

// True for a picture that can be opened.
bool IsShowableImage(CMediaItem& item);
