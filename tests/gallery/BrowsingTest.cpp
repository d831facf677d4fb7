/*
 * Drives the browser as a user would, by taps, keys, the scroll bar and turns of the screen, and
 * checks the folder, the page, the focus and the marks that result. Files are listed in the order
 * in which they were added, so a picture's number is also its index, and its cell is that index
 * less the index of the page's first item. Several tests rest on this arithmetic, with three cells
 * to a row and twelve to an upright page.
 */
#include "media/library/MediaContainer.h"
#include "platform/Text.h"
#include "tests/gallery/BrowserFixture.h"
#include "tests/support/PhoneRecorder.h"

#include <gmock/gmock.h>

namespace {

using Browsing = BrowserFixture;
using testing::Contains;

constexpr std::u16string_view kViewer = u"IMAGEMEDIAVIEW";

// Equal to OnPage when the items on the page have their thumbnails and those off it hold none.
Texts ItemsWithThumbnails()
{
    return OnUi([] {
        Texts names;
        for (const CMediaItem* item : CMediaContainer::getInstance()->Items()) {
            if (item->GetThumbnail())
                names.push_back(item->GetFileName());
        }
        return names;
    });
}

TEST_F(Browsing, ShowsEachPictureInItsCellWithTheFocusOnTheFirst)
{
    const COLORREF colors[] = {kRed, kGreen, kYellow, kWhite};
    for (int i = 0; i < 4; ++i)
        AddPicture(Format(u"\\Pics\\%d.png", i), colors[i]);
    Browse(u"\\Pics");

    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(CellShows(i, colors[i])) << i;
        EXPECT_EQ(HasFocusFrame(i), i == 0) << i;
    }
    EXPECT_EQ(SoftKeys(), (Texts{u"Up", u"Menu"}));
    EXPECT_FALSE(CanScroll());
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST_F(Browsing, TabsFilterTheFilesKeepTheFoldersAndClearTheMarks)
{
    MakeFolder(u"\\Pics\\Sub");
    AddPicture(u"\\Pics\\a.png");
    for (const auto* name : {u"b.mp4", u"c.mp3", u"d.txt", u"e.zip"})
        Add(Format(u"\\Pics\\%s", name));
    PhoneRecorder phone;
    PhoneRecorder::TurnTouchFeedbackOn();
    Browse(u"\\Pics");
    TapCheckBox(1);
    TapTab(kImagesTab);
    // The tap on the Images tab leaves the mark in place, and the two taps together give one
    // vibration. The changes of tab below do clear the marks.
    EXPECT_EQ(Marked(), Texts{u"a.png"});
    EXPECT_EQ(phone.vibrations.size(), 1U);

    // The zip file is on none of these tabs, not even on the one for all files.
    const std::pair<Tab, Texts> tabs[] = {{kVideoTab, {u"Sub", u"b.mp4"}},
                                          {kMusicTab, {u"Sub", u"c.mp3"}},
                                          {kDocumentsTab, {u"Sub", u"d.txt"}},
                                          {kAllTab, {u"Sub", u"a.png", u"b.mp4", u"c.mp3", u"d.txt"}}};
    for (const auto& [tab, names] : tabs) {
        TapTab(tab);
        EXPECT_EQ(OnPage(), names);
    }
    EXPECT_EQ(Marked(), Texts{});
    EXPECT_EQ(MarkCount(), 0);
    Quit();
}

TEST_F(Browsing, EntersFoldersAndGoesUpAsFarAsTheRoot)
{
    AddPicture(u"\\Pics\\Sub\\a.png", kGreen);
    // The separator at the end must not turn up doubled in the path of the folder entered from
    // here.
    Browse(u"\\Pics\\");
    TapCheckBox(0); // a folder has none
    EXPECT_EQ(Folder(), u"\\Pics\\Sub");
    EXPECT_TRUE(CellShows(0, kGreen));

    TapSoftKey(u"Up");
    Press(VK_RETURN);
    EXPECT_EQ(Folder(), u"\\Pics\\Sub");

    // F1 acts as the left soft key, Up: from Sub to Pics, and from there to the root, whose path
    // is empty.
    Press(VK_F1, 2);
    EXPECT_EQ(Folder(), u"");
    EXPECT_THAT(Listed(), Contains(u"Storage Card"));
    EXPECT_FALSE(IsSoftKeyEnabled(u"Up"));
    // Choosing a tab at the root must not bring Up back.
    TapTab(kAllTab);
    EXPECT_FALSE(IsSoftKeyEnabled(u"Up"));
    TapCell(0);
    EXPECT_TRUE(IsSoftKeyEnabled(u"Up"));
}

TEST_F(Browsing, ADoubleClickDoesOneThing)
{
    AddPicture(u"\\Pics\\Outer\\Inner\\a.png");
    Browse(u"\\Pics");
    // The first tap opens Outer, which puts Inner in the same cell. The second must not enter that
    // as well.
    DoubleTap(Centre(Cell(0)));
    EXPECT_EQ(Folder(), u"\\Pics\\Outer");
    TapCell(0);

    // The viewer's OK gives way to the button that closes the program, and its soft key to "Up".
    for (const POINT ok : {POINT{225, 13}, POINT{60, 387}}) {
        TapCell(0);
        DoubleTap(ok);
        ASSERT_TRUE(IsRunning());
        EXPECT_EQ(FrontWindowClass(), u"QUILLARC");
        // Still the contents of Inner, so the second tap has not gone up a folder either.
        EXPECT_EQ(Listed(), Texts{u"a.png"});
    }
}

TEST_F(Browsing, AMissingFolderIsEmptyAndUpLeadsOutOfIt)
{
    AddPictures(1);
    Browse(u"\\Pics\\Gone");
    // With no item to move to or open, the keys and the tap must do nothing.
    for (const WPARAM key : {VK_DOWN, VK_UP, VK_RETURN})
        Press(key);
    TapCell(0);
    EXPECT_EQ(Listed(), Texts{});

    TapSoftKey(u"Up");
    EXPECT_EQ(OnPage(), Texts{u"00.png"});
}

TEST_F(Browsing, KeysMoveTheFocusAndThePageFollowsWithItsThumbnails)
{
    AddPictures(20);
    Browse(u"\\Pics");
    Press(VK_RIGHT);
    // The focus goes from 1 by threes to 13, in row 4. The page follows by one row and starts at
    // 03, so 13 is in cell 13 - 3 = 10.
    Press(VK_DOWN, 4);
    EXPECT_EQ(Focused(), u"13.png");
    EXPECT_EQ(OnPage().front(), u"03.png");
    EXPECT_TRUE(HasFocusFrame(10));
    EXPECT_EQ(ItemsWithThumbnails(), OnPage());

    // On to 16 and 19, and then past the end to the first picture.
    Press(VK_DOWN, 3);
    EXPECT_EQ(Focused(), u"00.png");
    EXPECT_EQ(OnPage().front(), u"00.png");
    EXPECT_EQ(ItemsWithThumbnails(), OnPage());

    // Up from the first picture wraps to the last. The page from 09 holds eleven pictures, so cell
    // 11 stays empty and black.
    Press(VK_UP);
    EXPECT_EQ(Focused(), u"19.png");
    EXPECT_EQ(OnPage().front(), u"09.png");
    EXPECT_TRUE(CellShows(11, kBlack));
}

TEST_F(Browsing, TheScrollBarPagesAndEnterStillOpensTheFocusedPicture)
{
    AddPictures(60);
    Browse(u"\\Pics");
    Tap({231, 320}); // the arrow
    EXPECT_EQ(OnPage().front(), u"03.png");
    // A page is four rows of three, so the first index goes from 3 to 3 + 12 = 15.
    Tap({231, 280}); // below the thumb
    EXPECT_EQ(OnPage().front(), u"15.png");
    DragScrollThumb(IDC_SCROLL_BAR, 1);
    EXPECT_EQ(OnPage().back(), u"59.png");

    // Scrolling does not move the focus, so Enter opens 00.png although it is far off the page.
    Press(VK_RETURN);
    EXPECT_EQ(FrontWindowClass(), kViewer);
    EXPECT_EQ(Focused(), u"00.png");
}

TEST_F(Browsing, TheThumbReachesBeyondSixteenBitsOfScrollUnits)
{
    // These make 7,000 rows. At 70 pixels each that is 490,000, while the position sent with
    // WM_VSCROLL has sixteen bits and ends at 65,535.
    constexpr int kFiles = 21'000;
    for (int i = 0; i < kFiles; ++i)
        Add(Format(u"\\Pics\\%05d.txt", i), "");
    Browse(u"\\Pics", u"DOCUMENT");
    DragScrollThumb(IDC_SCROLL_BAR, 1);
    EXPECT_EQ(OnPage().back(), u"20999.txt");
    DragScrollThumb(IDC_SCROLL_BAR, 0);
    EXPECT_EQ(OnPage().front(), u"00000.txt");
}

TEST_F(Browsing, ACheckBoxMarksWithoutOpening)
{
    AddPictures(3);
    Browse(u"\\Pics");
    // Twelve pixels square around the point that TapCheckBox hits, and inside the cell, so the
    // focus frame cannot change it.
    const QRect box(Cell(2).left + 2, Cell(2).top + 2, 12, 12);
    const QImage unmarked = Screenshot().copy(box);
    TapCheckBox(2);
    EXPECT_EQ(Marked(), Texts{u"02.png"});
    EXPECT_NE(Screenshot().copy(box), unmarked);
    EXPECT_TRUE(HasFocusFrame(2));
    EXPECT_FALSE(HasFocusFrame(0));

    TapCheckBox(2);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(Screenshot().copy(box), unmarked);
}

TEST_F(Browsing, SortsByTheChosenKeyAndReversesItTheSecondTime)
{
    // Name, date and size each put a different file first: a.txt by name, b.txt as the newest and
    // c.txt as the smallest. A wrong key therefore shows.
    Add(u"\\Pics\\b.txt", "22");
    Add(u"\\Pics\\c.txt", "1");
    Add(u"\\Pics\\a.txt", "333");
    Browse(u"\\Pics", u"DOCUMENT");
    // The second Name reverses the order, but the first Date after it starts with the newest
    // again: the reversal does not carry over to another key.
    const std::pair<std::u16string, std::u16string> steps[] = {
        {u"Name", u"a.txt"}, {u"Name", u"c.txt"}, {u"Date", u"b.txt"}, {u"Date", u"a.txt"}, {u"Size", u"c.txt"}};
    for (const auto& [key, first] : steps) {
        Choose({u"Sort by", key});
        EXPECT_EQ(OnPage().front(), first);
        EXPECT_EQ(CheckedEntries({u"Sort by"}), Texts{key});
    }
}

TEST_F(Browsing, HandsOtherFilesToTheirProgramsAndRefusesABrokenPicture)
{
    for (const auto* name : {u"a.txt", u"b.mp3", u"c.jpg"})
        Add(Format(u"\\Pics\\%s", name));
    const PhoneRecorder phone;
    BrowseAll(u"\\Pics");
    TapCell(0);
    TapCell(1);
    // Both files must have been handed over by their full host paths, in whichever order the calls
    // were recorded.
    EXPECT_THAT(phone.Commands(), testing::UnorderedElementsAre(RecordedCommand{"Open", {HostPath(u"\\Pics\\a.txt")}},
                                                                RecordedCommand{"Open", {HostPath(u"\\Pics\\b.mp3")}}));
    // The contents are plain text, so the picture cannot be loaded. The focus moves to it
    // nevertheless.
    TapCell(2);
    EXPECT_EQ(BoxCaption(), u"Alert");
    EXPECT_EQ(BoxText(), u"Unable to load file");
    Answer(IDOK);
    EXPECT_TRUE(HasFocusFrame(2));
}

TEST_F(Browsing, KeepsItsPlaceWhenTheScreenTurns)
{
    AddPictures(40);
    Browse(u"\\Pics");
    // The focus reaches 21 in row 7, the last of a page that starts with row 4, at 4 * 3 = 12.
    Press(VK_DOWN, 7);
    ASSERT_EQ(OnPage().front(), u"12.png");

    TurnScreen();
    // The wide page shows 10 to 19, so it keeps 12, the former first item, and not the focused 21.
    EXPECT_EQ(OnPage().front(), u"10.png");
    EXPECT_EQ(OnPage().size(), 10U);
    Tap({360, 190}); // the last of the wide tabs
    EXPECT_EQ(Listed(), Texts{});
}

TEST_F(Browsing, ComesBackFromTheViewerWithItsPictureOnAPageThatFitsTheScreen)
{
    AddPictures(20);
    Browse(u"\\Pics");
    TurnScreen();
    // Opens 00.png, the first cell of the wide page.
    Tap({40, 80});
    ASSERT_EQ(FrontWindowClass(), kViewer);
    // Left from the first picture wraps to the last, 19.png, which the browser must then focus.
    Press(VK_LEFT);
    Wait(1000);
    TurnScreen();
    TapSoftKey(u"OK");

    EXPECT_EQ(Focused(), u"19.png");
    // The upright page again has whole rows of three: 19 is in row 6, so the page starts with row
    // 3 at 09, and 19 is in cell 10.
    EXPECT_EQ(OnPage().front(), u"09.png");
    EXPECT_TRUE(HasFocusFrame(10));
    EXPECT_TRUE(CellShows(10, kRed));
}

} // namespace
