/*
 * Shows one page of the media list as a grid of cells and turns window messages into calls on the
 * browser. Layout fixes the grid and the rectangles that both drawing and hit testing use.
 * FillCells puts the page's items into m_aCells and makes the thumbnails of items without a
 * picture of their own; LoadThumbnails makes the slower ones for images and videos and has each
 * cell redrawn as it finishes. DrawItem paints a cell in layers, either into a given context or
 * straight onto the window.
 */
#include "shell/browser/ThumbnailView.h"

#include "media/common/CommonUtils.h"
#include "media/common/WindowObject.h"
#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/Imaging.h"
#include "resources/ResourceIds.h"
#include "shell/TypeTabs.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kClassName = u"ThumbnailView";

// In design pixels.
constexpr int kCellWidth = 70;
constexpr int kCellHeight = 68;
constexpr int kLandscapeCellHeight = 58;
constexpr int kScrollBarWidth = 18;
constexpr int kCheckBoxSize = 15;
constexpr int kNameMargin = 2;
constexpr int kNameHeight = 24;

// In pixels of the screen.
constexpr int kFocusWidth = 2;
constexpr int kGpsBadgeWidth = 16;

// Half the frame's width lies outside the cell, so the frame straddles the cell's edge.
// DrawItemOnWindow erases this same rectangle, which removes an old frame completely.
RECT FocusRect(const RECT& cell)
{
    return cell.Grown(kFocusWidth / 2, kFocusWidth / 2);
}

} // namespace

void RegisterThumbnailViewClass(HINSTANCE instance)
{
    // CS_DBLCLKS makes the second press of a double tap arrive as WM_LBUTTONDBLCLK. Without it
    // OnLButtonDown would run again and clear m_bTapOpened, and the second release would open
    // another item.
    RegisterClassW({CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, CThumbnailView::ThumbnailViewWndProc,
                    LoadIcon(instance, IDI_APP), GetStockObject(BLACK_BRUSH), kClassName});
}

CThumbnailView::~CThumbnailView()
{
    // WM_DESTROY reaches the window procedure before this call returns, while the object can still
    // be used.
    DestroyWindow(m_hWnd);
}

LRESULT CThumbnailView::ThumbnailViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& self = WindowObject<CThumbnailView>(hwnd, message, lParam);
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_ACTIVATE: SHHandleWMActivate(hwnd, wParam, self.m_activateInfo); return 0;
    case WM_WININICHANGE: SHHandleWMSettingChange(hwnd, wParam, self.m_activateInfo); return 0;
    // Skips the class's black brush, so the window is not blanked before OnPaint draws.
    case WM_ERASEBKGND: return 0;
    case WM_PAINT: self.OnPaint(); return 0;
    // A null context tells DrawItem to draw straight onto the window.
    case WM_DRAWTHUMBNAIL: self.DrawItem(static_cast<int>(wParam), nullptr); return 0;
    case WM_KEYDOWN: self.OnKeyDown(wParam); return 0;
    case WM_VSCROLL: self.OnVScroll(LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN: self.OnLButtonDown(PenPoint(lParam)); return 0;
    case WM_LBUTTONUP: self.OnLButtonUp(PenPoint(lParam)); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam)); return 0;
    case WM_COMMAND: self.OnCommand(wParam); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The layout

bool CThumbnailView::Create(HWND parent)
{
    // `this` travels with the creation message, from which the window procedure finds its object.
    // The window starts empty and hidden; Layout gives it its size.
    m_hWnd = CreateWindowExW(0, kClassName, kClassName, WS_CHILD, RECT(), parent, 0, this);
    if (!m_hWnd)
        return false;
    m_hScrollBar =
        CreateWindowExW(0, u"scrollbar", {}, WS_CHILD | WS_VISIBLE | SBS_VERT, RECT(), m_hWnd, IDC_SCROLL_BAR);
    return true;
}

