#include "media/common/Drawing.h"

#include "media/common/CommonUtils.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kFontPointsPerInch = 84; // a point of the gallery's fonts is smaller than a printer's

constexpr int kHeaderLineY = 26;

constexpr int kBannerMargin = 9;
constexpr int kBannerPoints = 14;

constexpr int kSliderInset = 2;
constexpr COLORREF kLevelFrameColor = RGB(50, 12, 123);
constexpr COLORREF kLevelColor = RGB(150, 152, 244);

constexpr BYTE kDimAlpha = 124;

} // namespace

MemoryDC::MemoryDC(HBITMAP bitmap) : m_DC(CreateCompatibleDC(nullptr))
{
    SelectObject(Dc(), bitmap);
}

Canvas::Canvas(SIZE size)
    : m_rcBounds(RECT::Of(size)), m_Bitmap(CreateCompatibleBitmap(nullptr, size)), m_DC(m_Bitmap.get())
{
    SetBkMode(Dc(), TRANSPARENT);
    SetBkColor(Dc(), kBlack);
    SetTextColor(Dc(), kWhite);
}

BufferedPaint::BufferedPaint(HWND window) : m_Window(window), m_Canvas(GetClientRect(window).Size()) {}

BufferedPaint::~BufferedPaint()
{
    m_Canvas.CopyTo(m_Window.Dc(), Client());
}

HFONT CreatePointFont(HDC dc, int points, std::u16string_view face, int weight)
{
    HFONT font = CreateFontIndirectW({
        .lfHeight = MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), kFontPointsPerInch),
        .lfWeight = weight,
        .lfQuality = CLEARTYPE_QUALITY,
        .lfFaceName = std::u16string(face),
    });
    return font ? font : GetStockObject(SYSTEM_FONT);
}

void DrawLine(HDC dc, std::u16string_view text, const RECT& rect, UINT alignment)
{
    DrawTextW(dc, text, rect, alignment | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

UniqueBitmap LoadResourceBitmap(UINT id)
{
    return UniqueBitmap(LoadBitmap(g_hInstance, id));
}

RECT GetBitmapRect(UINT id)
{
    return GetBitmapRect(LoadResourceBitmap(id).get());
}

RECT GetBitmapRect(HBITMAP bitmap)
{
    const BITMAP info = GetObject(bitmap);
    return RECT::Of({info.bmWidth, info.bmHeight});
}

void DrawBitmap(HDC dc, UINT id, POINT place)
{
    DrawBitmap(dc, LoadResourceBitmap(id).get(), place);
}

void DrawBitmap(HDC dc, HBITMAP bitmap, POINT place)
{
    BitBlt(dc, GetBitmapRect(bitmap).Moved(place.x, place.y), MemoryDC(bitmap).Dc());
}

void DrawTransparentBitmap(HDC dc, UINT id, POINT place)
{
    DrawTransparentBitmap(dc, LoadResourceBitmap(id).get(), place);
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, POINT place)
{
    const RECT whole = GetBitmapRect(bitmap);
    TransparentImage(dc, whole.Moved(place.x, place.y), bitmap, whole, kKeyColor);
}

void DrawStretchedBitmap(HDC dc, UINT id, const RECT& area)
{
    DrawStretchedBitmap(dc, LoadResourceBitmap(id).get(), area);
}

void DrawStretchedBitmap(HDC dc, HBITMAP bitmap, const RECT& area)
{
    StretchBlt(dc, area, MemoryDC(bitmap).Dc(), GetBitmapRect(bitmap));
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color)
{
    FillRect(dc, rect, UniqueBrush(CreateSolidBrush(color)).get());
}

bool DrawInsetRectangle(HDC dc, const RECT& rect)
{
    const auto pen = static_cast<HPEN>(GetCurrentObject(dc, OBJ_PEN));
    const int inset = GetObject(pen).lopnWidth / 2;
    return pen && Rectangle(dc, rect.Grown(-inset, -inset));
}

void DrawBox(HDC dc, const RECT& rect, COLORREF frame, std::optional<COLORREF> fill, int frameWidth)
{
    const SelectedPen pen(dc, CreatePen(PS_SOLID, frameWidth, frame));
    const SelectedBrush brush(dc, fill ? CreateSolidBrush(*fill) : GetStockObject(NULL_BRUSH));
    DrawInsetRectangle(dc, rect);
}

void DrawHeaderLine(HDC dc, COLORREF color)
{
    const SelectedPen pen(dc, CreatePen(PS_SOLID, 1, color));
    const int y = ScaleY(kHeaderLineY); // as the title above it grows with the screen's density
    const POINT ends[] = {{0, y}, {GetDeviceCaps(dc, HORZRES), y}};
    Polyline(dc, ends);
}

RECT GetBannerRect(int width)
{
    return RECT::Of({width, GetBitmapRect(IDB_BANNER).Height()});
}

void DrawBanner(HDC dc, const RECT& banner, std::u16string_view title, int weight)
{
    DrawStretchedBitmap(dc, IsLandscape() ? IDB_BANNER_LANDSCAPE : IDB_BANNER, banner);
    const SelectedFont font(dc, CreatePointFont(dc, kBannerPoints, kFace, weight));
    SetTextColor(dc, kWhite);
    DrawLine(dc, title, banner.Grown(-kBannerMargin, 0));
}

void DrawSlider(HDC dc, const RECT& slider, int level, int levels)
{
    DrawStretchedBitmap(dc, IDB_SLIDER, slider);
    RECT bar = slider.Grown(-kSliderInset, -kSliderInset);
    bar.right = bar.left + bar.Width() * level / levels;
    DrawBox(dc, bar, kLevelFrameColor, kLevelColor);
}

void DrawDimmedPicture(HDC dc, HBITMAP picture, POINT place, const RECT& selection)
{
    const MemoryDC source(picture);
    const RECT area = GetBitmapRect(picture).Moved(place.x, place.y);
    BitBlt(dc, area, source.Dc());

    const UniqueBitmap shade = LoadResourceBitmap(IDB_DIM);
    AlphaBlend(dc, area, MemoryDC(shade.get()).Dc(), GetBitmapRect(shade.get()), {kDimAlpha});
    BitBlt(dc, selection.Moved(place.x, place.y), source.Dc(), selection.Origin());
}
