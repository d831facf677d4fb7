/*
 * Creates items by type and reads their thumbnail, resolution, duration and GPS position from the
 * file when asked. MakeThumbnail and RecreateThumbnail go through the type's own
 * CreateThumbnailBitmap: folders, documents and music get an icon, while pictures and videos ask
 * CImageCtrl and fall back on an icon. For those two, m_bDecoded tells a real thumbnail from the
 * icon. Zero sizes and durations mean "not read yet", so ForgetContent resets them to have the
 * file read again.
 */
#include "media/library/MediaItem.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/imaging/ImageCtrl.h"
#include "media/imaging/JpegInfo.h"
#include "media/library/Extensions.h"
#include "platform/Files.h"
#include "resources/ResourceIds.h"

namespace {

constexpr double kBytesPerKB = 1024;
constexpr RECT kPlaceholderRect{17, 19, 48, 43};

// Icons stand a little to the right of the middle and above it.
Thumbnail PlaceIcon(UINT id, SIZE box)
{
    constexpr int kNudge = 2;
    UniqueBitmap icon = LoadResourceBitmap(id);
    const RECT middle = CentredRect(box, GetBitmapRect(icon.get()).Size());
    return {std::move(icon), middle.Moved(ScaleX(kNudge), -ScaleY(kNudge))};
}

} // namespace

std::unique_ptr<CMediaItem> CMediaItem::Create(MediaType type)
{
    switch (type) {
    case MEDIA_TYPE_FOLDER: return std::make_unique<CFolderItem>();
    case MEDIA_TYPE_IMAGE: return std::make_unique<CImageItem>();
    case MEDIA_TYPE_DOCUMENT: return std::make_unique<CDocumentItem>();
    case MEDIA_TYPE_MUSIC: return std::make_unique<CMusicItem>();
    case MEDIA_TYPE_VIDEO: return std::make_unique<CVideoItem>();
    default: return nullptr;
    }
}

const std::u16string& CMediaItem::GetFolderPath() const
{
    // The getter returns a reference, so the value for an item without a shared path has to
    // outlive the call.
    static const std::u16string kRoot;
    return m_szFolderPath ? *m_szFolderPath : kRoot;
}

std::u16string CMediaItem::GetFullPath() const
{
    return JoinPath(GetFolderPath(), m_szFileName);
}

void CMediaItem::SetFileSize(std::uint64_t bytes)
{
    // The conversion comes before the division to keep the fraction: 1536 bytes give 1.5.
    m_dSizeKB = static_cast<double>(bytes) / kBytesPerKB;
}

SYSTEMTIME CMediaItem::GetModifiedTime() const
{
    return FileTimeToSystemTime(FileTimeToLocalFileTime(m_ftModified));
}

bool CMediaItem::MakeThumbnail(SIZE cell)
{
    constexpr int kIconFrame = 4;
    // An icon does not depend on the file, so one bitmap is enough until FreeThumbnail;
    // RecreateThumbnail replaces it regardless.
    if (m_hThumbnail)
        return false;
    SetThumbnail(CreateThumbnailBitmap({cell.cx - kIconFrame, cell.cy - kIconFrame}));
    return m_hThumbnail != nullptr;
}

void CMediaItem::RecreateThumbnail(SIZE cell)
{
    SetThumbnail(CreateThumbnailBitmap(GetThumbnailBox(cell)));
}

void CMediaItem::FreeThumbnail()
{
    m_hThumbnail.reset();
}

void CMediaItem::SetThumbnail(Thumbnail thumbnail)
{
    m_hThumbnail = std::move(thumbnail.bitmap);
    m_rcThumbnail = thumbnail.rect;
}

void CMediaItem::ReadGpsInfo()
{
    if (m_bExifRead || m_nMediaType != MEDIA_TYPE_IMAGE || !HasJpegExtension(m_szFileName))
        return;
    const std::optional<JpegImageInfo> info = ReadJpegInfo(GetFullPath());
    // A failed read leaves m_bExifRead clear, so the next call tries again. A file that was read
    // but has no position is not opened a second time.
    if (!info)
        return;
    m_bExifRead = true;
    if (const std::optional<GpsPosition> position = GpsPositionOf(info->exif))
        m_gps = std::make_unique<GpsPosition>(*position);
}

bool CMediaItem::CanSetAs()
{
    if (m_nMediaType == MEDIA_TYPE_MUSIC || m_nMediaType == MEDIA_TYPE_VIDEO)
        return HasRingtoneExtension(m_szFileName);
    // The extension is tested first, which spares opening a WBMP file. IsShowableImage may record
    // its result in the item, so this method cannot be const.
    return !HasWbmpExtension(m_szFileName) && IsShowableImage(*this);
}

