// The browser's page, and how the scroll bar and the keys move through the list.
#include "shell/browser/Browser.h"

#include "media/common/CommonUtils.h"
#include "media/common/Log.h"
#include "platform/Controls.h"
#include "resources/ResourceIds.h"
#include "shell/browser/PathMenu.h"
#include "shell/files/FileOperation.h"

#include <algorithm>

namespace {

std::optional<Direction> DirectionOf(WPARAM key)
{
    switch (key) {
    case VK_LEFT: return Direction::Left;
    case VK_RIGHT: return Direction::Right;
    case VK_UP: return Direction::Up;
    case VK_DOWN: return Direction::Down;
    default: return std::nullopt;
    }
}

void TracePageChange(BrowserPageOp op, int index, int count, Page old, Page page)
{
    CPPCLog& log = *g_ptLogger;
    log.Trace(u"CBrowser - SetPageInfo nMediaCnt : %d\n", count);
    if (op == PAGEOP_FIRST) {
        log.Trace(u"FIRST CBrowser - nPreFirstIndex : %d, nPreLastIndex : %d\n", old.first, old.last);
        log.Trace(u"FIRST CBrowser - m_nFirstIndex : %d, m_nLastIndex : %d\n", page.first, page.last);
    } else if (op == PAGEOP_LAST) {
        log.Trace(u"LAST CBrowser - nPreFirstIndex : %d, nPreLastIndex : %d\n", old.first, old.last);
        log.Trace(u"LAST CBrowser - m_nFirstIndex : %d, m_nLastIndex : %d\n", page.first, page.last);
    } else if (op == PAGEOP_REMOVED) {
        log.Trace(u"Before removing CBrowser - nModifiedIndex : %d, m_nFirstIndex : %d, m_nLastIndex : %d\n", index,
                  old.first, old.last);
        log.Trace(u"After removing CBrowser - nModifiedIndex : %d, m_nFirstIndex : %d, m_nLastIndex : %d\n", index,
                  page.first, page.last);
    } else if (op == PAGEOP_ADDED || op == PAGEOP_FOCUS) {
        log.Trace(op == PAGEOP_ADDED ? u"CBrowser ADD - nMediaCnt : %d\n" : u"CBrowser FOCUS - nMediaCnt : %d\n",
                  count);
        log.Trace(u"m_nFirstIndex : %d, m_nLastIndex : %d\n", old.first, old.last);
        if (op == PAGEOP_FOCUS && page == old)
            log.Trace(u"No change\n");
        else
            log.Trace(u"nNewFirstIndex : %d, nNewLastIndex : %d\n", page.first, page.last);
    }
}

} // namespace

CBrowser::CBrowser()
    : m_ptMediaContainer(CMediaContainer::getInstance()), m_hMenuMargin(LoadMenu(g_hInstance, IDR_MENU_MARGIN)),
      m_hMenuFolder(LoadMenu(g_hInstance, IDR_MENU_FOLDER)), m_hMenuMedia(LoadMenu(g_hInstance, IDR_MENU_MEDIA)),
      m_ptPathMenu(CPathMenu::getInstance()), m_ptFileOperation(CFileOperation::getInstance())
{
}

CBrowser::~CBrowser() = default;

void CBrowser::Show(HWND parent)
{
    m_hParent = parent;
    if (!m_hWnd && !Create(parent))
        return;
    // The screen may have turned while this browser was not the active one.
    Layout();
    ReleaseThumbnails();
    SetPageInfoAndScroll(PAGEOP_FIRST);
    RefreshView();
}

// The page

PagedList CBrowser::GetList() const
{
    return {m_ptMediaContainer->GetCount(), m_nRows, m_nCols};
}

bool CBrowser::StorePage(Page page)
{
    const bool changed = page != GetPage();
    m_nFirstIndex = page.first;
    m_nLastIndex = page.last;
    return changed;
}

bool CBrowser::SetPageInfo(BrowserPageOp op, int index)
{
    const PagedList list = GetList();
    const Page old = GetPage();
    const bool moved = StorePage(TurnPage(list, old, op, m_ptMediaContainer->GetCurrentIndex()));
    TracePageChange(op, index, list.count, old, GetPage());

    // After these two, the same indexes stand for other items.
    return moved || op == PAGEOP_FIRST || (op == PAGEOP_REMOVED && index <= old.last);
}

