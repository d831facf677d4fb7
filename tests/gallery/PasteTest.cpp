/*
 * Drives Copy, Cut and Paste through the Edit menu and then compares the files on disk with what a
 * user would expect. A test writes its files, takes them from one folder, browses to another,
 * pastes, and answers the boxes in the order in which they come up. Taking leaves the browser in
 * the source folder, so a paste elsewhere has to browse first. Several tests change files or limit
 * writes while a box is still waiting.
 */
#include "platform/base/Waiting.h"
#include "platform/files/HostNames.h"
#include "shell/MainWnd.h"
#include "tests/gallery/FileCommandTest.h"

#include <fstream>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Paste : public FileCommandTest {
protected:
    // Tests that write nothing into the target beforehand still need it to exist before they can
    // browse there.
    Paste() { MakeFolder(u"\\To"); }

    void Take(const std::u16string& command, std::u16string_view folder, std::u16string_view name)
    {
        Browse(folder);
        Focus(name);
        Choose({u"Edit", command});
    }

    // In the order of their names.
    void TakeAll(const std::u16string& command, std::u16string_view folder)
    {
        Browse(folder);
        // The boxes of a paste are expected one after another by file name, so the order of the
        // selection must not depend on how the folder happens to be read.
        Choose({u"Sort by", u"Name"});
        Choose({u"Edit", u"Select All"});
        Choose({u"Edit", command});
    }

    void PasteInto(std::u16string_view folder)
    {
        Browse(folder);
        Choose({u"Edit", u"Paste"});
    }

    static bool CanPaste() { return std::ranges::count(GreyedEntries({u"Edit"}), u"Paste") == 0; }
};

