// How the viewer paints. Every paint is also a frame of its animation.
#include "views/viewer/ImageView.h"

#include "media/common/CommonUtils.h"
#include "media/imaging/DecodedImage.h"
#include "resources/ResourceIds.h"
#include "views/viewer/Animation.h"

namespace {

constexpr int kNoticeFontHeight = 17;
constexpr int kNameMargin = 10;
constexpr int kNameHeight = 20;
constexpr int kZoomStripMargin = 5;
constexpr COLORREF kVisiblePartColor = RGB(255, 0, 0);

void DrawUpright(HDC dc, CDecodedImage* picture, SIZE client, int offset)
{
    if (!picture)
        return;
    // The text of a failure stands half a window above the rectangle, so any size would push it out of sight.
    const SIZE size = picture->IsLoaded() ? picture->GetDisplaySize() : SIZE{};
    picture->Draw(dc, client, CentredRect(client, size).Moved(offset, 0), true, 0);
}

} // namespace

UniqueFont CImageView::CreateBoldFont(int height)
{
    LOGFONT font;
    font.lfHeight = ScaleY(height);
    font.lfWeight = FW_BOLD;
    return UniqueFont(CreateFontIndirectW(font));
}

void CImageView::OnPaint()
{
    AdvanceFrame();

    const BufferedPaint paint(m_hWnd);
    if (!m_ptCurrentImage)
        return;
    const Stage stage = GetStage();
    const SelectedObject font(paint.Dc(), m_hNameFont.get());
    if (m_motion.IsZoomed())
        DrawZoomed(paint.Dc(), stage);
    else
        DrawSlide(paint.Dc(), stage.client);
    DrawZoomStrip(paint.Dc(), stage.client);
    DrawFileName(paint.Dc(), stage.client);

    if (IsDecoding()) {
        const SelectedFont notice(paint.Dc(), CreateBoldFont(kNoticeFontHeight).release());
        DrawTextW(paint.Dc(), LoadText(IDS_PROCESSING), paint.Client(), DT_CENTER | DT_VCENTER);
    }
}

void CImageView::AdvanceFrame()
{
    const Frame frame = NextFrame(m_motion, GetStage(), m_pen);
    // The load reads the way of the step from the request, which is still standing, and leaves the viewer at rest;
    // only a step that loaded nothing ends its slide here.
    const bool stepped =
        (frame.arrived == SLIDE_NEXT && GoNextImage()) || (frame.arrived == SLIDE_PREVIOUS && GoPreviousImage());
    if (!stepped)
        m_motion = frame.motion;

    const int alpha = NextOverlayAlpha(m_nOverlayAlpha, !m_bFullScreen || m_motion.mode == TOUCH_ZOOM);
    const bool fading = std::exchange(m_nOverlayAlpha, alpha) != alpha;
    SetAnimating(frame.busy || fading || m_pen.isDown);
}

void CImageView::DrawSlide(HDC dc, SIZE client) const
{
    const int offset = std::clamp(m_motion.slideOffset, -client.cx, client.cx);
    DrawUpright(dc, m_ptCurrentImage.get(), client, offset);
    if (offset < 0)
        DrawUpright(dc, m_ptNextImage.get(), client, offset + client.cx);
    else if (offset > 0)
        DrawUpright(dc, m_ptPreviousImage.get(), client, offset - client.cx);
}

void CImageView::DrawZoomed(HDC dc, const Stage& stage) const
{
    const RECT zoomed = ZoomedRect(stage, m_motion.zoomShown, m_motion.panShown);
    m_ptCurrentImage->Draw(dc, stage.client, zoomed, false, stage.angle);
    if (m_bNavigator)
        DrawNavigator(dc, stage, zoomed);
}

void CImageView::DrawNavigator(HDC dc, const Stage& stage, const RECT& zoomed) const
{
    const Navigator navigator = LayoutNavigator(stage, zoomed);
    const RECT thumbnail = RECT::Of(navigator.thumbnail);
    m_ptCurrentImage->Draw(dc, stage.client, thumbnail, true, 0);
    if (!navigator.visible.IsEmpty())
        DrawBox(dc, navigator.visible, kVisiblePartColor);
    DrawBox(dc, thumbnail, kWhite);
}

void CImageView::DrawZoomStrip(HDC dc, SIZE client) const
{
    if (m_nOverlayAlpha == 0 || !IsLoaded())
        return;
    const UniqueBitmap strip = LoadResourceBitmap(client.cx < client.cy ? IDB_ZOOM_STRIP : IDB_ZOOM_STRIP_LANDSCAPE);
    const RECT whole = GetBitmapRect(strip.get());
    const RECT place = whole.Moved(client.cx - whole.right - kZoomStripMargin, (client.cy - whole.bottom) / 2);
    AlphaBlend(dc, place, MemoryDC(strip.get()).Dc(), whole, {static_cast<BYTE>(m_nOverlayAlpha), AC_SRC_ALPHA});
}

void CImageView::DrawFileName(HDC dc, SIZE client) const
{
    if (!m_ptCurrentItem || (m_bFullScreen && (m_motion.mode == TOUCH_ZOOM || m_motion.zoomTarget > 0)))
        return;
    const int bottom = client.cy - kNameMargin;
    DrawLine(dc, m_ptCurrentItem->GetFileName(), {kNameMargin, bottom - ScaleY(kNameHeight), client.cx, bottom});
}
