/*
 * Checks which menu entries the browser greys, ticks or leaves out, and what some of them do when
 * chosen. A test fills a folder, moves the focus or the marks by key or pen, and then compares
 * complete lists of entries, so an entry that is greyed without being expected fails as surely as
 * one that is missing. The same entries are reached from the soft key's menu and from the one that
 * a hold opens on an item or beside the items.
 */
#include "tests/gallery/BrowserFixture.h"

namespace {

class BrowserMenus : public BrowserFixture {
protected:
    // These are cell numbers, and they hold only for the order in BrowseOneOfEach: the folder
    // comes first, then the files from newest to oldest. A file added there in between shifts the
    // numbers behind it.
    enum CellOf { kFolder, kPicture, kBrokenPicture, kSound, kVideo, kDocument };

    void BrowseOneOfEach()
    {
        MakeFolder(u"\\Pics\\Sub");
        AddPicture(u"\\Pics\\a.png");
        // The default contents are plain text, so this is a picture that cannot be decoded.
        Add(u"\\Pics\\b.jpg");
        Add(u"\\Pics\\c.mp3");
        Add(u"\\Pics\\d.avi");
        Add(u"\\Pics\\e.txt");
        BrowseAll(u"\\Pics");
    }
};

const Texts kBothWaysToSend{u"as Message", u"via Bluetooth"};

TEST_F(BrowserMenus, OfferLittleInAnEmptyFolderOnEveryTab)
{
    MakeFolder(u"\\Pics");
    Browse(u"\\Pics");
    const std::pair<Tab, Texts> tabs[] = {
        {kAllTab, {u"Delete", u"Play Slide Show", u"Add to Now Playing", u"Properties"}},
        {kImagesTab, {u"Delete", u"Play Slide Show", u"Properties"}},
        {kVideoTab, {u"Delete", u"Add to Now Playing", u"Properties"}},
        {kMusicTab, {u"Delete", u"Add to Now Playing", u"Properties"}},
        {kDocumentsTab, {u"Delete", u"Properties"}},
    };
    for (const auto& [tab, greyed] : tabs) {
        SCOPED_TRACE(tab);
        TapTab(tab);
        EXPECT_EQ(GreyedEntries(), greyed);
        EXPECT_EQ(GreyedEntries({u"Send"}), kBothWaysToSend);
        EXPECT_EQ(GreyedEntries({u"Edit"}),
                  (Texts{u"Cut", u"Copy", u"Paste", u"Select / Deselect", u"Select All", u"Select None", u"Rename"}));
        // Date is the order in force before anything is chosen, and changing the tab leaves it
        // alone.
        EXPECT_EQ(CheckedEntries({u"Sort by"}), Texts{u"Date"});
    }
}

TEST_F(BrowserMenus, OfferNothingToMarkAmongFolders)
{
    MakeFolder(u"\\Pics\\Sub");
    Browse(u"\\Pics");
    // Copying the focused folder gives Paste something to work on, which keeps it out of the
    // greyed entries below.
    Choose({u"Edit", u"Copy"});
    EXPECT_EQ(GreyedEntries({u"Edit"}), (Texts{u"Select / Deselect", u"Select All", u"Select None"}));
}

TEST_F(BrowserMenus, FollowTheFocusedItem)
{
    BrowseOneOfEach();
    const Texts nothingToSet{u"Today Background", u"Caller ID", u"Ringtone"};
    // From the folder in cell 0 the keys visit cells 1, 2, 5, 4 and 3, which are a.png, b.jpg,
    // e.txt, d.avi and c.mp3.
    const struct {
        WPARAM key;
        Texts greyed;
        Texts greyedSetAs;
    } steps[] = {
        {VK_RIGHT, {u"Add to Now Playing"}, {u"Ringtone"}}, {VK_RIGHT, {u"Add to Now Playing"}, nothingToSet},
        {VK_DOWN, {u"Add to Now Playing"}, nothingToSet},   {VK_LEFT, {}, nothingToSet},
        {VK_LEFT, {}, {u"Today Background", u"Caller ID"}},
    };
    for (const auto& step : steps) {
        Press(step.key);
        SCOPED_TRACE(testing::PrintToString(Focused()));
        EXPECT_EQ(GreyedEntries(), step.greyed);
        EXPECT_EQ(GreyedEntries({u"Set as"}), step.greyedSetAs);
        EXPECT_EQ(GreyedEntries({u"Send"}), Texts{});
    }
}

TEST_F(BrowserMenus, OfferNoSlideShowOfBrokenPictures)
{
    Add(u"\\Pics\\broken.jpg");
    Browse(u"\\Pics");
    // The focus on a broken picture is not enough to grey this: beside a.png in BrowseOneOfEach,
    // b.jpg leaves the entry usable.
    EXPECT_EQ(GreyedEntries(), Texts{u"Play Slide Show"});
}

TEST_F(BrowserMenus, GreyWhatNeedsOneItemWhileItemsAreMarked)
{
    BrowseOneOfEach();
    Press(VK_RIGHT);
    Choose({u"Edit", u"Select All"});
    // Takes the mark off the focused a.png again, which leaves the other four files. The folder
    // never had one.
    Choose({u"Edit", u"Select / Deselect"});
    EXPECT_EQ(Marked(), (Texts{u"b.jpg", u"c.mp3", u"d.avi", u"e.txt"}));
    EXPECT_EQ(GreyedEntries(), (Texts{u"Play Slide Show", u"Add to Now Playing", u"Properties"}));
    EXPECT_EQ(GreyedEntries({u"Edit"}), (Texts{u"Paste", u"Rename"}));
    EXPECT_EQ(GreyedEntries({u"Send"}), kBothWaysToSend);

    // Enter opens a.png in the viewer, where the marks left in the browser do not keep the picture
    // from being sent.
    Press(VK_RETURN);
    EXPECT_EQ(GreyedEntries({u"Send"}), Texts{});
    TapSoftKey(u"OK");

    Choose({u"Edit", u"Select None"});
    EXPECT_EQ(GreyedEntries({u"Edit"}), (Texts{u"Paste", u"Select None"}));
}

TEST_F(BrowserMenus, TodayBackgroundOpensNothingWithoutRoomInTheStore)
{
    AddPicture(u"\\Storage Card\\a.png");
    Browse(u"\\Storage Card");
    std::filesystem::rename(DeviceFolder(), ScratchFolder() / "away"); // a store that is gone has no room
    Choose({u"Set as", u"Today Background"});
    // The folder goes back while the message is still open, before anything later could miss it.
    std::filesystem::rename(ScratchFolder() / "away", DeviceFolder());

    EXPECT_EQ(BoxText(), u"Unable to set image as Today background.\r\nNot enough memory.");
    Answer(IDOK);
    EXPECT_EQ(FrontWindowClass(), u"QUILLARC");
}

TEST_F(BrowserMenus, AHoldKeepsTheMarksOnlyOnAMarkedItem)
{
    BrowseOneOfEach();
    TapCheckBox(kPicture);
    TapCheckBox(kSound);
    HoldCell(kPicture);
    // Two items are marked, and Rename takes only one.
    EXPECT_EQ(GreyedEntries(), Texts{u"Rename"});
    EXPECT_EQ(MarkCount(), 2);

    HoldCell(kDocument);
    EXPECT_EQ(GreyedEntries(), Texts{u"Select None"});
    EXPECT_EQ(Marked(), Texts{});
    EXPECT_EQ(Focused(), u"e.txt");

    TapCheckBox(kSound);
    // The margin's y of 36 is above the first cells, which start at 48. No item is held, and the
    // marks go all the same.
    Hold(kMargin);
    EXPECT_EQ(GreyedEntries(), Texts{u"Paste"});
    EXPECT_EQ(Marked(), Texts{});
}

TEST_F(BrowserMenus, ADoubleClickOnDeleteDoesNotAnswerItsQuestion)
{
    AddPictures(12);
    Browse(u"\\Pics");
    Choose({u"Delete"});
    // The button has a place only while the box is open, so the question is asked once and
    // declined.
    const POINT yes = Centre(OnUi([] { return GetWindowRect(Control(IDYES)); }));
    Answer(IDNO);

    Hold({yes.x - 10, yes.y - 10});
    // The first click picks Delete from the menu beside the pen, and the second lands where Yes
    // has just appeared. Twelve pictures fill the page, so that the hold finds an item under it.
    DoubleTap(yes);
    EXPECT_EQ(BoxCaption(), u"Confirm File Delete");
    EXPECT_EQ(Names(u"\\Pics").size(), 12U);
}

TEST_F(BrowserMenus, LiftingThePenFromAMenuThatOpenedUnderItChoosesNothing)
{
    AddPictures(12);
    Browse(u"\\Pics");
    const POINT corner = Centre(Cell(11));
    PenDown(corner);
    Wait(1000);
    // The x alternates by one pixel, so each move reports a new place, 30 pixels above where the
    // pen went down.
    for (int shake = 0; shake < 10; ++shake)
        PenMove({corner.x + shake % 2, corner.y - 30});
    PenUp();
    EXPECT_TRUE(IsMenuOpen());
}

TEST_F(BrowserMenus, AContextMenuSuitsTheItemAndActsOnIt)
{
    BrowseOneOfEach();
    HoldCell(kSound);
    EXPECT_EQ(GreyedEntries({u"Set as"}), (Texts{u"Today Background", u"Caller ID"}));

    HoldCell(kFolder);
    EXPECT_EQ(MenuEntries(), (Texts{u"Delete", u"Cut", u"Copy", u"Select All", u"Select None", u"Rename"}));
    // A tap would have entered the folder, which a hold must not do.
    EXPECT_EQ(Folder(), u"\\Pics");

    HoldCell(kVideo);
    Choose({u"Delete"});
    Answer(IDYES);
    EXPECT_EQ(Names(u"\\Pics"), (Texts{u"Sub", u"a.png", u"b.jpg", u"c.mp3", u"e.txt"}));
    // Sub comes first and the files were added in alphabetical order, so sorting by date gives the
    // order of the names.
    EXPECT_EQ(OnPage(), Names(u"\\Pics"));
}

} // namespace
