// The gallery on a folder of small pictures, and what its browser shows.
#pragma once

#include "resources/ResourceIds.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

// Places are those of the upright 240 x 400 screen, whose page has four rows of three cells.
class BrowserFixture : public GalleryTest {
protected:
    enum Tab { kAllTab, kImagesTab, kVideoTab, kMusicTab, kDocumentsTab };
    static constexpr POINT kMargin{100, 36};

    // Each file is older than the one before, so they are listed in the order in which they were added.
    void Add(std::u16string_view path, std::string_view contents = "contents");
    void AddPicture(std::u16string_view path, COLORREF color = kRed);
    // "\Pics\00.png" and so on.
    void AddPictures(int count);

    static RECT Cell(int cell);
    static void TapCell(int cell) { Tap(Centre(Cell(cell))); }
    static void HoldCell(int cell) { Hold(Centre(Cell(cell))); }
    static void TapCheckBox(int cell) { Tap({Cell(cell).left + 7, Cell(cell).top + 7}); }
    static void TapTab(Tab tab) { Tap({25 + 47 * tab, 350}); }

    static std::u16string Folder();
    static Texts Listed();
    static Texts OnPage();
    static Texts Marked();
    static int MarkCount();
    static std::u16string Focused();

    static bool CellShows(int cell, COLORREF color) { return IsNear(Pixel(Centre(Cell(cell))), color); }
    static bool HasFocusFrame(int cell);
    static bool CanScroll();

private:
    std::time_t m_time = 1'700'000'000;
};
