// The page that shows one item's thumbnail and properties, over the browser or the viewer.
#pragma once

#include "media/imaging/Thumbnail.h"
#include "platform/Shell.h"

class CImageCtrl;
class CMediaItem;

// The window is made on the first showing, and is only hidden when the user is done.
class CPropertiesView {
public:
    CPropertiesView();
    ~CPropertiesView() { Destroy(); }
    static void RegisterWndClass(HINSTANCE instance);

    void Show(HWND parent, CMediaItem& item);
    void Hide();
    void Close();

    // The container is about to free this item, or every item when it is null.
    void OnFreeingItem(const CMediaItem* item);

private:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Create(HWND parent);
    void Destroy();
    void FitToScreen() const;
    void Forget();
    void OnKeyUp(WPARAM key);
    void OnCommand(UINT command);

    void OnPaint() const;
    void PrepareIcon();
    void DrawIconBox(HDC dc, POINT place) const;

    HWND m_hWnd = nullptr;
    HWND m_hMenuBar = nullptr;
    SHACTIVATEINFO m_activateInfo;
    CMediaItem* m_ptMediaItem = nullptr; // set while the view is shown
    CImageCtrl* m_ptImageCtrl;
    Thumbnail m_icon;
    bool m_bThumbnailOk = false; // m_icon is the file's own picture, not its type's icon
};
