// The viewer's pen, keys and timers.
#include "views/viewer/ImageView.h"

#include "media/imaging/DecodedImage.h"

#include <utility>

namespace {

constexpr UINT kFrameInterval = 5;
constexpr UINT kNavigatorTime = 2000;

} // namespace

Stage CImageView::GetStage() const
{
    Stage stage{.client = GetClientRect(m_hWnd).Size(), .canStep = m_bSeveralImages && !IsDecoding()};
    if (IsLoaded()) {
        stage.stored = m_ptCurrentImage->GetImageSize();
        stage.fitted = m_ptCurrentImage->GetDecodeSize();
        stage.angle = (kFullTurn - m_ptCurrentImage->GetExifRotation()) % kFullTurn;
        stage.loaded = true;
    }
    return stage;
}

void CImageView::OnLButtonDown(POINT point)
{
    SetCapture(m_hWnd);
    m_pen = {.isDown = true, .canTap = true, .down = point, .at = point, .downTime = GetTickCount()};
    m_motion = AfterPenDown(m_motion, GetStage(), point);
    SetAnimating(true);
}

void CImageView::OnMouseMove(POINT point)
{
    if (!m_pen.isDown)
        return;
    const bool wasZoomed = m_motion.IsZoomed();
    const POINT previous = std::exchange(m_pen.at, point);
    m_motion = AfterPenMove(m_motion, GetStage(), m_pen, previous);

    if (m_motion.IsZoomed()) {
        if (!wasZoomed)
            StartFullSizeDecode();
        m_bNavigator = true;
        KillTimer(m_hWnd, TIMER_NAVIGATOR);
    }
    SetAnimating(true);
    if (!m_bFullScreen && IsDrag(m_pen))
        EnterFullScreen();
}

void CImageView::OnLButtonUp()
{
    const bool tapped = m_pen.isDown && IsTap(m_pen, GetTickCount());
    LiftPen();
    if (tapped && m_bFullScreen) {
        ExitFullScreen();
    } else if (tapped) {
        m_motion.zoomTarget = 0;
        m_motion.panTarget = {};
    }
}

void CImageView::LiftPen()
{
    if (!std::exchange(m_pen.isDown, false))
        return;
    ReleaseCapture();
    m_motion = AfterPenUp(m_motion, GetStage(), m_pen);
    if (m_bNavigator)
        SetTimer(m_hWnd, TIMER_NAVIGATOR, kNavigatorTime);
    SetAnimating(true);
}

void CImageView::OnLButtonDblClk(POINT point)
{
    OnLButtonDown(point);
    m_pen.canTap = false;
    if (m_motion.slide != SLIDE_NONE || m_bFullScreen || m_motion.zoomTarget != 0)
        return;
    EnterFullScreen();
    m_motion = AfterDoubleTap(m_motion, GetStage());
    StartFullSizeDecode();
}

void CImageView::StartFullSizeDecode()
{
    if (IsLoaded() && !IsDecoding())
        m_ptCurrentImage->StartFullSizeDecode(m_hWnd);
}

void CImageView::OnKeyDown(WPARAM key)
{
    m_bBackKeyDown = key == VK_ESCAPE;
    m_motion = AfterKey(m_motion, GetStage(), key);
    if (m_motion.slide != SLIDE_NONE)
        SetAnimating(true);
}

// The back key acts as it rises, and only when it also fell here, so that one stroke never closes two windows.
void CImageView::OnKeyUp(WPARAM key)
{
    if (key == VK_ESCAPE && std::exchange(m_bBackKeyDown, false))
        OnOk();
}

void CImageView::OnTimer(UINT timer)
{
    if (timer == TIMER_NAVIGATOR) {
        m_bNavigator = false;
        KillTimer(m_hWnd, TIMER_NAVIGATOR);
    } else if (timer == TIMER_GIF && m_ptCurrentImage) {
        SetTimer(m_hWnd, TIMER_GIF, m_ptCurrentImage->GetNextFrameDelay());
    }
    Invalidate();
}

// Setting a timer that runs would put its tick off, and a quick pen would never let it come.
void CImageView::SetAnimating(bool animating)
{
    if (std::exchange(m_bAnimating, animating) == animating)
        return;
    if (animating)
        SetTimer(m_hWnd, TIMER_FRAME, kFrameInterval);
    else
        KillTimer(m_hWnd, TIMER_FRAME);
}

// The picture must not change under a menu, a box or another window.
void CImageView::StopSliding()
{
    if (m_motion.mode == TOUCH_SLIDE) {
        m_motion = {};
        Invalidate();
    }
}
