#include "views/slideshow/Transitions.h"

#include "media/common/Drawing.h"
#include "platform/Debug.h"
#include "platform/Threads.h"
#include "platform/Windows.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr DWORD kStepPause = 10;
constexpr DWORD kBlindPause = 20;
constexpr DWORD kShapePause = 30;

constexpr int kWipeStep = 5;
constexpr int kCoverStep = 5;
constexpr int kStretchStep = 20;
constexpr int kSlatWidth = 20;
constexpr int kTileSide = 15;
constexpr int kTilesPerPause = 10;
constexpr int kStrewChoices = 10; // a band grows by fewer pixels than this
constexpr int kShrinkParts = 15;

// The way in which an effect travels. Opposites differ in the lowest bit.
enum Heading { Right, Left, Up, Down };

constexpr Heading Opposite(Heading heading)
{
    return static_cast<Heading>(heading ^ 1);
}

constexpr bool IsLevel(Heading heading)
{
    return heading == Right || heading == Left;
}

struct Screen {
    HDC target;
    HDC source;
    SIZE size;
    HWND watched;

    bool IsInFront() const { return GetForegroundWindow() == watched; }
    RECT Whole() const { return RECT::Of(size); }
    int Length(Heading heading) const { return IsLevel(heading) ? size.cx : size.cy; }
    int Breadth(Heading heading) const { return IsLevel(heading) ? size.cy : size.cx; }

    // What lies between two distances from the edge at which an effect sets out.
    RECT Strip(Heading heading, int from, int to) const
    {
        switch (heading) {
        case Right: return {from, 0, to, size.cy};
        case Left: return {size.cx - to, 0, size.cx - from, size.cy};
        case Up: return {0, size.cy - to, size.cx, size.cy - from};
        default: return {0, from, size.cx, to};
        }
    }

    void Reveal(const RECT& part) const { BitBlt(target, part, source, part.Origin()); }
};

void FillStockRect(HDC dc, StockBrush brush, SIZE size)
{
    FillRect(dc, RECT::Of(size), GetStockObject(brush));
}

template <Heading heading>
void Wipe(const Screen& screen)
{
    for (int shown = 0; shown < screen.Length(heading) && screen.IsInFront(); shown += kWipeStep) {
        screen.Reveal(screen.Strip(heading, shown, shown + kWipeStep));
        Sleep(kStepPause);
    }
}

template <Heading heading>
void Cover(const Screen& screen)
{
    for (int shown = kCoverStep; shown <= screen.Length(heading) && screen.IsInFront(); shown += kCoverStep) {
        const RECT leadingPart = screen.Strip(Opposite(heading), 0, shown);
        BitBlt(screen.target, screen.Strip(heading, 0, shown), screen.source, leadingPart.Origin());
        Sleep(kStepPause);
    }
}

template <Heading heading>
void Blind(const Screen& screen)
{
    FillStockRect(screen.target, BLACK_BRUSH, screen.size);
    Sleep(kStepPause);
    for (int pass = 0; pass < kSlatWidth && screen.IsInFront(); ++pass) {
        for (int slat = 0; slat < screen.Length(heading) / kSlatWidth; ++slat) {
            const int line = slat * kSlatWidth + pass;
            screen.Reveal(screen.Strip(heading, line, line + 1));
        }
        Sleep(kBlindPause);
    }
}

template <Heading heading>
void Stretch(const Screen& screen)
{
    for (int shown = 0; shown <= screen.Length(heading) && screen.IsInFront(); shown += kStretchStep) {
        StretchBlt(screen.target, screen.Strip(heading, 0, shown + kStretchStep), screen.source, screen.Whole());
        Sleep(kStepPause);
    }
}

void StrewRandom(const Screen& screen)
{
    FillStockRect(screen.target, BLACK_BRUSH, screen.size);
    const int columns = screen.size.cx / kTileSide + 1;
    const int rows = screen.size.cy / kTileSide + 1;
    for (int left = columns * rows; left > 0 && screen.IsInFront(); --left) {
        const POINT corner{std::rand() % columns * kTileSide, std::rand() % rows * kTileSide};
        screen.Reveal(RECT::At(corner, {kTileSide, kTileSide}));
        if (left % kTilesPerPause == 0)
            Sleep(kStepPause);
    }
}