void CThumbnailView::Layout()
{
    const RECT parent = GetClientRect(m_hParent);
    NKDbgPrintfW(u"Thumbnail Rect(%d, %d, %d, %d)\n", parent.left, parent.top, parent.right, parent.bottom);

    const RECT window{0, 0, parent.right, parent.bottom - TabBarHeight()};
    // The cells get what the folder bar above and the scroll bar at the right leave over.
    const RECT cells{0, FolderBarHeight(), window.right - ScaleX(kScrollBarWidth), window.bottom};
    const Grid grid =
        LayoutGrid(cells, {ScaleX(kCellWidth), ScaleY(IsLandscape() ? kLandscapeCellHeight : kCellHeight)});
    m_nRows = grid.rows;
    m_nCols = grid.cols;
    m_nCellWidth = grid.cell.cx;
    m_nCellHeight = grid.cell.cy;
    // The rectangles must be ready before MoveWindow asks for a repaint, or the cells would be
    // drawn at their old places.
    CalcCellRects(grid);
    MoveWindow(m_hWnd, window, true);
    MoveWindow(m_hScrollBar, {cells.right, cells.top, window.right, window.bottom}, true);
}

void CThumbnailView::CalcCellRects(const Grid& grid)
{
    // All kMaxCells rectangles are set, even when the grid has fewer cells, so none keeps a value
    // from an earlier layout.
    for (int cell = 0; cell < kMaxCells; ++cell) {
        m_rcCells[cell] = CellRect(grid, cell);
        m_rcCheckBoxes[cell] = RECT::At(m_rcCells[cell].Origin(), {ScaleX(kCheckBoxSize), ScaleY(kCheckBoxSize)});
    }
}

void CThumbnailView::SetPage(int first)
{
    // The page begins with a whole row: with 3 columns, item 7 asks for row 2 and so for item 6.
    // Near the end of the list it may begin earlier still.
    StorePage(PageAtRow(GetList(), first / m_nCols));
    SetScroll();
    RefreshView(true);
}

// The thumbnails

void CThumbnailView::FillCells()
{
    // The old page is set aside and every cell cleared, so cells beyond a short page are null.
    const auto shownBefore = std::exchange(m_aCells, {});
    auto position = m_ptMediaContainer->GetItemAt(m_nFirstIndex);
    for (int cell = 0; cell < GetPage().Size() && position != m_ptMediaContainer->End(); ++cell)
        m_aCells[cell] = *position++;
    AnnounceThumbnails();

    // Thumbnails are freed only once the new page is in place, because CellOf searches m_aCells.
    // An item on both pages keeps its thumbnail.
    for (CMediaItem* item : shownBefore) {
        if (item && CellOf(item) == kNoCell)
            item->FreeThumbnail();
    }
    // Images and videos are left to LoadThumbnails; until then their cells show the placeholder or
    // the thumbnail they kept.
    for (CMediaItem* item : m_aCells) {
        if (item && !HasPicture(*item))
            item->MakeThumbnail(GetThumbnailSize());
    }
}

// The platform decodes them on all cores while the page is being painted.
void CThumbnailView::AnnounceThumbnails() const
{
    std::vector<std::u16string> paths;
    // Only images still to be decoded are announced. Videos have pictures too, but are not part of
    // this list.
    for (const CMediaItem* item : m_aCells) {
        if (item && item->GetMediaType() == MEDIA_TYPE_IMAGE &&
            !static_cast<const CImageItem*>(item)->IsThumbnailDecoded())
            paths.push_back(item->GetFullPath());
    }
    DecodeAhead(DecodeFor::Thumbnails, paths, GetThumbnailBox(GetThumbnailSize()));
}

void CThumbnailView::LoadThumbnails()
{
    const WaitCursor wait;
    for (int cell = 0; cell < kMaxCells; ++cell) {
        CMediaItem* item = ItemIn(cell);
        // SendMessage draws the cell before the next thumbnail is begun, so the page fills in one
        // picture at a time. A false result from MakeThumbnail leaves the cell as it is.
        if (item && HasPicture(*item) && item->MakeThumbnail(GetThumbnailSize()))
            SendMessage(m_hWnd, WM_DRAWTHUMBNAIL, cell);
    }
}