bool CBrowser::SetPageInfoAndScroll(BrowserPageOp op, int index)
{
    const bool changed = SetPageInfo(op, index);
    SetScroll();
    return changed;
}

void CBrowser::SetScroll()
{
    const ScrollRange range = ScrollRangeOf(GetList(), GetPage());
    m_nScrollPos = range.position;
    SetScrollInfo(m_hScrollBar, {ScrollRange::kMin, range.max, range.page, range.position});
}

void CBrowser::OnVScroll(WORD code)
{
    bool changed = false;
    switch (code) {
    case SB_LINEUP: changed = SetPageInfo(PAGEOP_ROWUP); break;
    case SB_LINEDOWN: changed = SetPageInfo(PAGEOP_ROWDOWN); break;
    case SB_PAGEUP: changed = SetPageInfo(PAGEOP_PAGEUP); break;
    case SB_PAGEDOWN: changed = SetPageInfo(PAGEOP_PAGEDOWN); break;
    case SB_THUMBPOSITION:
        changed = StorePage(DragPage(GetList(), GetPage(), m_nScrollPos, GetScrollInfo(m_hScrollBar).nTrackPos));
        break;
    default: return;
    }
    SetScroll();
    if (changed)
        RefreshView();
    SetFocus(m_hWnd);
}

// The focus

void CBrowser::OnKeyDown(WPARAM key)
{
    const PagedList list = GetList();
    if (list.count == 0)
        return;

    if (key == VK_RETURN) {
        // The scroll bar may have left the focus behind.
        ShowFocus(PAGEOP_FOCUS);
        OpenItem(CellOf(m_ptMediaContainer->GetCurrentItem()));
    } else if (const auto direction = DirectionOf(key)) {
        const int focus = m_ptMediaContainer->GetCurrentIndex();
        m_ptMediaContainer->MoveCurrent(MoveFocus(list, focus, *direction) - focus);
        ShowFocus(direction == Direction::Up && focus == 0 ? PAGEOP_LAST : PAGEOP_FOCUS);
    }
}

void CBrowser::ShowFocus(BrowserPageOp op)
{
    if (SetPageInfoAndScroll(op))
        RefreshView();
    else
        InvalidateRect(m_hWnd, nullptr, false);
}

void CBrowser::FocusCell(int cell)
{
    const int oldCell = CellOf(m_ptMediaContainer->GetCurrentItem());
    m_ptMediaContainer->MoveCurrent(m_nFirstIndex + cell - m_ptMediaContainer->GetCurrentIndex());
    DrawItem(oldCell, nullptr);
    DrawItem(cell, nullptr);
}

void CBrowser::ToggleCell(int cell)
{
    m_ptFileOperation->Select(SELECT_TOGGLE, ItemIn(cell));
    FocusCell(cell);
}

// The cells

CMediaItem* CBrowser::ItemIn(int cell) const
{
    return cell >= 0 && cell < GetPage().Size() ? m_aCells[cell] : nullptr;
}

int CBrowser::CellOf(const CMediaItem* item) const
{
    const auto cell = std::ranges::find(m_aCells, item);
    return item && cell != m_aCells.end() ? static_cast<int>(cell - m_aCells.begin()) : kNoCell;
}

void CBrowser::RefreshView(bool repaintParent)
{
    g_ptLogger->Trace(u"CBrowser - RefreshView start");
    FillCells();
    if (repaintParent) {
        InvalidateRect(m_hParent, nullptr, true);
        UpdateWindow(m_hParent);
    }
    ShowWindow(m_hWnd, SW_SHOW);
    InvalidateRect(m_hWnd, nullptr, true);
    UpdateWindow(m_hWnd);
    LoadThumbnails();
    g_ptLogger->Trace(u"CBrowser - RefreshView end");
}

void CBrowser::ReleaseThumbnails()
{
    for (CMediaItem* item : m_aCells) {
        if (item)
            item->FreeThumbnail();
    }
}

void CBrowser::OnFreeingItem(const CMediaItem* item)
{
    for (CMediaItem*& shown : m_aCells) {
        if (!item || shown == item)
            shown = nullptr;
    }
}
