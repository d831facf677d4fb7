/*
 * Draws onto small in-memory bitmaps and compares the pixels with expected pictures, bytes or
 * colours. Section turns a Sketch into a bitmap and Shown reads it back, so most bitmap tests come
 * down to comparing lists of strings. These helpers themselves draw with FillSolidRect and read
 * with GetPixel, so a fault in either shows up across many tests. Text has no fixed picture here:
 * Ink reduces it to the bounds of its pixels, and the text tests compare those bounds.
 */
#include "media/common/Drawing.h"
#include "platform/graphics/Surfaces.h"
#include "tests/support/Pictures.h"

#include <QFontInfo>
#include <QRegion>

#include <cstring>

namespace {

// A picture as text, one letter a pixel.
using Sketch = std::vector<std::string>;
// Read both ways, letter to colour when painting and colour to letter when reading. A sketch may
// hold only these letters, because the Section constructor uses what it finds without checking.
constexpr std::pair<char, COLORREF> kInks[] = {{'.', kBlack}, {'w', kWhite}, {'r', kRed},
                                               {'g', kGreen}, {'b', kBlue},  {'m', kKeyColor}};

struct Layout {
    WORD depth = 16;
    bool bottomUp = false;
};
constexpr Layout kLayouts[] = {{16, false}, {16, true}, {24, false}, {24, true}, {32, false}, {32, true}};

struct Section {
    // A negative height asks for rows stored from the top down, so a 3 by 2 section is made with
    // height -2 unless bottomUp is set. Tests that paint nothing first count on the new bitmap
    // being black.
    explicit Section(SIZE sides, Layout layout = {})
        : size(sides), bitmap(CreateDIBSection({size.cx, layout.bottomUp ? size.cy : -size.cy, layout.depth}))
    {
    }
    // The first row sets the width, so a sketch needs at least one row and the others must be as
    // long.
    explicit Section(const Sketch& sketch, Layout layout = {})
        : Section(SIZE{static_cast<LONG>(sketch[0].size()), static_cast<LONG>(sketch.size())}, layout)
    {
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                const auto* ink = std::ranges::find(kInks, sketch[y][x], &std::pair<char, COLORREF>::first);
                FillSolidRect(dc, RECT::At({x, y}, {1, 1}), ink->second);
            }
        }
    }

    Sketch Shown() const
    {
        Sketch sketch(size.cy);
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                // The match is exact: a colour even one step off an ink reads as '?'.
                const auto* ink = std::ranges::find(kInks, GetPixel(dc, {x, y}), &std::pair<char, COLORREF>::second);
                sketch[y] += ink == std::end(kInks) ? '?' : ink->first;
            }
        }
        return sketch;
    }

    // The order of these four matters, since each initializer uses members above it. Destruction
    // runs in reverse, so the context goes before the bitmap it draws on.
    SIZE size;
    UniqueBitmap bitmap;
    MemoryDC context{bitmap.get()};
    HDC dc = context.Dc();
};

TEST(DibSection, KeepsPaddedRowsInTheOrderAskedFor)
{
    for (const bool bottomUp : {false, true}) {
        const Section section({"rgb", "w.."}, {24, bottomUp});
        const BITMAP info = GetObject(section.bitmap.get());
        ASSERT_EQ(info.bmWidthBytes, 12);
        // Three 24-bit pixels take 9 bytes, padded to 12. Bottom up, the top row is the second in
        // memory, hence the offset. Bytes run blue, green, red, so red is 0, 0, 255.
        const auto* topRow = static_cast<const BYTE*>(info.bmBits) + (bottomUp ? 12 : 0);
        EXPECT_EQ(std::vector(topRow, topRow + 9), (std::vector<BYTE>{0, 0, 255, 0, 255, 0, 255, 0, 0}));
    }

    void* bits = nullptr;
    // The positive height makes this bottom up: the first four words are the lower row. Three
    // 16-bit pixels take 6 bytes, padded to 8, so the fourth word of each row is padding and its
    // 0xFFFF must not show up as white.
    const UniqueBitmap bitmap(CreateDIBSection({3, 2, 16}, &bits));
    const WORD rows[] = {0xF800, 0, 0, 0xFFFF, 0, 0, 0x001F, 0xFFFF};
    std::memcpy(bits, rows, sizeof rows);
    const Section target(SIZE{3, 2});
    DrawBitmap(target.dc, bitmap.get(), {});
    EXPECT_EQ(target.Shown(), (Sketch{"..b", "r.."}));
}

