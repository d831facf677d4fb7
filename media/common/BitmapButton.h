// A push button that shows one bitmap when released and another while pressed, and vibrates when touched.
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"

// Its owner passes WM_DRAWITEM on to OnDrawItem, and gets the clicks as WM_COMMAND and the keys as WM_KEYDOWN.
class CCeBitBT {
public:
    CCeBitBT() = default;
    CCeBitBT(const CCeBitBT&) = delete;
    CCeBitBT& operator=(const CCeBitBT&) = delete;
    ~CCeBitBT();

    // A button as large as its normal bitmap, at the owner's top-left corner.
    static std::unique_ptr<CCeBitBT> Make(HWND owner, int controlId, UINT normalBitmapId, UINT pressedBitmapId);

    void SetSize(SIZE size);
    // Each centres the bitmap in the size set before; false when it cannot be loaded.
    bool SetNormalBitmap(UINT id);
    bool SetPressedBitmap(UINT id);
    HWND Create(HWND owner, int controlId, const RECT& place);

    int GetControlId() const { return m_nControlId; }
    void OnDrawItem(const DRAWITEMSTRUCT& item);

    void Move(const RECT& place) const { MoveWindow(m_hWnd, place, true); }
    void SetFocus() const;
    void Show() const { ShowWindow(m_hWnd, SW_SHOW); }
    void Hide() const { ShowWindow(m_hWnd, SW_HIDE); }

private:
    static LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool CenterImageRect(UINT bitmapId);
    void DrawNormal(HDC dc, const RECT& bounds) const;
    void DrawPressed(HDC dc, const RECT& bounds) const;
    void DrawFocused(HDC dc, const RECT& bounds) const;

    int m_nButtonWidth = 0;
    int m_nButtonHeight = 0;
    HWND m_hWnd = nullptr;
    RECT m_rcImage;
    UINT m_nNormalBitmapId = 0;
    UINT m_nPressedBitmapId = 0;
    int m_nControlId = 0;
    COLORREF m_crFace = GetSysColor(COLOR_BTNFACE);
    COLORREF m_crBorder = GetSysColor(COLOR_ACTIVEBORDER);
    bool m_bPressed = false;
    HWND m_hParent = nullptr;
    WNDPROC m_pfnOldProc = nullptr;
};
