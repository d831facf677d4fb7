// Drawing: device contexts, bitmaps, pens, brushes, fonts, blits, shapes and text.
// Any thread may draw, as long as no two use the same context or write the same bitmap at once.
#pragma once

#include "platform/Types.h"

#include <span>

// The screen

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// Every context, and null, answers for the screen.
int GetDeviceCaps(HDC dc, int index);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_BTNFACE = 15;
COLORREF GetSysColor(int index);

// Contexts

// A context that draws on the bitmap selected into it. It starts with a black pen, a white brush, the system font
// and black text on an opaque white background. Null stands for the screen.
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);

// Gives the object of the same kind that was selected before, or null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

constexpr int OBJ_PEN = 1;
HGDIOBJ GetCurrentObject(HDC dc, int kind);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
void SetBkMode(HDC dc, int mode);
void SetBkColor(HDC dc, COLORREF color);
void SetTextColor(HDC dc, COLORREF color);

// Objects

// An object that is still selected lives until its context lets go of it. Deleting a stock object does nothing.
bool DeleteObject(HGDIOBJ object);

// Each kind of stock object has a type of its own, so that the handle needs no cast.
enum StockBrush { WHITE_BRUSH = 0, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5 };
enum StockPen { BLACK_PEN = 7 };
enum StockFont { SYSTEM_FONT = 13 };
HBRUSH GetStockObject(StockBrush brush);
HPEN GetStockObject(StockPen pen);
HFONT GetStockObject(StockFont font);

HBRUSH CreateSolidBrush(COLORREF color);

constexpr int PS_SOLID = 0;
struct LOGPEN {
    int lopnWidth = 0;
    COLORREF lopnColor = 0;
};
HPEN CreatePen(int style, int width, COLORREF color);
LOGPEN GetObject(HPEN pen);

constexpr int FW_NORMAL = 400;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr BYTE CLEARTYPE_QUALITY = 5;
struct LOGFONT {
    LONG lfHeight = 0; // of a line when positive, of the letters when negative; 0 is the system font's
    LONG lfWidth = 0;  // when set, the most that an average letter may take
    LONG lfWeight = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfQuality = 0;
    std::u16string lfFaceName; // the phone has one face, which answers to every name
};
HFONT CreateFontIndirectW(const LOGFONT& font);
LOGFONT GetObject(HFONT font);

// Bitmaps

// A black RGB565 bitmap; null when it is empty or memory is short.
HBITMAP CreateCompatibleBitmap(HDC dc, SIZE size);

struct BITMAPINFOHEADER {
    LONG biWidth = 0;
    LONG biHeight = 0;   // positive: the bottom row comes first in memory; negative: the top row
    WORD biBitCount = 0; // 16 (RGB565), 24 (blue, green, red) or 32 (blue, green, red, alpha)
};
// A black bitmap whose pixels the caller may read and write at `*bits`. Each row is padded to four bytes.
HBITMAP CreateDIBSection(const BITMAPINFOHEADER& header, void** bits = nullptr);

struct BITMAP {
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr; // of a DIB section only
};
BITMAP GetObject(HBITMAP bitmap); // all zero for null

// Blits. What lies outside the source's bitmap or the target's is left out.

bool BitBlt(HDC target, const RECT& area, HDC source, POINT origin = {});
bool StretchBlt(HDC target, const RECT& area, HDC source, const RECT& part);

// Leaves out the pixels of the key colour. A resource bitmap is clear where its picture is, with smooth edges; a plain
// copy shows it on black.
bool TransparentImage(HDC target, const RECT& area, HBITMAP source, const RECT& part, COLORREF key);

constexpr BYTE AC_SRC_ALPHA = 1;
struct BLENDFUNCTION {
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0; // AC_SRC_ALPHA: the source has a premultiplied alpha for each pixel too
};
bool AlphaBlend(HDC target, const RECT& area, HDC source, const RECT& part, BLENDFUNCTION blend);

// Shapes, outlined with the selected pen and filled with the selected brush. A wide pen is centred on the outline.

bool FillRect(HDC dc, const RECT& rect, HBRUSH brush);
bool Rectangle(HDC dc, const RECT& rect);
bool Ellipse(HDC dc, const RECT& rect);
bool Polygon(HDC dc, std::span<const POINT> points);
bool Polyline(HDC dc, std::span<const POINT> points); // up to the last point, which is left out
bool DrawFocusRect(HDC dc, const RECT& rect);         // a dotted frame that a second call removes

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC dc, POINT point);

// Text

constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_VCENTER = 0x4; // of a single line only
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOPREFIX = 0x800; // without it "&" underlines the next letter
constexpr UINT DT_END_ELLIPSIS = 0x8000;
// Draws in the selected font, clipped to the rectangle.
bool DrawTextW(HDC dc, std::u16string_view text, const RECT& rect, UINT format);
