// How the viewer loads its picture and the two beside it, and steps through the folder.
#include "views/viewer/ImageView.h"

#include "media/common/Log.h"
#include "media/imaging/DecodedImage.h"
#include "platform/Debug.h"
#include "shell/MainWnd.h"
#include "views/QMVConnector.h"
#include "views/crop/CropView.h"

#include <array>

namespace {

using Picture = std::unique_ptr<CDecodedImage>;

bool IsPicture(const CMediaItem* item)
{
    return item && item->GetMediaType() == MEDIA_TYPE_IMAGE;
}

// A decoded picture serves only the file that it came from, and only while it is sharp.
Picture TakeDecoded(std::span<Picture> spare, const CMediaItem* item)
{
    for (Picture& picture : spare) {
        if (item && picture && picture->GetPath() == item->GetFullPath() && !picture->IsStretched())
            return std::move(picture);
    }
    return nullptr;
}

Picture Decode(const CMediaItem& item, SIZE box)
{
    auto picture = std::make_unique<CDecodedImage>();
    if (picture->Load(item.GetFullPath(), box, true) && picture->IsBmpOrJpeg()) {
        const int exifAngle = picture->GetExifRotation();
        NKDbgPrintfW(u"rotated(%d,%d,%d,%d)\n", 0, exifAngle, picture->GetAppliedRotation(), kFullTurn - exifAngle);
        picture->Rotate(kFullTurn - exifAngle, box);
    }
    return picture;
}

auto VersionOf(const CMediaItem& item)
{
    return std::pair{item.GetModifiedFileTime().Ticks(), item.GetFileSizeKB()};
}

// The item beside one of the list, round the ends.
CMediaContainer::Position Beside(const CMediaContainer& list, CMediaContainer::Position position, SlideRequest way)
{
    if (way == SLIDE_PREVIOUS)
        return std::prev(position == list.Begin() ? list.End() : position);
    return ++position == list.End() ? list.Begin() : position;
}

} // namespace

bool CImageView::IsLoaded() const
{
    return m_ptCurrentImage && m_ptCurrentImage->IsLoaded();
}

bool CImageView::IsDecoding() const
{
    return m_ptCurrentImage && m_ptCurrentImage->IsDecoding();
}

void CImageView::LoadContent()
{
    std::optional<WaitCursor> wait;
    if (m_motion.mode == TOUCH_IDLE)
        wait.emplace();

    if (std::exchange(m_bFilesChanged, false))
        FreeImages();
    // The item on display is opened again only when its file may have been written.
    if (m_ptCurrentImage && m_ptCurrentImage->GetPath() == m_ptCurrentItem->GetFullPath())
        m_ptCurrentImage.reset();
    if (m_ptCurrentImage)
        m_ptCurrentImage->FreeFullSizeBitmap();
    LoadPictures(nullptr);
    m_shownVersion = VersionOf(*m_ptCurrentItem);

    m_motion = {};
    if (m_ptCurrentImage->IsAnimatedGif())
        SetTimer(m_hWnd, TIMER_GIF, m_ptCurrentImage->GetFirstFrameDelay());
    else
        KillTimer(m_hWnd, TIMER_GIF);
    Invalidate();
}

// Fills the three places, with `current` where there is one, then with what is decoded already, then from the files.
void CImageView::LoadPictures(Picture current)
{
    std::array spare{std::move(m_ptCurrentImage), std::move(m_ptNextImage), std::move(m_ptPreviousImage)};
    m_ptCurrentImage = std::move(current);

    m_bSeveralImages = m_ptMediaContainer->CountShowableImages(2) > 1;
    const CMediaItem* next = FindNeighbour(*m_ptCurrentItem, SLIDE_NEXT);
    const CMediaItem* previous = FindNeighbour(*m_ptCurrentItem, SLIDE_PREVIOUS);
    const std::array<std::pair<const CMediaItem*, Picture*>, 3> places{
        {{m_ptCurrentItem, &m_ptCurrentImage}, {next, &m_ptNextImage}, {previous, &m_ptPreviousImage}}};

    std::vector<std::u16string> missing;
    for (const auto& [item, picture] : places) {
        if (!*picture)
            *picture = TakeDecoded(spare, item);
        if (item && !*picture)
            missing.push_back(item->GetFullPath());
    }
    // Who has made one step will make another, and that one's new neighbour can be ready by then.
    if (next && (m_motion.slide == SLIDE_NEXT || m_motion.slide == SLIDE_PREVIOUS))
        missing.push_back(
            FindNeighbour(m_motion.slide == SLIDE_NEXT ? *next : *previous, m_motion.slide)->GetFullPath());

    const SIZE box = GetClientRect(m_hWnd).Size();
    DecodeAhead(DecodeFor::Viewing, missing, box);
    for (const auto& [item, picture] : places) {
        if (item && !*picture)
            *picture = Decode(*item, box);
    }
}