TEST_F(Paste, CopiesCanBePastedAgainButACutOnlyOnce)
{
    Write(u"\\From\\a.jpg", "a");
    Write(u"\\From\\b.jpg", "b");
    // An old time tells a preserved date from that of a freshly written file.
    SetModified(u"\\From\\a.jpg", 1'000'000'000);
    Take(u"Copy", u"\\From", u"a.jpg");
    PasteInto(u"\\To");
    WaitForChanges();
    EXPECT_THAT(Listed(), ElementsAre(u"a.jpg"));
    EXPECT_EQ(Modified(u"\\To\\a.jpg"), 1'000'000'000);
    EXPECT_TRUE(CanPaste());

    Take(u"Cut", u"\\From", u"b.jpg");
    PasteInto(u"\\To");
    EXPECT_EQ(Contents(u"\\To\\a.jpg") + Contents(u"\\To\\b.jpg"), "ab");
    EXPECT_THAT(Names(u"\\From"), ElementsAre(u"a.jpg"));
    EXPECT_FALSE(CanPaste());
}

TEST_F(Paste, YesReplacesNoSkipsAndCancelEnds)
{
    const Texts names = {u"a picture with a long name.jpg", u"b.jpg", u"c.jpg", u"d.jpg"};
    for (const std::u16string& name : names) {
        Write(u"\\From\\" + name, "new");
        Write(u"\\To\\" + name, "old");
    }
    TakeAll(u"Cut", u"\\From");
    PasteInto(u"\\To");
    // The prompt shortens the long name to its first 18 characters and three dots.
    ExpectBox(u"Confirm File Replace", u"named 'a picture with a l...' already", IDNO);
    ExpectBox(u"Confirm File Replace", u"'b.jpg'", IDYES);
    // Cancel ends the whole paste, so d.jpg brings up no prompt, while b.jpg, already replaced,
    // stays moved.
    ExpectBox(u"Confirm File Replace", u"'c.jpg'", IDCANCEL);
    EXPECT_FALSE(IsDialogOpen());
    for (const std::u16string& name : names) {
        EXPECT_EQ(Contents(u"\\To\\" + name), name == u"b.jpg" ? "new" : "old");
        EXPECT_EQ(Exists(u"\\From\\" + name), name != u"b.jpg");
    }
}

TEST_F(Paste, IntoItsOwnFolderMakesNumberedCopiesButMovesNothing)
{
    Write(u"\\From\\a.jpg", "a");
    Write(u"\\From\\Trip\\Day\\b.jpg", "b");
    for (const auto* name : {u"a.jpg", u"Trip"}) {
        Take(u"Copy", u"\\From", name);
        Choose({u"Edit", u"Paste"});
        Choose({u"Edit", u"Paste"});
    }
    EXPECT_THAT(Names(u"\\From"), UnorderedElementsAre(u"a.jpg", u"Copy of a.jpg", u"Copy of (2) a.jpg", u"Trip",
                                                       u"Copy of Trip", u"Copy of (2) Trip"));
    EXPECT_EQ(Contents(u"\\From\\Copy of (2) a.jpg") + Contents(u"\\From\\Copy of (2) Trip\\Day\\b.jpg"), "ab");

    MakeLink(u"\\Alias", u"\\From");
    Take(u"Cut", u"\\From", u"a.jpg");
    // Both are the source folder itself, once in other letter case and once through a link, so
    // comparing the paths as text would miss them. A refused cut stays available, which lets the
    // second round paste again.
    for (const auto* folder : {u"\\FROM", u"\\Alias"}) {
        PasteInto(folder);
        ExpectBox(u"Error Moving File", u"Cannot move 'a.jpg'");
    }
    EXPECT_EQ(Contents(u"\\From\\a.jpg"), "a");
    EXPECT_TRUE(CanPaste());
}

TEST_F(Paste, AFolderGoesNeitherIntoItselfNorOverWhatHoldsIt)
{
    Write(u"\\A\\X\\X\\Sub\\a.jpg", "a");
    MakeLink(u"\\Alias", u"\\A\\X\\X\\Sub");
    Take(u"Cut", u"\\A\\X", u"X");
    // The source is \A\X\X. Pasting into \A would replace \A\X, which holds the source; the others
    // are the source itself, a folder inside it, and a link to that folder.
    for (const auto* folder : {u"\\A", u"\\A\\X\\X", u"\\A\\X\\X\\Sub", u"\\Alias"}) {
        PasteInto(folder);
        ExpectBox(u"Error", u"Cannot copy 'X'");
    }
    EXPECT_THAT(Names(u"\\A\\X\\X\\Sub"), ElementsAre(u"a.jpg"));
}

TEST_F(Paste, ALinkNeverReplacesTheFileThatItLeadsTo)
{
    Write(u"\\To\\b.jpg", "only copy");
    Write(u"\\From\\a.jpg");
    // Source and target are one file here. Opening the target for writing would empty it before
    // anything was read, and its only copy would be lost.
    MakeLink(u"\\From\\b.jpg", u"\\To\\b.jpg");
    TakeAll(u"Copy", u"\\From");
    PasteInto(u"\\To");
    ExpectBox(u"Error", u"Cannot copy 'b.jpg'");
    EXPECT_EQ(Contents(u"\\To\\b.jpg"), "only copy");
}

TEST_F(Paste, KeepsTheOldFileOrFolderWhenTheDiskFillsUp)
{
    const std::string large(100'000, 'x');
    for (const std::u16string path : {u"\\a.jpg", u"\\X\\a.jpg"}) {
        Write(u"\\From" + path, large);
        Write(u"\\To" + path, "old");
    }
    Write(u"\\To\\X\\only here.jpg");
    for (const auto* name : {u"a.jpg", u"X"}) {
        Take(u"Copy", u"\\From", name);
        PasteInto(u"\\To");
        // The limit is set while the replace prompt waits, so the 100,000 bytes break off halfway,
        // after the user has agreed to lose the old file.
        FailWritesAfter(50'000);
        Answer(IDYES);
        AllowWrites();
        ExpectBox(u"Error", u"Not enough memory");
    }
    // No half-written file or temporary name may remain beside the old ones.
    EXPECT_THAT(Names(u"\\To"), ElementsAre(u"X", u"a.jpg"));
    EXPECT_EQ(Contents(u"\\To\\a.jpg") + Contents(u"\\To\\X\\a.jpg"), "oldold");

    Choose({u"Edit", u"Paste"});
    ExpectBox(u"Confirm Folder Replace", u"called 'X'", IDYES);
    WaitForChanges();
    EXPECT_THAT(Names(u"\\To"), ElementsAre(u"X", u"a.jpg"));
    EXPECT_THAT(Listed(), UnorderedElementsAre(u"X", u"a.jpg"));
    // A replaced folder is not merged: the file that only the old one had is gone.
    EXPECT_THAT(Names(u"\\To\\X"), ElementsAre(u"a.jpg"));
    EXPECT_EQ(Contents(u"\\To\\X\\a.jpg"), large);
}

TEST_F(Paste, ALongCopyShowsItsProgressAndIsCancelledWithoutComplaint)
{
    Write(u"\\From\\film.mp4");
    std::filesystem::resize_file(HostPath(u"\\From\\film.mp4"), 1ULL << 38); // all of it a hole
    Browse(u"\\From", u"VIDEO");
    Choose({u"Edit", u"Copy"});
    Browse(u"\\To");
    // Should cancelling fail, the copy stops after 2 GiB instead of filling the host's disk with
    // 256 GiB.
    FailWritesAfter(1ULL << 31);
    {
        // Moves the program's clock on by 100 about every millisecond, so that whatever the copy
        // does by the clock comes without a real wait. Leaving the block stops and joins the
        // thread.
        const std::jthread clock([](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::milliseconds(1)))
                platform::AdvanceClock(100);
        });
        // Posting returns at once; the copy then runs in its own modal loop, which the test waits
        // for below.
        OnUi([] { PostMessage(CMainWnd::getInstance()->GetHwnd(), WM_COMMAND, IDM_PASTE); });
        while (!OnUi(IsInModalLoop))
            std::this_thread::yield();
    }
    OnUi([] {
        EXPECT_EQ(GetWindowTextW(GetForegroundWindow()), u"Copying File");
        PostMessage(GetForegroundWindow(), WM_COMMAND, IDCANCEL);
    });
    Settle();
    EXPECT_FALSE(IsDialogOpen());
    EXPECT_THAT(Names(u"\\To"), IsEmpty());
}

TEST_F(Paste, ASourceThatVanishedReplacesNothingAndNoNamesakeStandsIn)
{
    Write(u"\\From\\a.jpg");
    Write(u"\\From\\A.jpg", "namesake");
    Write(u"\\To\\a.jpg", "old");
    Take(u"Cut", u"\\From", u"a.jpg");
    PasteInto(u"\\To");
    // The source goes while the prompt is open. A search that ignores case would now find A.jpg
    // and move the wrong file.
    Remove(u"\\From\\a.jpg");
    Answer(IDYES);
    ExpectBox(u"Error", u"Not enough memory");
    EXPECT_EQ(Contents(u"\\To\\a.jpg"), "old");
    EXPECT_EQ(Contents(u"\\From\\A.jpg"), "namesake");
}

TEST_F(Paste, ThePromptNamesTheFileThatIsReplacedWhateverItsCase)
{
    Write(u"\\From\\a.jpg", "new");
    Write(u"\\To\\A.JPG", "old");
    Take(u"Copy", u"\\From", u"a.jpg");
    PasteInto(u"\\To");
    ExpectBox(u"Confirm File Replace", u"'A.JPG'", IDYES);
    // The replacement carries the source's spelling, and the old A.JPG does not stay beside it.
    EXPECT_THAT(Names(u"\\To"), ElementsAre(u"a.jpg"));
    EXPECT_EQ(Contents(u"\\To\\a.jpg"), "new");
}

TEST_F(Paste, MovesAwkwardNamesToTheCardAndBack)
{
    if (!UseCardOnOtherFileSystem())
        GTEST_SKIP() << "the host has no second file system";
    MakeFolder(u"\\From");
    // Each file holds its own name, so a mix-up shows in the contents. Among them are a pair that
    // differs only in case, characters that Windows forbids, and a byte that is not valid UTF-8.
    // Between file systems a rename cannot work, so the data itself has to be copied.
    const std::string names[] = {"a.jpg",   "A.jpg", "*.jpg", "a\\b:c?.jpg", "%s%n.jpg", "-rf \U0001F600.jpg",
                                 "\xFF.jpg"};
    for (const std::string& name : names)
        std::ofstream(HostPath(u"\\From") / name) << name;
    const Texts all = Names(u"\\From");

    TakeAll(u"Cut", u"\\From");
    PasteInto(u"\\Storage Card");
    EXPECT_THAT(Names(u"\\From"), IsEmpty());
    EXPECT_EQ(Names(u"\\Storage Card"), all);
    WaitForChanges();
    TakeAll(u"Cut", u"\\Storage Card");
    PasteInto(u"\\To");
    EXPECT_THAT(Names(u"\\Storage Card"), IsEmpty());
    for (const std::string& name : names)
        EXPECT_EQ(Contents(u"\\To\\" + platform::ToDeviceName(name)), name);
}

TEST_F(Paste, ACutFolderStaysWholeWhenAPathInItWouldGrowTooLong)
{
    // This path has 252 characters. Below the target it would have 263, more than the 260 of
    // MAX_PATH, while a.jpg would still fit; the move must not split the two.
    const std::u16string deep = u"\\From\\X\\" + std::u16string(240, u'n') + u".jpg";
    Write(deep);
    Write(u"\\From\\X\\a.jpg");
    MakeFolder(u"\\To\\A longer way");
    Take(u"Cut", u"\\From", u"X");
    PasteInto(u"\\To\\A longer way");
    ExpectBox(u"Error", u"Not enough memory");
    EXPECT_EQ(Names(u"\\From\\X").size(), 2U);
    EXPECT_THAT(Names(u"\\To\\A longer way"), IsEmpty());
}

TEST_F(Paste, ReplacesNoSystemFolderAndPassesOverAReadOnlyFile)
{
    for (const std::u16string name : {u"Windows", u"Storage Card"}) {
        MakeFolder(u"\\From\\" + name);
        Browse(u"");
        Take(u"Copy", u"\\From", name);
        PasteInto(u"");
        // Even a Yes does not let a system folder be replaced.
        Answer(IDYES);
        ExpectBox(u"Error Replace Folder", u"'" + name + u"' is a system folder");
    }
    EXPECT_TRUE(Exists(u"\\Windows\\registry.ini"));

    Write(u"\\From\\a.jpg", "new");
    Write(u"\\From\\b.jpg");
    Write(u"\\To\\a.jpg", "old");
    MakeReadOnly(u"\\To\\a.jpg");
    TakeAll(u"Cut", u"\\From");
    PasteInto(u"\\To");
    // The read-only target is passed over without a box and its source stays, but b.jpg is still
    // moved.
    Answer(IDYES);
    EXPECT_FALSE(IsDialogOpen());
    EXPECT_EQ(Contents(u"\\To\\a.jpg") + Contents(u"\\From\\a.jpg"), "oldnew");
    EXPECT_TRUE(Exists(u"\\To\\b.jpg"));
}

} // namespace
