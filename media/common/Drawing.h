// What the windows paint with: owners of contexts and drawing objects, and the pieces that several of them show.
#pragma once

#include "platform/Graphics.h"
#include "platform/Windows.h"

#include <optional>

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFrameColor = RGB(60, 60, 60);
constexpr COLORREF kKeyColor = RGB(255, 0, 255);
constexpr std::u16string_view kFace = u"TAHOMA";

// Owners

using UniqueBitmap = Owned<HBITMAP, DeleteObject>;
using UniqueBrush = Owned<HBRUSH, DeleteObject>;
using UniqueFont = Owned<HFONT, DeleteObject>;
using UniqueDC = Owned<HDC, DeleteDC>;

// Keeps an object selected while it lives. The object stays the caller's.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_hDC(dc), m_hPrevious(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { SelectObject(m_hDC, m_hPrevious); }

private:
    HDC m_hDC;
    HGDIOBJ m_hPrevious;
};

// Takes a new (or stock) object over, keeps it selected while it lives, then deletes it.
template <typename Handle>
class Selected {
public:
    Selected(HDC dc, Handle object) : m_Object(object), m_Selection(dc, object) {}

private:
    Owned<Handle, DeleteObject> m_Object;
    SelectedObject m_Selection;
};
using SelectedBrush = Selected<HBRUSH>;
using SelectedFont = Selected<HFONT>;
using SelectedPen = Selected<HPEN>;

// A context on a bitmap that stays the caller's, to copy from it or to draw on it.
class MemoryDC {
public:
    explicit MemoryDC(HBITMAP bitmap);
    HDC Dc() const { return m_DC.get(); }

private:
    UniqueDC m_DC;
};

// An off-screen picture. It starts black, set for white text on a transparent background.
class Canvas {
public:
    explicit Canvas(SIZE size);
    explicit operator bool() const { return m_Bitmap != nullptr; }
    HDC Dc() const { return m_DC.Dc(); }
    const RECT& Bounds() const { return m_rcBounds; }

    // Copies a part to the same place of the target.
    void CopyTo(HDC target, const RECT& part) const { BitBlt(target, part, Dc(), part.Origin()); }

private:
    RECT m_rcBounds;
    UniqueBitmap m_Bitmap;
    MemoryDC m_DC;
};

// Draws on a window outside WM_PAINT.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_hWnd(window), m_hDC(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() { ReleaseDC(m_hWnd, m_hDC); }
    HDC Dc() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// BeginPaint and EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND window) : m_hWnd(window) { BeginPaint(window, m_Paint); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC() { EndPaint(m_hWnd, m_Paint); }
    HDC Dc() const { return m_Paint.hdc; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_Paint;
};

// Answers WM_PAINT on a Canvas of the client's size, and shows it in one copy at the end.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND window);
    ~BufferedPaint();
    HDC Dc() const { return m_Canvas.Dc(); }
    const RECT& Client() const { return m_Canvas.Bounds(); }

private:
    PaintDC m_Window;
    Canvas m_Canvas;
};

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() : m_hPrevious(SetCursor(IDC_WAIT)) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(m_hPrevious); }

private:
    HCURSOR m_hPrevious;
};

// Text

// The caller deletes the font; it is the system font when no other can be made.
HFONT CreatePointFont(HDC dc, int points, std::u16string_view face, int weight);

// One line, centred vertically and cut with an ellipsis.
void DrawLine(HDC dc, std::u16string_view text, const RECT& rect, UINT alignment = DT_LEFT);

// Bitmaps, by resource or by handle. One that is missing draws nothing and has no size.

UniqueBitmap LoadResourceBitmap(UINT id);
RECT GetBitmapRect(UINT id);
RECT GetBitmapRect(HBITMAP bitmap);

// At its own size.
void DrawBitmap(HDC dc, UINT id, POINT place);
void DrawBitmap(HDC dc, HBITMAP bitmap, POINT place);

// At its own size, less the key colour.
void DrawTransparentBitmap(HDC dc, UINT id, POINT place);
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, POINT place);

void DrawStretchedBitmap(HDC dc, UINT id, const RECT& area);
void DrawStretchedBitmap(HDC dc, HBITMAP bitmap, const RECT& area);

// Shapes

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color);

// A rectangle whose outline stays inside `rect` however wide the selected pen is.
bool DrawInsetRectangle(HDC dc, const RECT& rect);

// A frame just inside `rect`, hollow without `fill`.
void DrawBox(HDC dc, const RECT& rect, COLORREF frame, std::optional<COLORREF> fill = {}, int frameWidth = 1);

// The rule under a page's title, across the screen.
void DrawHeaderLine(HDC dc, COLORREF color = kFrameColor);

// Pieces of the crop view, the editor and the "Set as" view

// The banner across the top of a window of this width, with a white title.
RECT GetBannerRect(int width);
void DrawBanner(HDC dc, const RECT& banner, std::u16string_view title, int weight = FW_SEMIBOLD);

// The slider, filled to `level` of `levels`.
void DrawSlider(HDC dc, const RECT& slider, int level, int levels);

// The picture at `place`, dimmed but for `selection`, which is in the picture's own coordinates.
void DrawDimmedPicture(HDC dc, HBITMAP picture, POINT place, const RECT& selection);
