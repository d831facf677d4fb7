// Which picture the slide show is at, which comes next, and how it is drawn.
#include "views/slideshow/SlideshowView.h"

#include "media/common/CommonUtils.h"
#include "media/imaging/DecodedImage.h"
#include "media/library/MediaContainer.h"
#include "resources/ResourceIds.h"
#include "shell/slideshow/SlideShowSettings.h"
#include "views/slideshow/Transitions.h"

#include <algorithm>

namespace {

// Positions run from 1 to `count`, and round again.
int After(int position, int count)
{
    return position % count + 1;
}

int Before(int position, int count)
{
    return position > 1 ? position - 1 : count;
}

int AnyPosition(int count)
{
    return static_cast<int>(GenerateRandomNumber(1, count + 1));
}

void DrawFailure(HDC dc, const RECT& screen)
{
    constexpr int kPoints = 12;
    constexpr int kPointsPerInch = 72;
    const SelectedFont font(dc, CreateFontIndirectW({.lfHeight = MulDiv(kPoints, GetLogPixelsY(), kPointsPerInch),
                                                     .lfWeight = FW_SEMIBOLD,
                                                     .lfQuality = CLEARTYPE_QUALITY,
                                                     .lfFaceName = std::u16string(kFace)}));
    DrawLine(dc, LoadText(IDS_UNABLE_TO_LOAD), screen, DT_CENTER);
}

void DrawPicture(CDecodedImage& picture, const Canvas& canvas)
{
    const SIZE screen = canvas.Bounds().Size();
    FillRect(canvas.Dc(), canvas.Bounds(), GetStockObject(BLACK_BRUSH));
    if (picture.IsLoadFailed())
        DrawFailure(canvas.Dc(), canvas.Bounds());
    else
        picture.Draw(canvas.Dc(), screen, CentredRect(screen, picture.GetDisplaySize()), true, 0);
}

} // namespace

void CSlideshowView::ListPictures()
{
    // The viewer's item stays in the list when its file goes.
    const CMediaItem* current = m_ptMediaContainer->GetCurrentItem();
    m_pictures.clear();
    for (CMediaItem* item : m_ptMediaContainer->Items()) {
        if (IsShowableImage(*item) && (item != current || FileExists(item->GetFullPath())))
            m_pictures.push_back(item);
    }
}

void CSlideshowView::SeekFirstPicture()
{
    const CMediaContainer& list = *m_ptMediaContainer;
    const auto picturesBefore = [&](int index) {
        return static_cast<int>(std::ranges::count_if(
            m_pictures, [&](const CMediaItem* item) { return list.GetIndexOf(list.GetPositionOf(*item)) < index; }));
    };
    switch (m_ptSettings->GetDirection()) {
    case DIRECTION_FORWARD: m_nPosition = After(picturesBefore(list.GetCurrentIndex()), Count()); break;
    case DIRECTION_BACKWARD: m_nPosition = Before(picturesBefore(list.GetCurrentIndex() + 1) + 1, Count()); break;
    case DIRECTION_RANDOM: m_nPosition = AnyPosition(Count()); break;
    }
}

bool CSlideshowView::CanGoPrevious() const
{
    return m_nPosition > 1 || m_ptSettings->GetRepeat() == REPEAT_ON;
}

bool CSlideshowView::CanGoNext() const
{
    return m_nPosition < Count() || m_ptSettings->GetRepeat() == REPEAT_ON;
}

bool CSlideshowView::GoNext()
{
    return !m_pictures.empty() && CanGoNext() && GoTo(After(m_nPosition, Count()));
}

bool CSlideshowView::GoPrevious()
{
    return CanGoPrevious() && GoTo(Before(m_nPosition, Count()));
}

bool CSlideshowView::GoRandom()
{
    return GoTo(m_nFollowing);
}

bool CSlideshowView::GoTo(int position)
{
    if (position < 1 || position > Count())
        return false;
    m_nPosition = position;
    PutOnCanvas();
    InvalidateRect(m_hButtonWnd, nullptr, false);
    RestartInterval();
    return true;
}

// A show that has come to its end pauses.
bool CSlideshowView::StepByDirection()
{
    const SlideShowDirection direction = m_ptSettings->GetDirection();
    const bool moved = direction == DIRECTION_FORWARD    ? GoNext()
                       : direction == DIRECTION_BACKWARD ? GoPrevious()
                                                         : GoRandom();
    if (!moved)
        Play(false);
    return moved;
}

int CSlideshowView::PickFollowing() const
{
    switch (m_ptSettings->GetDirection()) {
    case DIRECTION_FORWARD: return After(m_nPosition, Count());
    case DIRECTION_BACKWARD: return Before(m_nPosition, Count());
    case DIRECTION_RANDOM: break;
    }
    const int pick = AnyPosition(Count());
    return pick == m_nPosition ? 1 : pick;
}

bool CSlideshowView::CreateCanvas()
{
    if (m_canvas.emplace(GetScreenSize()))
        return true;
    m_canvas.reset();
    ShowNotEnoughMemory(GetParent(m_hWnd));
    return false;
}

void CSlideshowView::PutOnCanvas()
{
    if (!m_canvas || m_pictures.empty())
        return;
    DrawPicture(*DecodeCurrent(), *m_canvas);

    m_nFollowing = PickFollowing();
    const std::u16string following = m_pictures[m_nFollowing - 1]->GetFullPath();
    DecodeAhead(DecodeFor::Viewing, {&following, 1}, GetScreenSize());
}

std::unique_ptr<CDecodedImage> CSlideshowView::DecodeCurrent()
{
    m_szPath = m_pictures[m_nPosition - 1]->GetFullPath();
    auto picture = std::make_unique<CDecodedImage>();
    picture->Load(m_szPath, GetScreenSize(), false);
    return picture;
}

// When the current picture goes, the position passes to the one that the show would have come to.
void CSlideshowView::OnFreeingItem(const CMediaItem* item)
{
    if (!item) {
        m_pictures.clear();
        PostMessage(m_hWnd, WM_CLOSE);
        return;
    }
    const auto found = std::ranges::find(m_pictures, item);
    if (found == m_pictures.end())
        return;
    const auto position = found - m_pictures.begin() + 1;
    m_pictures.erase(found);
    if (position < m_nPosition || (position == m_nPosition && m_ptSettings->GetDirection() == DIRECTION_BACKWARD))
        --m_nPosition;
    m_nPosition = std::max(std::min(m_nPosition, Count()), 1);
}

void CSlideshowView::OnFolderChanged()
{
    if (!m_bShow)
        return;
    const CMediaItem* current = m_pictures.empty() ? nullptr : m_pictures[m_nPosition - 1];
    ListPictures();
    if (m_pictures.empty()) {
        Stop();
        return;
    }

    const auto found = std::ranges::find(m_pictures, current);
    m_nPosition =
        found == m_pictures.end() ? std::min(m_nPosition, Count()) : static_cast<int>(found - m_pictures.begin()) + 1;
    m_nFollowing = PickFollowing();
    if (m_pictures[m_nPosition - 1]->GetFullPath() != m_szPath) {
        GoTo(m_nPosition);
        Invalidate();
    }
    InvalidateRect(m_hButtonWnd, nullptr, false);
}
