// The vertical scroll bar.
#include "platform/windows/ControlClasses.h"
#include "platform/windows/MessageQueue.h"

#include <QScrollBar>

using namespace platform;

namespace {

// Null when the window is gone or keeps some other state, so callers test the result before they
// touch the widget.
SCROLLINFO* InfoOf(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    return window ? window->As<SCROLLINFO>() : nullptr;
}

void Scroll(HWND hwnd, WORD code)
{
    SendMessage(GetParent(hwnd), WM_VSCROLL, code, reinterpret_cast<LPARAM>(hwnd));
}

// The program sets the position in coarser steps than the thumb moves in. Were it told of a thumb that is only
// catching up with such a step, it would scroll back and forth.
void FollowThumb(HWND hwnd)
{
    SCROLLINFO* info = InfoOf(hwnd);
    if (!info)
        return;
    const int thumb = WidgetOf<QScrollBar>(hwnd).sliderPosition();
    const int before = std::exchange(info->nTrackPos, thumb);
    // Only a thumb that leaves the span between its last position and the program's is reported.
    // With nPos 10 and a last position of 14, a thumb at 12 is silent, while 15 or 9 is sent.
    if (thumb > std::max(before, info->nPos) || thumb < std::min(before, info->nPos))
        Scroll(hwnd, SB_THUMBPOSITION);
}

// Posts the work because Qt emits actionTriggered before it has applied the new value. The tasks
// hold the handle, not the widget, since the bar may be destroyed before they run.
void OnAction(HWND hwnd, int action)
{
    constexpr std::pair<int, WORD> kCodes[] = {{QScrollBar::SliderSingleStepSub, SB_LINEUP},
                                               {QScrollBar::SliderSingleStepAdd, SB_LINEDOWN},
                                               {QScrollBar::SliderPageStepSub, SB_PAGEUP},
                                               {QScrollBar::SliderPageStepAdd, SB_PAGEDOWN}};
    const auto* found = std::ranges::find(kCodes, action, &std::pair<int, WORD>::first);
    if (found != std::end(kCodes))
        PostTask([hwnd, code = found->second] { Scroll(hwnd, code); });
    else
        PostTask([hwnd] { FollowThumb(hwnd); });
}

QWidget* MakeScrollBar(Window& control, QWidget* parent)
{
    control.state = SCROLLINFO();
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    Dress(*bar, control);
    const HWND hwnd = control.handle;
    QObject::connect(bar, &QScrollBar::actionTriggered, [=](int action) { OnAction(hwnd, action); });
    // SetScrollInfo leaves a held thumb where it is, so the release applies the kept values once
    // more and the thumb settles on nPos.
    QObject::connect(bar, &QScrollBar::sliderReleased,
                     [=] { PostTask([=] { SetScrollInfo(hwnd, GetScrollInfo(hwnd)); }); });
    return bar;
}

} // namespace

const WindowClass platform::kScrollBar{u"scrollbar", ControlProcedure, MakeScrollBar};

void platform::ScrollByWheel(HWND parent, int lines)
{
    for (const WindowPtr& child : ChildrenOf(parent)) {
        // One task is posted for each line: -3 gives three SB_LINEUP, and 0 gives none.
        for (int line = 0; child->As<SCROLLINFO>() && line < std::abs(lines); ++line)
            PostTask([hwnd = child->handle, lines] { Scroll(hwnd, lines < 0 ? SB_LINEUP : SB_LINEDOWN); });
    }
}

void SetScrollInfo(HWND scrollBar, const SCROLLINFO& info)
{
    SCROLLINFO* kept = InfoOf(scrollBar);
    if (!kept)
        return;
    auto& bar = WidgetOf<QScrollBar>(scrollBar);
    *kept = {info.nMin, info.nMax, info.nPage, info.nPos, bar.isSliderDown() ? kept->nTrackPos : info.nPos};
    // The last position is the one that shows the last full page: 0 to 99 with a page of 10 ends
    // at 90. If everything fits on one page, the maximum equals the minimum and the bar is
    // disabled.
    bar.setRange(info.nMin, std::max(info.nMin, info.nMax - info.nPage + 1));
    bar.setPageStep(info.nPage);
    bar.setEnabled(bar.maximum() > bar.minimum());
    if (!bar.isSliderDown())
        bar.setValue(info.nPos);
}

SCROLLINFO GetScrollInfo(HWND scrollBar)
{
    const SCROLLINFO* info = InfoOf(scrollBar);
    return info ? *info : SCROLLINFO();
}