TEST(DibSection, RefusesImpossibleSizesAndDepths)
{
    for (const BITMAPINFOHEADER header :
         {BITMAPINFOHEADER{0, 5, 16}, {5, 0, 16}, {-5, 5, 16}, {5, 5, 8}, {INT32_MAX, INT32_MIN, 32}}) {
        // Starts out non-null so that the check below proves a refused call clears the pointer.
        int stale = 0;
        void* bits = &stale;
        EXPECT_EQ(CreateDIBSection(header, &bits), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(Blit, CopiesBetweenAllLayoutsAndLeavesOutWhatLiesBeyondEither)
{
    for (const Layout from : kLayouts) {
        for (const Layout to : kLayouts) {
            const Section source({"rgb", "bwr"}, from);
            const Section target({"mmmm", "mmmm", "mmmm"}, to);
            // Source pixel (0, 0) would land on (-1, -1), so only "wr" of the lower row reaches
            // the target, at its top left corner.
            BitBlt(target.dc, {-1, -1, 9, 9}, source.dc);
            // Starting at source (-1, -1) moves the picture one further right and down: its first
            // pixel lands on (2, 1), and the third column falls off the target.
            BitBlt(target.dc, {1, 0, 9, 9}, source.dc, {-1, -1});
            EXPECT_EQ(target.Shown(), (Sketch{"wrmm", "mmrg", "mmbw"})) << from.depth << " to " << to.depth;
        }
    }
}

TEST(Blit, StretchesEvenlyAndOnlyWhereItShows)
{
    const Section source(Sketch{"rg", "bw"});
    const Section target(SIZE{5, 4});
    StretchBlt(target.dc, {1, 0, 5, 4}, source.dc, {0, 0, 2, 2});
    EXPECT_EQ(target.Shown(), (Sketch{".rrgg", ".rrgg", ".bbww", ".bbww"}));

    constexpr int kFar = 1'000'000'000;
    // The halves meet at x = 2 and y = 1. The rectangle is two billion pixels a side, so the call
    // can finish only if it works on the visible part alone.
    StretchBlt(target.dc, {2 - kFar, 1 - kFar, 2 + kFar, 1 + kFar}, source.dc, {0, 0, 2, 2});
    EXPECT_EQ(target.Shown(), (Sketch{"rrggg", "bbwww", "bbwww", "bbwww"}));
}

TEST(Blit, LeavesOutTheKeyColourButNotBlack)
{
    for (const Layout layout : kLayouts) {
        const Section source({"m.", "rm"}, layout);
        const Section target(Sketch{"ggg", "ggg"});
        DrawTransparentBitmap(target.dc, source.bitmap.get(), {1, 0});
        EXPECT_EQ(target.Shown(), (Sketch{"gg.", "grg"}));
    }
}

TEST(Blit, BlendsByTheConstantAlphaAndOnRequestByEachPixels)
{
    const Section source(SIZE{3, 1}, {32});
    // Opaque red, half-transparent red with its colour already multiplied by alpha (0x80), and
    // fully clear.
    const DWORD pixels[] = {0xFFFF0000, 0x80800000, 0};
    std::memcpy(GetObject(source.bitmap.get()).bmBits, pixels, sizeof pixels);

    // With both alphas, the second pixel has 128 * 128 / 255, about 64, for red and for alpha,
    // which leaves 191 of the blue. Without AC_SRC_ALPHA the clear pixel counts as black and
    // halves the blue to 127.
    const std::pair<BLENDFUNCTION, std::array<COLORREF, 3>> cases[] = {
        {{255, AC_SRC_ALPHA}, {kRed, RGB(128, 0, 127), kBlue}},
        {{128, AC_SRC_ALPHA}, {RGB(128, 0, 127), RGB(64, 0, 191), kBlue}},
        {{128, 0}, {RGB(128, 0, 127), RGB(64, 0, 127), RGB(0, 0, 127)}},
    };
    for (const auto& [blend, expected] : cases) {
        // 24 bits keep the blended values within the tolerance of 1; the 5-bit channels of a
        // 16-bit target would round them further off.
        const Section target(Sketch{"bbb"}, {24});
        AlphaBlend(target.dc, {0, 0, 3, 1}, source.dc, {0, 0, 3, 1}, blend);
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(SameColor(GetPixel(target.dc, {x, 0}), expected[x], 1));
    }
}

TEST(Shapes, LeaveOutTheirRightAndBottomEdges)
{
    // Static, so that the lambdas below can use them without a capture and still convert to plain
    // function pointers.
    static constexpr POINT kLine[] = {{1, 1}, {4, 1}};
    static constexpr POINT kTriangle[] = {{0, 0}, {3, 0}, {0, 3}};
    const std::pair<void (*)(HDC), Sketch> cases[] = {
        {[](HDC dc) {
             Rectangle(dc, {0, 0, 4, 3});
         },
         {"rrrr.", "rwwr.", "rrrr.", ".....", "....."}},
        {[](HDC dc) {
             // Swapped corners give the same picture as ordered ones, while the next case, of no
             // width, draws nothing.
             Rectangle(dc, {4, 3, 0, 0});
         },
         {"rrrr.", "rwwr.", "rrrr.", ".....", "....."}},
        {[](HDC dc) {
             Rectangle(dc, {2, 0, 2, 3});
         },
         {".....", ".....", ".....", ".....", "....."}},
        {[](HDC dc) {
             DrawBox(dc, {0, 0, 5, 5}, kGreen, {}, 2);
         },
         {"ggggg", "ggggg", "gg.gg", "ggggg", "ggggg"}},
        {[](HDC dc) {
             Ellipse(dc, {0, 0, 5, 5});
         },
         {".rrr.", "rwwwr", "rwwwr", "rwwwr", ".rrr."}},
        {[](HDC dc) { Polyline(dc, kLine); }, {".....", ".rrr.", ".....", ".....", "....."}},
        {[](HDC dc) { Polygon(dc, kTriangle); }, {"rrrr.", "rwr..", "rr...", "r....", "....."}},
        {[](HDC dc) {
             // Dots fall on the border where x + y is even: (3, 1) is set, (0, 1) is not.
             DrawFocusRect(dc, {0, 0, 4, 3});
         },
         {"w.w..", "...w.", "w.w..", ".....", "....."}},
    };
    for (const auto& [draw, expected] : cases) {
        for (const bool bottomUp : {false, true}) {
            const Section target(SIZE{5, 5}, {16, bottomUp});
            const SelectedPen pen(target.dc, CreatePen(PS_SOLID, 1, kRed));
            draw(target.dc);
            EXPECT_EQ(target.Shown(), expected) << "bottom up: " << bottomUp;
        }
    }
}

TEST(SurfaceContext, DrawsInsideItsClipAndReportsWhatChanged)
{
    const auto pixels = std::make_shared<QImage>(8, 8, QImage::Format_RGB16);
    const QRect clip(2, 3, 4, 2);
    const Section source(Sketch{"w"});
    const std::function<void(HDC)> drawings[] = {
        [](HDC dc) {
            FillSolidRect(dc, {-5, -5, 50, 50}, kWhite);
        },
        [](HDC dc) {
            // Centred on (5, 5) with a radius of 25, it covers the whole surface with its inside,
            // so the outline stays out of the clip.
            Ellipse(dc, {-20, -20, 30, 30});
        },
        [&](HDC dc) {
            StretchBlt(dc, {0, 0, 8, 8}, source.dc, {0, 0, 1, 1});
        },
    };
    for (const auto& draw : drawings) {
        pixels->fill(0);
        QRegion changed;
        // The temporary UniqueDC is gone at the end of this statement, so even a change reported
        // on its release is in before the check.
        draw(UniqueDC(platform::CreateSurfaceDC(pixels, clip, [&](const QRect& area) { changed += area; })).get());
        EXPECT_EQ(changed, QRegion(clip));
        for (int at = 0; at < 64; ++at)
            EXPECT_EQ(ColorAt(*pixels, {at % 8, at / 8}), clip.contains(at % 8, at / 8) ? kWhite : kBlack);
    }
}

TEST(DrawingObjects, OutliveTheirHandleWhileSelectedAndAreThenFreed)
{
    const int before = platform::DrawingObjectCount();
    {
        const Section target(SIZE{3, 3});
        // Must have no effect: the Rectangle below still fills with white.
        DeleteObject(GetStockObject(WHITE_BRUSH));
        HPEN pen = CreatePen(PS_SOLID, 1, kRed);
        EXPECT_EQ(SelectObject(target.dc, pen), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
        Rectangle(target.dc, {0, 0, 3, 3});
        EXPECT_EQ(target.Shown(), (Sketch{"rrr", "rwr", "rrr"}));
        EXPECT_EQ(platform::DrawingObjectCount(), before + 3);
    }
    EXPECT_EQ(platform::DrawingObjectCount(), before);
}

// The bounds of what a text leaves on a canvas.
QRect Ink(std::u16string_view text, const RECT& rect, UINT format, const LOGFONT& look = {})
{
    // A pixel counts as ink when it is not black, and a text that leaves none gives a null QRect.
    const Canvas canvas({200, 100});
    const SelectedFont font(canvas.Dc(), CreateFontIndirectW(look));
    DrawTextW(canvas.Dc(), text, rect, format);
    QRect ink;
    for (int y = 0; y < canvas.Bounds().bottom; ++y) {
        for (int x = 0; x < canvas.Bounds().right; ++x) {
            if (GetPixel(canvas.Dc(), {x, y}) != kBlack)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Must match the size of the canvas in Ink.
constexpr RECT kWhole{0, 0, 200, 100};

TEST(TextDrawing, FitsALineOfItsFontsHeight)
{
    EXPECT_TRUE(QFontInfo(platform::ToQFont(nullptr)).family().startsWith("DejaVu Sans"));
    for (const int height : {14, 16, 21, 27, 32}) {
        const QRect free = Ink(u"Hgjy(", kWhole, DT_SINGLELINE | DT_VCENTER, {height});
        // A rectangle exactly as high as the font must cut nothing off, so the ink is as large as
        // with room to spare.
        const QRect tight = Ink(u"Hgjy(", {0, 10, 200, 10 + height}, DT_SINGLELINE | DT_VCENTER, {height});
        EXPECT_EQ(tight.size(), free.size()) << height;
        EXPECT_GT(tight.height(), height * 3 / 4);
    }
}

TEST(TextDrawing, IsCentredVerticallyOnlyAsASingleLine)
{
    const QRect centred = Ink(u"HH", kWhole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_LE((centred.center() - QPoint(100, 50)).manhattanLength(), 3);
    // Without DT_SINGLELINE the vertical centring is ignored and the text stays at the top.
    EXPECT_LT(Ink(u"HH", kWhole, DT_CENTER | DT_VCENTER).bottom(), 15);
}

TEST(TextDrawing, WrapsOrEndsInAnEllipsisWhenTooLong)
{
    constexpr RECT kNarrow{0, 0, 60, 100};
    const int capitals = Ink(u"H", kWhole, DT_SINGLELINE).height();
    EXPECT_GT(Ink(u"HHHHH HHHHH", kNarrow, DT_WORDBREAK | DT_END_ELLIPSIS).height(), 2 * capitals);
    // Only the dots reach down to the base line.
    constexpr std::u16string_view kHigh = u"''''''''''''''''''''''''''''''";
    // Apostrophes hang near the top of the line, so their ink is lower than a capital until an
    // ellipsis adds dots at the base line.
    EXPECT_LT(Ink(kHigh, kNarrow, DT_SINGLELINE).height(), capitals);
    EXPECT_LT(Ink(kHigh, kNarrow, DT_SINGLELINE).right(), 60);
    EXPECT_GE(Ink(kHigh, kNarrow, DT_SINGLELINE | DT_END_ELLIPSIS).height(), capitals);
    // Without DT_NOPREFIX the "&" is taken as a prefix and not drawn, which makes the text
    // narrower.
    EXPECT_GT(Ink(u"H&H", kWhole, DT_NOPREFIX).width(), Ink(u"H&H", kWhole, 0).width());
}

} // namespace
