/*
 * Changes files behind a running folder browser and checks what the browser then shows. The tests
 * change the disk through the fixture, let the browser take the change in, and then compare the
 * page, the list, the cell colours and the focus. The FolderChanges tests mostly work on the
 * browser's own page, while those of ShownPicture have a picture open in the viewer when it
 * changes. The flat colours tell which picture a cell really shows, which a name alone would not
 * prove.
 */
#include "platform/Text.h"
#include "tests/gallery/BrowserFixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using FolderChanges = BrowserFixture;

constexpr std::u16string_view kMainWindow = u"QUILLARC";

TEST_F(FolderChanges, FilesComeAndGoWithinAPass)
{
    MakeFolder(u"\\Pics");
    Browse(u"\\Pics");
    AddPicture(u"\\Pics\\a.png", kGreen);
    AddPicture(u"\\Pics\\b.png", kYellow);
    // The text file must stay off this page; it turns up on the documents tab at the end of the
    // test.
    Add(u"\\Pics\\c.txt");
    WaitForChanges();
    EXPECT_EQ(OnPage(), (Texts{u"a.png", u"b.png"}));
    EXPECT_TRUE(CellShows(1, kYellow));

    // The mark sits on the picture that goes next, so its count has to fall back to 0 with it. The
    // cell that b.png leaves as it moves up is painted black again.
    TapCheckBox(0);
    Remove(u"\\Pics\\a.png");
    WaitForChanges();
    EXPECT_TRUE(CellShows(0, kYellow));
    EXPECT_TRUE(CellShows(1, kBlack));
    EXPECT_EQ(MarkCount(), 0);

    Remove(u"\\Pics\\b.png");
    WaitForChanges();
    EXPECT_EQ(OnPage(), Texts{});
    TapTab(kDocumentsTab);
    EXPECT_EQ(OnPage(), Texts{u"c.txt"});
}

