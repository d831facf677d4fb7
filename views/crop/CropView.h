// The crop tool: a window over the viewer in which the user selects the part of the picture to keep.
#pragma once

#include "media/common/Drawing.h"
#include "platform/Shell.h"
#include "views/crop/CropLayout.h"
#include "views/crop/Selection.h"

class CMediaItem;

class CropView {
public:
    CropView() = default;
    CropView(const CropView&) = delete;
    CropView& operator=(const CropView&) = delete;
    ~CropView();

    // Opens the tool over the viewer's window, on the container's current item, or hides it. A save sends that window
    // WM_EV_FREEIMAGES before and WM_EV_RELOAD afterwards.
    void Show(bool show, HWND parent = nullptr);

    // The container is about to free this item, or every item when it is null. The tool hides when its own goes.
    void OnFreeingItem(const CMediaItem* item);

private:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Create(HWND parent);
    void Open(HWND parent);
    void Hide();
    void Layout();
    bool LoadPicture();
    void OnSettingChange(WPARAM change);
    void OnActivate(WPARAM state, LPARAM other);
    void OnCommand(UINT command);
    void Save();

    void Select(const RECT& selection);
    POINT PictureOrigin() const;
    POINT ToPicture(POINT pen) const;
    void OnLButtonDown(POINT pen);
    void OnMouseMove(POINT pen);
    void OnLButtonUp();
    bool EndDrag(); // false when there was none
    void OnKeyDown(WPARAM key);

    void OnPaint() const;
    void DrawHandles(HDC dc, const RECT& selection) const;

    HWND m_hWnd = nullptr;
    SHACTIVATEINFO m_ActivateInfo;
    CMediaItem* m_ptMediaItem = nullptr; // while the tool is shown
    CropLayout m_Layout;
    UniqueBitmap m_hPicture;
    RECT m_rcPlacement; // of the picture, in the layout's area
    RECT m_rcSelection; // in the picture as it is shown
    std::optional<CropHandle> m_DraggedHandle;
    std::optional<POINT> m_Anchor;          // where the selection that is being drawn began
    CropHandle m_nCorner = HANDLE_TOP_LEFT; // the one that the arrow keys move
};
