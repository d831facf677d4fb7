// The folder browser: one page of the container's filtered list, with a scroll bar, a focus and context menus.
#pragma once

#include "media/library/MediaContainer.h"
#include "platform/Menus.h"
#include "shell/browser/GridLayout.h"
#include "shell/browser/Paging.h"

#include <array>

class CFileOperation;
class CPathMenu;

// Sent to the parent just before the browser shows another folder.
constexpr UINT WM_CHANGEFOLDER = WM_APP + 124;

// The focused item is the container's current item. Whoever changes the list calls SetPageInfoAndScroll and then
// RefreshView. A subclass supplies the window, the layout and the look of a cell.
class CBrowser {
public:
    CBrowser(const CBrowser&) = delete;
    CBrowser& operator=(const CBrowser&) = delete;
    virtual ~CBrowser();

    HWND GetHwnd() const { return m_hWnd; }

    // Shows the first page, in a window that is created when there is none yet.
    void Show(HWND parent);
    // Fits the window and its grid to the parent. SetPage comes next.
    virtual void Layout() = 0;
    // Shows the page that starts with this item's row, or as near to it as the list allows.
    virtual void SetPage(int first) = 0;

    // True when the page changed. `index` is where the item of PAGEOP_REMOVED stood.
    bool SetPageInfo(BrowserPageOp op, int index = INVALID_MEDIA_INDEX);
    bool SetPageInfoAndScroll(BrowserPageOp op, int index = INVALID_MEDIA_INDEX);
    void SetScroll();
    int GetFirstIndex() const { return m_nFirstIndex; }
    int GetLastIndex() const { return m_nLastIndex; }
    SIZE GetThumbnailSize() const { return {m_nCellWidth, m_nCellHeight}; }

    // Shows the window, paints the page, and then makes its missing thumbnails one by one.
    void RefreshView(bool repaintParent = false);
    void ReleaseThumbnails();

    void ChangeFolder(std::u16string_view path);
    void GoUp();

    // The container is about to free this item, or every item when it is null.
    void OnFreeingItem(const CMediaItem* item);

protected:
    CBrowser();

    virtual bool Create(HWND parent) = 0;
    // With a null context the cell goes straight to the window.
    virtual void DrawItem(int cell, HDC dc) = 0;
    virtual void FillCells() = 0;
    virtual void LoadThumbnails() = 0;

    // Paging
    PagedList GetList() const;
    Page GetPage() const { return {m_nFirstIndex, m_nLastIndex}; }
    bool StorePage(Page page); // true when it is another one
    void OnVScroll(WORD code);
    void OnKeyDown(WPARAM key);

    // Painting
    void OnPaint();
    void DrawCellImage(int cell, HDC dc) const;
    static int FolderBarHeight();
    // Pictures and videos have one; the other types show an icon.
    static bool HasPicture(const CMediaItem& item);

    // The pen and the menus
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    static void OnInitMenuPopup(HMENU menu, int position);
    void OnCommand(WPARAM wParam) const;

    // Null for an empty cell, and for one that is not on the page.
    CMediaItem* ItemIn(int cell) const;
    // The cell that shows an item, or kNoCell.
    int CellOf(const CMediaItem* item) const;

    static constexpr int kNoCell = -1;
    static constexpr COLORREF kCellFrameColor = RGB(70, 70, 70);

    HWND m_hWnd = nullptr;
    HWND m_hParent = nullptr;
    HWND m_hScrollBar = nullptr;
    CMediaContainer* m_ptMediaContainer;
    int m_nFirstIndex = Page().first;
    int m_nLastIndex = Page().last;
    int m_nRows = 1;
    int m_nCols = 1;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    std::array<RECT, kMaxCells> m_rcCells;
    std::array<RECT, kMaxCells> m_rcCheckBoxes;
    std::array<CMediaItem*, kMaxCells> m_aCells{}; // no other item holds a thumbnail

private:
    void ShowFocus(BrowserPageOp op);
    void OnDrawFolderName(HDC dc) const;

    int HitTestCell(POINT point) const;
    int HitTestCheckBox(POINT point) const;
    void FocusCell(int cell);
    void ToggleCell(int cell);

    void ShowContextMenu(POINT point);
    HMENU OnInitMarginMenu() const;
    HMENU OnInitFolderMenu() const;
    HMENU OnInitMediaMenu() const;

    void OpenItem(int cell);
    void OpenFolder(const CFolderItem& folder);
    void OpenImage(CImageItem& image) const;

    UniqueMenu m_hMenuMargin;
    UniqueMenu m_hMenuFolder;
    UniqueMenu m_hMenuMedia;
    int m_nScrollPos = ScrollRange::kMin;
    bool m_bTapOpened = false; // since the last WM_LBUTTONDOWN
    CPathMenu* m_ptPathMenu;
    CFileOperation* m_ptFileOperation;
};