TEST_F(FolderChanges, ALongRunOfChangesArrivesOverSeveralPasses)
{
    MakeFolder(u"\\Pics");
    Browse(u"\\Pics");
    AddPictures(50);
    WaitForChanges();
    // Fifty additions are too many for one pass, so the list is still short here. After ten more
    // seconds it has to match the folder's names in full, with nothing lost or listed twice
    // between passes.
    EXPECT_LT(Listed().size(), 50U);
    Wait(10'000);
    EXPECT_EQ(Listed(), Names(u"\\Pics"));
}

TEST_F(FolderChanges, ThePageMovesUpWhenItsLastRowEmpties)
{
    AddPictures(13);
    Browse(u"\\Pics");
    // Up from the first picture goes round to the last, index 12 of 13. Once 01.png goes, the same
    // picture has index 11, and the twelve that remain fit on one page, so there is nothing left
    // to scroll.
    Press(VK_UP);
    Remove(u"\\Pics\\01.png");
    WaitForChanges();
    EXPECT_EQ(OnPage(), Listed());
    EXPECT_TRUE(HasFocusFrame(11));
    EXPECT_FALSE(CanScroll());
}

TEST_F(FolderChanges, AFileThatIsWrittenAgainGetsItsNewThumbnail)
{
    // Begins with a file that is no picture, so the green pass replaces a thumbnail that could not
    // be made and the yellow pass replaces a good one.
    Add(u"\\Pics\\a.png", "not finished");
    Browse(u"\\Pics");
    for (const COLORREF color : {kGreen, kYellow}) {
        AddPicture(u"\\Pics\\a.png", color);
        WaitForChanges();
        EXPECT_TRUE(CellShows(0, color));
    }
}

TEST_F(FolderChanges, ARenameKeepsMergesRetypesRemovesOrAddsAnItem)
{
    AddPicture(u"\\Pics\\a.png", kRed);
    AddPicture(u"\\Pics\\b.png", kGreen);
    AddPicture(u"\\Pics\\c.png", kYellow);
    Browse(u"\\Pics");
    // The steps build on each other, so their order matters. The red picture becomes z.png and
    // keeps its first place; b.png then moves over z.png, which leaves one item there, now green.
    // As z.bak it drops off the page, and as y.png it comes back at the end, since it counts as
    // new.
    const struct {
        std::u16string from, to;
        Texts page;
        COLORREF firstCell;
    } steps[] = {
        {u"a.png", u"z.png", {u"z.png", u"b.png", u"c.png"}, kRed},
        {u"b.png", u"z.png", {u"z.png", u"c.png"}, kGreen},
        {u"z.png", u"z.bak", {u"c.png"}, kYellow},
        {u"z.bak", u"y.png", {u"c.png", u"y.png"}, kYellow},
        {u"c.png", u"c.txt", {u"y.png"}, kGreen},
    };
    for (const auto& step : steps) {
        Move(u"\\Pics\\" + step.from, u"\\Pics\\" + step.to);
        WaitForChanges();
        EXPECT_EQ(OnPage(), step.page);
        EXPECT_TRUE(CellShows(0, step.firstCell)) << ToUtf8(step.to);
    }
    // The last step changed the type of c.png, so its item must now be found among the documents.
    TapTab(kDocumentsTab);
    EXPECT_EQ(OnPage(), Texts{u"c.txt"});
}

TEST_F(FolderChanges, WaitUnderAConfirmationSoThatYesHitsNoOtherFile)
{
    AddPictures(2);
    Browse(u"\\Pics");
    Choose({u"Delete"});
    // The box asks about 00.png. If this removal were taken in while the box is open, the focus
    // would pass to 01.png and "Yes" would delete that file instead.
    Remove(u"\\Pics\\00.png");
    Wait(3000);
    EXPECT_EQ(Focused(), u"00.png");

    Answer(IDYES);
    // Deleting a file that has already gone may bring up an error box; the test accepts either
    // outcome.
    if (IsDialogOpen())
        Answer(IDOK);
    WaitForChanges();
    EXPECT_EQ(Names(u"\\Pics"), Texts{u"01.png"});
    EXPECT_EQ(OnPage(), Texts{u"01.png"});
}

TEST_F(FolderChanges, ThoseOfAFolderThatWasLeftAreDropped)
{
    AddPicture(u"\\Pics\\a.png");
    // Both folders hold an a.png, so a late change from Sub that was matched by its name alone
    // would strike the wrong picture after the step up.
    AddPicture(u"\\Pics\\Sub\\a.png");
    Browse(u"\\Pics\\Sub");
    TapSoftKey(u"Menu");
    Remove(u"\\Pics\\Sub\\a.png");
    WaitForChanges();
    Press(VK_ESCAPE);
    TapSoftKey(u"Up");
    WaitForChanges();
    EXPECT_EQ(OnPage(), (Texts{u"Sub", u"a.png"}));
}

TEST_F(FolderChanges, TheViewerKeepsItsOwnItem)
{
    AddPictures(4);
    Browse(u"\\Pics");
    TapCell(1);
    Remove(u"\\Pics\\00.png");
    // The picture in the viewer, 01.png, moves over 03.png. Its item keeps its place ahead of
    // 02.png and takes the new name, and the item that had that name goes.
    Move(u"\\Pics\\01.png", u"\\Pics\\03.png");
    WaitForChanges();
    EXPECT_EQ(Listed(), (Texts{u"03.png", u"02.png"}));

    // Even with its file gone, the picture on display keeps the viewer open and the focus.
    Remove(u"\\Pics\\03.png");
    WaitForChanges();
    EXPECT_EQ(FrontWindowClass(), u"IMAGEMEDIAVIEW");
    EXPECT_EQ(Focused(), u"03.png");
}

// Each case starts in a folder of its own, with b.png shown in the viewer between a.png and c.png.
class ShownPicture : public BrowserFixture {
protected:
    using Action = std::function<void(const std::u16string& folder)>;

    // The number has to be new for each call: the pictures of an earlier case stay on disk and
    // would be listed as well. Cell 1 is b.png, the green one.
    std::u16string ShowSecondOfThree(int number)
    {
        std::u16string folder = Format(u"\\Case%d", number);
        AddPicture(folder + u"\\a.png", kRed);
        AddPicture(folder + u"\\b.png", kGreen);
        AddPicture(folder + u"\\c.png", kYellow);
        Browse(folder);
        TapCell(1);
        // This cannot be an ASSERT, which returns without a value and so does not compile in a
        // function that returns a string.
        EXPECT_EQ(FrontWindowClass(), u"IMAGEMEDIAVIEW");
        return folder;
    }
};

// What another program does to the picture on display waits until the viewer lets it go: at a step, or when it
// closes.
TEST_F(ShownPicture, WhatBefellItTakesEffectOnceTheViewerLetsGo)
{
    const struct {
        std::u16string_view change;
        Action make;
        Texts listed; // after the step, and on the page once the viewer has closed
        // Shows what became of the item at index 1: yellow means that c.png moved up, green that
        // the renamed picture kept its place, and blue that the new contents were read.
        COLORREF secondCell;
    } changes[] = {
        {u"removed", [this](const auto& in) { Remove(in + u"\\b.png"); }, {u"a.png", u"c.png"}, kYellow},
        {u"moved to another folder",
         [this](const auto& in) { Move(in + u"\\b.png", in + u".png"); },
         {u"a.png", u"c.png"},
         kYellow},
        {u"renamed as a document",
         [this](const auto& in) { Move(in + u"\\b.png", in + u"\\b.bak"); },
         {u"a.png", u"c.png"},
         kYellow},
        {u"renamed",
         [this](const auto& in) { Move(in + u"\\b.png", in + u"\\z.png"); },
         {u"a.png", u"z.png", u"c.png"},
         kGreen},
        {u"replaced by a folder",
         [this](const auto& in) {
             // The folder counts as a new item although it has the same name, so it is listed
             // after c.png and not in the picture's old place.
             Remove(in + u"\\b.png");
             MakeFolder(in + u"\\b.png");
         },
         {u"a.png", u"c.png", u"b.png"},
         kYellow},
        {u"written anew",
         [this](const auto& in) { AddPicture(in + u"\\b.png", kBlue); },
         {u"a.png", u"b.png", u"c.png"},
         kBlue},
        {u"removed and written anew",
         [this](const auto& in) {
             Remove(in + u"\\b.png");
             // The wait keeps the removal and the new file apart, so that they do not reach the
             // browser as a single change. The item must still come back in its old place.
             WaitForChanges();
             AddPicture(in + u"\\b.png", kBlue);
         },
         {u"a.png", u"b.png", u"c.png"},
         kBlue},
    };
    int number = 0;
    for (const auto& change : changes) {
        // Seven changes, each with and without a step, use the folders \Case0 to \Case13.
        for (const bool step : {false, true}) {
            SCOPED_TRACE(testing::Message() << ToUtf8(change.change) << (step ? ", then a step" : ""));
            const std::u16string folder = ShowSecondOfThree(number++);
            change.make(folder);
            WaitForChanges();
            if (step) {
                // The step goes to c.png whatever happened to b.png, and the list must be up to
                // date at once, while the viewer is still open.
                Press(VK_RIGHT);
                Wait(500);
                EXPECT_EQ(Focused(), u"c.png");
                EXPECT_EQ(Listed(), change.listed);
            }
            Press(VK_ESCAPE);
            EXPECT_EQ(FrontWindowClass(), kMainWindow);
            EXPECT_EQ(OnPage(), change.listed);
            EXPECT_TRUE(CellShows(1, change.secondCell));
            // Nothing may come in late: a change applied a second time would alter the page within
            // these ten seconds.
            Wait(10'000);
            EXPECT_EQ(OnPage(), change.listed);
        }
    }
}

TEST_F(ShownPicture, AFolderThatTookItsNameOpensAsAFolder)
{
    const std::u16string folder = ShowSecondOfThree(0);
    Remove(folder + u"\\b.png");
    MakeFolder(folder + u"\\b.png");
    WaitForChanges();
    Press(VK_ESCAPE);
    // The folder is the third item, behind a.png and c.png.
    TapCell(2);
    EXPECT_EQ(Folder(), folder + u"\\b.png");
}

// The crop tool's save closes the folder's watch for a moment, so a change that came just before it goes unreported.
TEST_F(ShownPicture, EveryWayOutOfTheViewerLetsGoOfAPictureThatWent)
{
    const Action removeAndWait = [this](const std::u16string& in) {
        Remove(in + u"\\b.png");
        WaitForChanges();
    };
    const struct {
        std::u16string_view way;
        Action leave;
    } ways[] = {
        {u"the back key",
         [&](const auto& in) {
             removeAndWait(in);
             Press(VK_ESCAPE);
         }},
        {u"the OK soft key",
         [&](const auto& in) {
             removeAndWait(in);
             TapSoftKey(u"OK");
         }},
        {u"full screen, then the back key twice",
         [&](const auto& in) {
             DoubleTap({120, 200});
             Wait(500);
             removeAndWait(in);
             // The first press leaves full screen and the second closes the viewer.
             Press(VK_ESCAPE, 2);
         }},
        {u"a second start",
         [&](const auto& in) {
             removeAndWait(in);
             Browse(in);
         }},
        {u"the editor, cancelled, then the back key",
         [&](const auto& in) {
             Choose({u"Edit Image"});
             removeAndWait(in);
             Press(VK_ESCAPE, 2);
         }},
        {u"the crop tool, saved, then the back key",
         [this](const auto& in) {
             Choose({u"Crop"});
             // There is no wait here, unlike in the other cases, because the save has to follow
             // the removal closely. The browser must find out that the picture is gone without a
             // report of it.
             Remove(in + u"\\b.png");
             TapSoftKey(u"Save");
             if (IsDialogOpen())
                 Answer(IDOK);
             Press(VK_ESCAPE);
         }},
    };
    int number = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(ToUtf8(way.way));
        way.leave(ShowSecondOfThree(number++));
        WaitForChanges();
        EXPECT_EQ(FrontWindowClass(), kMainWindow);
        EXPECT_EQ(OnPage(), (Texts{u"a.png", u"c.png"}));
        EXPECT_TRUE(CellShows(1, kYellow));
    }
}

TEST_F(FolderChanges, ARemovedFolderGivesWayToTheRoot)
{
    AddPictures(2);
    Browse(u"\\Pics");
    Remove(u"\\Pics");
    WaitForChanges();
    // An empty path stands for the root, which has no folder above it, so "Up" is disabled.
    EXPECT_EQ(Folder(), u"");
    EXPECT_THAT(OnPage(), testing::Contains(u"My Documents"));
    EXPECT_FALSE(IsSoftKeyEnabled(u"Up"));
}

TEST_F(FolderChanges, APulledCardClosesWhateverShowsItsFiles)
{
    AddPicture(u"\\Storage Card\\DCIM\\a.png");
    AddPicture(u"\\Storage Card\\DCIM\\b.png");
    // The empty entry leaves the plain viewer in front; the others open something more from it
    // before the card goes.
    const Texts commands[] = {{},        {u"Properties"}, {u"Play Slide Show"}, {u"Set as", u"Today Background"},
                              {u"Crop"}, {u"Edit Image"}};
    for (const Texts& command : commands) {
        SCOPED_TRACE(testing::PrintToString(command));
        Browse(u"\\Storage Card\\DCIM");
        TapCell(0);
        if (!command.empty())
            Choose(command);
        PullCard();
        Wait(2000);
        EXPECT_EQ(FrontWindowClass(), kMainWindow);
        EXPECT_EQ(SoftKeys(), (Texts{u"Up", u"Menu"}));
        EXPECT_EQ(Folder(), u"");
        EXPECT_THAT(OnPage(), testing::Not(testing::Contains(u"Storage Card")));
        EXPECT_TRUE(HasFocusFrame(0));
        // The next round browses the same folder on the card, so the card has to be back by then.
        InsertCard();
    }
}

} // namespace