// The part of a strip that lies in one of the bands along the heading.
RECT InBand(const RECT& strip, Heading heading, int band)
{
    const int side = band * kTileSide;
    return IsLevel(heading) ? RECT{strip.left, side, strip.right, side + kTileSide}
                            : RECT{side, strip.top, side + kTileSide, strip.bottom};
}

template <Heading heading>
void Strew(const Screen& screen)
{
    FillStockRect(screen.target, BLACK_BRUSH, screen.size);
    const int bands = screen.Breadth(heading) / kTileSide + 1;
    std::vector<int> progress(bands);
    for (bool growing = true; growing && screen.IsInFront(); Sleep(kStepPause)) {
        growing = false;
        for (int band = 0; band < bands; ++band) {
            const int shown = progress[band];
            if (shown >= screen.Length(heading))
                continue;
            progress[band] += std::rand() % kStrewChoices;
            screen.Reveal(InBand(screen.Strip(heading, shown, progress[band]), heading, band));
            growing = true;
        }
    }
}

// Shows the new picture with a black shape over it, put together off the screen.
class Mask {
public:
    explicit Mask(const Screen& screen)
        : m_screen(screen), m_canvas(screen.size), m_brush(m_canvas.Dc(), GetStockObject(BLACK_BRUSH))
    {
    }

    void Show(const auto& drawShape) const
    {
        BitBlt(m_canvas.Dc(), m_screen.Whole(), m_screen.source);
        drawShape(m_canvas.Dc());
        m_canvas.CopyTo(m_screen.target, m_screen.Whole());
        Sleep(kShapePause);
    }

private:
    const Screen& m_screen;
    Canvas m_canvas;
    SelectedBrush m_brush;
};

// The centre, then the edge from twelve o'clock against the turn of the hand: the last point is uncovered first.
std::vector<POINT> ClockFace(SIZE size, Heading heading)
{
    const auto [w, h] = size;
    const int q = w / 4;
    const int r = h / 4;
    std::vector<POINT> face{{w / 2, h / 2}, {w / 2, 0}, {q, 0}, {0, 0},     {0, r},     {0, 2 * r},
                            {0, 3 * r},     {0, h},     {q, h}, {w / 2, h}, {3 * q, h}, {w, h},
                            {w, 3 * r},     {w, 2 * r}, {w, r}, {w, 0},     {3 * q, 0}};
    if (heading == Left)
        std::reverse(face.begin() + 2, face.end());
    return face;
}

template <Heading heading>
void Clock(const Screen& screen)
{
    FillStockRect(screen.target, BLACK_BRUSH, screen.size);
    const Mask mask(screen);
    for (auto face = ClockFace(screen.size, heading); !face.empty() && screen.IsInFront(); face.pop_back())
        mask.Show([&](HDC dc) { Polygon(dc, face); });
}

bool Diamond(HDC dc, const RECT& box)
{
    const int x = (box.left + box.right) / 2;
    const int y = (box.top + box.bottom) / 2;
    return Polygon(dc, std::array<POINT, 4>{{{box.left, y}, {x, box.top}, {box.right, y}, {x, box.bottom}}});
}

template <bool (*drawShape)(HDC, const RECT&)>
void ShowAround(const Screen& screen)
{
    const Mask mask(screen);
    const int dx = std::max(screen.size.cx / kShrinkParts, 1);
    const int dy = std::max(screen.size.cy / kShrinkParts, 1);
    for (RECT box = screen.Whole(); !box.IsEmpty() && screen.IsInFront(); box = box.Grown(-dx, -dy))
        mask.Show([&](HDC dc) { drawShape(dc, box); });
}