bool CThumbnailView::RefreshThumbnail(std::u16string_view name)
{
    CMediaItem* item = ItemIn(CellOf(m_ptMediaContainer->FindByName(name)));
    if (item && HasPicture(*item)) {
        const WaitCursor wait;
        item->MakeThumbnail(GetThumbnailSize());
    }
    // True means that the item is on the page, also for a folder or document, for which nothing
    // was made.
    return item != nullptr;
}

// A cell

void CThumbnailView::DrawItem(int cell, HDC dc)
{
    if (!ItemIn(cell))
        return;
    if (!dc)
        return DrawItemOnWindow(cell);
    // The order is the stacking: DrawCellImage fills the cell with black first and would wipe out
    // anything drawn before it.
    DrawCellImage(cell, dc);
    OnDrawCheckBox(cell, dc);
    OnDrawFocusBG(cell, dc);
    OnDrawCheckMark(cell, dc);
    OnDrawItemName(cell, dc);
    OnDrawGpsBadge(cell, dc);
}

void CThumbnailView::DrawItemOnWindow(int cell)
{
    // The window shows nothing of this before its context is released. Erasing more than the cell's own focus frame
    // would cut into a neighbour's.
    const WindowDC window(m_hWnd);
    // A null context must end here. DrawItem would take it as a request to draw on the window and
    // call this again without end.
    if (!window.Dc())
        return;
    SetBkMode(window.Dc(), TRANSPARENT);
    FillSolidRect(window.Dc(), FocusRect(m_rcCells[cell]), kBlack);
    DrawItem(cell, window.Dc());
}

void CThumbnailView::OnDrawCheckBox(int cell, HDC dc) const
{
    // The same condition as in HitTestCheckBox, so a box is drawn exactly where a tap can toggle a
    // mark.
    if (m_aCells[cell]->GetMediaType() != MEDIA_TYPE_FOLDER)
        DrawBox(dc, m_rcCheckBoxes[cell], kCellFrameColor);
}

void CThumbnailView::OnDrawFocusBG(int cell, HDC dc) const
{
    // The focus is the container's current item, compared by pointer, so moving it means redrawing
    // both the old and the new cell.
    if (m_aCells[cell] == m_ptMediaContainer->GetCurrentItem())
        DrawBox(dc, FocusRect(m_rcCells[cell]), GetSysColor(COLOR_HIGHLIGHT), std::nullopt, kFocusWidth);
}

void CThumbnailView::OnDrawCheckMark(int cell, HDC dc) const
{
    if (!m_aCells[cell]->IsSelected())
        return;
    // The box grows with the screen's density, and the mark with it.
    const UniqueBitmap mark = LoadResourceBitmap(IDB_CHECK_MARK);
    const RECT whole = GetBitmapRect(mark.get());
    // The mark starts at the corner of its box and is scaled from its own size, not fitted to the
    // box.
    const RECT place = RECT::At(m_rcCheckBoxes[cell].Origin(), {ScaleX(whole.Width()), ScaleY(whole.Height())});
    TransparentImage(dc, place, mark.get(), whole, kKeyColor);
}

void CThumbnailView::OnDrawItemName(int cell, HDC dc) const
{
    // Images show no name; videos, folders and other files do.
    if (m_aCells[cell]->GetMediaType() == MEDIA_TYPE_IMAGE)
        return;
    RECT place = m_rcCells[cell].Grown(-ScaleX(kNameMargin), 0);
    place.top = place.bottom - ScaleX(kNameHeight);

    // The shadow keeps a video's name readable on a bright frame.
    SetTextColor(dc, kBlack);
    DrawLine(dc, m_aCells[cell]->GetFileName(), place.Moved(ScaleX(1), ScaleY(1)), DT_CENTER);
    SetTextColor(dc, kWhite);
    DrawLine(dc, m_aCells[cell]->GetFileName(), place, DT_CENTER);
}

void CThumbnailView::OnDrawGpsBadge(int cell, HDC dc) const
{
    // The information has to be read before HasGpsInfo is asked, and this happens at each drawing
    // of the cell.
    m_aCells[cell]->ReadGpsInfo();
    if (m_aCells[cell]->HasGpsInfo())
        DrawTransparentBitmap(dc, IDB_GPS_BADGE, {m_rcCells[cell].right - kGpsBadgeWidth, m_rcCells[cell].top});
}