// The nearest picture that way, round the ends of the list. Null when the folder has no two pictures to show.
CMediaItem* CImageView::FindNeighbour(const CMediaItem& from, SlideRequest way) const
{
    const CMediaContainer& list = *m_ptMediaContainer;
    auto position = list.GetPositionOf(from);
    if (!m_bSeveralImages || position == list.End())
        return nullptr;
    do
        position = Beside(list, position, way);
    while (!IsPicture(*position));
    return *position;
}

bool CImageView::GoNextImage()
{
    if (m_ptMediaContainer->GetCurrent() == m_ptMediaContainer->FindLastOfType(MEDIA_TYPE_IMAGE))
        g_ptLogger->Trace(u"CImageView::GoNextImage==>Current Image is Last..");
    return GoToNeighbour(SLIDE_NEXT);
}

bool CImageView::GoPreviousImage()
{
    if (m_ptMediaContainer->GetCurrent() == m_ptMediaContainer->FindFirstOfType(MEDIA_TYPE_IMAGE))
        g_ptLogger->Trace(u"CImageView::GoPreviousImage==>Current Image is First..");
    return GoToNeighbour(SLIDE_PREVIOUS);
}

// Passes over the other items, and the files that cannot be opened.
bool CImageView::GoToNeighbour(SlideRequest way)
{
    if (!m_ptCurrentItem || !FindNeighbour(*m_ptCurrentItem, way)) {
        NKDbgPrintfW(u"There is no side imgae. So returned\n");
        return false;
    }
    CMediaContainer& list = *m_ptMediaContainer;
    const CMediaItem& left = *m_ptCurrentItem;
    const auto start = list.GetPositionOf(left);
    for (auto position = Beside(list, start, way); position != start; position = Beside(list, position, way)) {
        if (!IsPicture(*position)) {
            g_ptLogger->Debug(u"CImageView::GoNextImage==>Media filename=[%s]", (*position)->GetFileName());
        } else if (m_QMVConnector->OpenMedia(*position, EXPAND_VIEW_IMAGE)) {
            list.MoveCurrent(list.GetIndexOf(position) - list.GetCurrentIndex());
            CMainWnd::getInstance()->OnViewerSteppedFrom(left);
            return true;
        }
    }
    return false;
}

void CImageView::Reload()
{
    if (!m_ptCurrentItem)
        return;
    if (!m_QMVConnector->LoadCurrent(m_ptCurrentItem, EXPAND_VIEW_IMAGE))
        LoadContent(); // the file has gone: say so, and keep the way to its neighbours
    UpdateWindow(m_hWnd);
}

// When the item has left the list, the cursor stands on what took its place.
void CImageView::ShowItemAtCursor()
{
    CMediaItem* item = m_ptMediaContainer->GetCurrentItem();
    if (!IsPicture(item) || !m_QMVConnector->LoadCurrent(item, EXPAND_VIEW_IMAGE))
        CloseView();
}

void CImageView::OnFreeingItem(const CMediaItem* item)
{
    m_ptCropView->OnFreeingItem(item);
    if (item == m_ptCurrentItem)
        m_ptCurrentItem = nullptr; // the viewer stays, and moves on when the change is complete
    else
        CExpandView::OnFreeingItem(item);
}

void CImageView::OnFolderChanged()
{
    if (!m_bCreated)
        return;
    m_bFilesChanged = true;
    if (!m_ptCurrentItem)
        ShowItemAtCursor();
    else if (m_ptCurrentImage && m_shownVersion != VersionOf(*m_ptCurrentItem))
        LoadContent();
    else if (m_ptCurrentImage)
        LoadPictures(std::move(m_ptCurrentImage));
}