constexpr auto WipeRight = Wipe<Right>;
constexpr auto WipeLeft = Wipe<Left>;
constexpr auto WipeUp = Wipe<Up>;
constexpr auto WipeDown = Wipe<Down>;
constexpr auto CoverRight = Cover<Right>;
constexpr auto CoverLeft = Cover<Left>;
constexpr auto CoverUp = Cover<Up>;
constexpr auto CoverDown = Cover<Down>;
constexpr auto BlindHorz = Blind<Down>;
constexpr auto BlindVert = Blind<Right>;
constexpr auto StretchRight = Stretch<Right>;
constexpr auto StretchLeft = Stretch<Left>;
constexpr auto StretchUp = Stretch<Up>;
constexpr auto StretchDown = Stretch<Down>;
constexpr auto StrewRight = Strew<Right>;
constexpr auto StrewLeft = Strew<Left>;
constexpr auto StrewUp = Strew<Up>;
constexpr auto StrewDown = Strew<Down>;
constexpr auto ClockRight = Clock<Right>;
constexpr auto ClockLeft = Clock<Left>;
constexpr auto ShowRectangle = ShowAround<Rectangle>;
constexpr auto ShowEllipse = ShowAround<Ellipse>;
constexpr auto ShowDiamond = ShowAround<Diamond>;

struct Effect {
    UINT nameId;
    void (*draw)(const Screen&);
};

// The registry holds the index.
constexpr std::array<Effect, kEffectCount> kEffects{{
    {IDS_NO_TRANSITION, nullptr},
    {IDS_WIPE_RIGHT, WipeRight},
    {IDS_WIPE_LEFT, WipeLeft},
    {IDS_WIPE_UP, WipeUp},
    {IDS_WIPE_DOWN, WipeDown},
    {IDS_COVER_RIGHT, CoverRight},
    {IDS_COVER_LEFT, CoverLeft},
    {IDS_COVER_UP, CoverUp},
    {IDS_COVER_DOWN, CoverDown},
    {IDS_BLIND_HORZ, BlindHorz},
    {IDS_BLIND_VERT, BlindVert},
    {IDS_STRETCH_RIGHT, StretchRight},
    {IDS_STRETCH_LEFT, StretchLeft},
    {IDS_STRETCH_UP, StretchUp},
    {IDS_STRETCH_DOWN, StretchDown},
    {IDS_STREW_RANDOM, StrewRandom},
    {IDS_STREW_RIGHT, StrewRight},
    {IDS_STREW_LEFT, StrewLeft},
    {IDS_STREW_UP, StrewUp},
    {IDS_STREW_DOWN, StrewDown},
    {IDS_CLOCK_RIGHT, ClockRight},
    {IDS_CLOCK_LEFT, ClockLeft},
    {IDS_SHOW_RECTANGLE, ShowRectangle},
    {IDS_SHOW_ELLIPSE, ShowEllipse},
    {IDS_SHOW_DIAMOND, ShowDiamond},
    {IDS_RANDOM, nullptr},
}};

} // namespace

UINT GetEffectNameId(UINT effect)
{
    return kEffects[effect].nameId;
}

void DrawTransition(HDC target, SIZE size, HDC source, UINT effect, HWND watched)
{
    if (effect >= kEffectCount) {
        NKDbgPrintfW(u" @Not Supported Effect\r\n");
        return;
    }
    if (effect == kRandomEffect)
        effect = GenerateRandomNumber(1, kRandomEffect);

    const Screen screen{target, source, size, watched};
    if (const auto draw = kEffects[effect].draw) {
        draw(screen);
        if (!screen.IsInFront())
            return;
    }
    screen.Reveal(screen.Whole());
}

UINT GenerateRandomNumber(UINT min, UINT max)
{
    NKDbgPrintfW(u"+@GenerateRandomNumber()\r\n");
    if (max <= min) {
        NKDbgPrintfW(u"@GenerateRandomNumber() was wrong. (nMax <= nMin)\r\n");
        return ~UINT{0};
    }
    NKDbgPrintfW(u"-@GenerateRandomNumber()\r\n");
    // The clock is stirred first: a show reads it at even intervals, and would go round the same few numbers.
    return min + std::mt19937(GetTickCount())() % (max - min);
}