bool CMediaItem::CanEdit() const
{
    if (HasWbmpExtension(m_szFileName) || HasGifExtension(m_szFileName))
        return false;
    // No attributes, as for a file that is gone, means no editing.
    const std::optional<DWORD> attributes = GetFileAttributesW(GetFullPath());
    return attributes && (*attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

void CMediaItem::ForgetContent(std::optional<SIZE>)
{
    m_bExifRead = false;
    m_gps.reset();
}

Thumbnail CFolderItem::CreateThumbnailBitmap(SIZE box)
{
    return PlaceIcon(IDB_FOLDER, box);
}

Thumbnail CDocumentItem::CreateThumbnailBitmap(SIZE box)
{
    return PlaceIcon(IDB_DOCUMENT, box);
}

Thumbnail CMusicItem::CreateThumbnailBitmap(SIZE box)
{
    return PlaceIcon(IDB_MUSIC, box);
}

bool CVisualItem::MakeThumbnail(SIZE cell)
{
    // Both tests are needed: IsDecodable can set m_bDecoded before there is a bitmap, and a
    // fallback icon is a bitmap with m_bDecoded false.
    if (GetThumbnail() && m_bDecoded)
        return false;
    RecreateThumbnail(cell);
    return GetThumbnail() != nullptr;
}

void CVisualItem::FreeThumbnail()
{
    CMediaItem::FreeThumbnail();
    m_rcThumbnail = kPlaceholderRect;
    m_bDecoded = false;
}

void CVisualItem::ForgetContent(std::optional<SIZE> cell)
{
    CMediaItem::ForgetContent(cell);
    SetResolution({});
    // The exchange stands first so that the flag is cleared whatever the other tests say. Without
    // a cell size the old bitmap stays, and the next MakeThumbnail replaces it.
    if (std::exchange(m_bDecoded, false) && GetThumbnail() && cell)
        RecreateThumbnail(*cell);
}

SIZE CVisualItem::GetResolution()
{
    if (m_nWidth == 0 && m_nHeight == 0)
        ReadResolution();
    return {m_nWidth, m_nHeight};
}

void CVisualItem::SetResolution(SIZE size)
{
    m_nWidth = size.cx;
    m_nHeight = size.cy;
}

void CImageItem::ReadResolution()
{
    SetResolution(CImageCtrl::getInstance()->GetImageSize(GetFullPath()).value_or(SIZE{}));
}

bool CImageItem::IsDecodable()
{
    // A real thumbnail sets the same flag, so a picture that has one is not opened again for this
    // test.
    if (!m_bDecoded)
        m_bDecoded = TestDecodable();
    return m_bDecoded;
}

bool CImageItem::TestDecodable() const
{
    return CImageCtrl::getInstance()->IsDecodable(GetFullPath());
}

Thumbnail CImageItem::CreateThumbnailBitmap(SIZE box)
{
    Thumbnail thumbnail = CImageCtrl::getInstance()->CreateThumbnail(GetFullPath(), box);
    // A failure here also withdraws an earlier yes from IsDecodable.
    m_bDecoded = thumbnail.bitmap != nullptr;
    m_bThumbnailFailed = !m_bDecoded;
    return m_bDecoded ? std::move(thumbnail) : PlaceIcon(IDB_GENERIC_PICTURE, box);
}

void CVideoItem::ReadResolution()
{
    // One read fills both size and duration; when it fails, both keep their values.
    if (const std::optional<VideoInfo> info = CImageCtrl::getInstance()->GetVideoInfo(GetFullPath())) {
        SetResolution(info->size);
        m_nDuration = info->duration;
    }
}

void CVideoItem::ForgetContent(std::optional<SIZE> cell)
{
    // This must come before the base call, which may make the thumbnail again and thereby store a
    // fresh duration. Clearing it afterwards would lose that value.
    m_nDuration = 0;
    CVisualItem::ForgetContent(cell);
}

int CVideoItem::GetDuration()
{
    if (m_nDuration == 0)
        ReadResolution();
    return m_nDuration;
}

Thumbnail CVideoItem::CreateThumbnailBitmap(SIZE box)
{
    // What is known already goes in with `info`; what it holds after the call is stored, even when
    // no bitmap was made.
    VideoInfo info{{m_nWidth, m_nHeight}, m_nDuration};
    Thumbnail thumbnail = CImageCtrl::getInstance()->CreateVideoThumbnail(GetFullPath(), box, &info);
    SetResolution(info.size);
    m_nDuration = info.duration;
    m_bDecoded = thumbnail.bitmap != nullptr;
    return m_bDecoded ? std::move(thumbnail) : PlaceIcon(IDB_GENERIC_VIDEO, box);
}

bool IsShowableImage(CMediaItem& item)
{
    // The type test must come first: the cast relies on CImageItem being the class that carries
    // MEDIA_TYPE_IMAGE.
    return item.GetMediaType() == MEDIA_TYPE_IMAGE && static_cast<CImageItem&>(item).IsDecodable();
}
