/*
 * Types names into the dialog that serves both New Folder and Rename, then checks the warnings,
 * the names on disk and the contents of the files. A refused name leaves the dialog open, so a
 * test can enter several names in a row, and has to cancel if none was accepted.
 */
#include "resources/ResourceIds.h"
#include "tests/gallery/FileCommandTest.h"

namespace {

using testing::ElementsAre;

class NameDialog : public FileCommandTest {
protected:
    NameDialog() { Write(u"\\A\\Beach.2024.JPG", "beach"); }

    static void Enter(std::u16string_view name)
    {
        // Selects the whole text first, so that the typed name replaces what is in the field
        // instead of being added to it.
        OnUi([field = Control(IDC_NAME)] { SendMessage(field, EM_SETSEL, 0, -1); });
        Type(name);
        TapControl(IDOK);
    }
};

TEST_F(NameDialog, MakesAFolderOnceItsNameIsSound)
{
    MakeFolder(u"\\A\\Taken");
    Browse(u"\\A");
    Choose({u"Edit", u"New Folder"});
    EXPECT_EQ(BoxCaption(), u"New folder");
    EXPECT_EQ(FrontWindowRect(), RECT::At({10, 74}, {220, 120}));

    // Names made up of spaces and dots count as no name at all, while a colon or a backslash
    // brings the warning about characters.
    const std::pair<std::u16string_view, std::u16string_view> refused[] = {{u"a:b", u"cannot contain"},
                                                                           {u"..\\up", u"cannot contain"},
                                                                           {u"  ", u"must type"},
                                                                           {u".", u"must type"},
                                                                           {u" ..", u"must type"}};
    for (const auto& [name, warning] : refused) {
        Enter(name);
        ExpectBox(u"Error Renaming File", warning);
        // After a refusal the dialog is still there with its field emptied, ready for the next
        // name.
        EXPECT_EQ(ControlText(IDC_NAME), u"");
    }
    // Differs from the existing folder only in case, which is enough to count as taken.
    Enter(u"TAKEN");
    ExpectBox(u"Error", u"'TAKEN' already exists");

    // The spaces in front are dropped and the one at the end stays, so the folder is called "Trip
    // " with one space.
    Enter(u"  Trip ");
    EXPECT_FALSE(IsDialogOpen());
    WaitForChanges();
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"Beach.2024.JPG", u"Taken", u"Trip "));
    EXPECT_THAT(Listed(), testing::Contains(u"Trip "));
}

TEST_F(NameDialog, RenamesAFileButNotItsExtensionAndAFolderWhole)
{
    MakeFolder(u"\\A\\Trip.2024");
    Browse(u"\\A");
    Focus(u"Beach.2024.JPG");
    Choose({u"Edit", u"Rename"});
    EXPECT_EQ(ControlText(IDC_NAME), u"Beach.2024");
    // Only the case differs from the file's own name, so the file must not get lost in a clash
    // with itself.
    Enter(u"beach.2024");
    EXPECT_TRUE(Exists(u"\\A\\Beach.2024.JPG"));

    Choose({u"Edit", u"Rename"});
    // Typed without selecting anything first: the result is Sea.JPG, so the dialog opens with the
    // old name selected.
    Type(u"Sea");
    Press(VK_RETURN);
    Focus(u"Trip.2024");
    Choose({u"Edit", u"Rename"});
    // A folder has no extension to protect, so ".2024" is part of the text here and goes with the
    // rename.
    EXPECT_EQ(ControlText(IDC_NAME), u"Trip.2024");
    Enter(u"Journey");
    WaitForChanges();
    EXPECT_THAT(Listed(), ElementsAre(u"Journey", u"Sea.JPG"));
    EXPECT_EQ(Contents(u"\\A\\Sea.JPG"), "beach");
}

TEST_F(NameDialog, ARenameNeitherOverwritesNorCutsAndSaysWhy)
{
    // The long folder name is what makes the later names too long: 101 characters for the folder,
    // a backslash, 200 letters and ".jpg" make a path of 306.
    const std::u16string folder = u"\\" + std::u16string(100, u'f');
    Write(folder + u"\\a.jpg", "a");
    Write(folder + u"\\b.jpg", "b");
    Browse(folder);
    Focus(u"a.jpg");
    Choose({u"Edit", u"Rename"});
    for (const auto* taken : {u"b", u"B"}) {
        Enter(taken);
        ExpectBox(u"Error Renaming File", u"already exists");
    }
    Enter(std::u16string(200, u'n'));
    ExpectBox(u"Error Renaming File", u"too long");
    // The dialog is still open under its own caption, so the user can try a shorter name.
    EXPECT_EQ(BoxCaption(), u"Rename");
    Answer(IDCANCEL);

    Choose({u"Edit", u"New Folder"});
    Enter(std::u16string(200, u'n'));
    EXPECT_EQ(BoxCaption(), u"New folder");
    Answer(IDCANCEL);
    EXPECT_THAT(Names(folder), ElementsAre(u"a.jpg", u"b.jpg"));
    EXPECT_EQ(Contents(folder + u"\\b.jpg"), "b");
}

TEST_F(NameDialog, NeverTakesTheNameOfUnfinishedWorkWhichTheNextListingWouldSweep)
{
    // Trip has contents because they are what is at stake: under such a name, the next listing
    // would clear the folder away with its pictures.
    Write(u"\\A\\Trip\\a.jpg", "a");
    Write(u"\\A\\Trip\\b.jpg", "b");
    Browse(u"\\A");
    // A card may store the second as the first.
    for (const std::u16string unfinished :
         {u".lumetta-00000000000000000001.part", u".lumetta-00000000000000000001.part."}) {
        Focus(u"Trip");
        Choose({u"Edit", u"Rename"});
        Enter(unfinished);
        ExpectBox(u"Error Renaming File", u"not valid");
        Answer(IDCANCEL);

        Choose({u"Edit", u"New Folder"});
        Enter(unfinished);
        EXPECT_EQ(BoxCaption(), u"New folder");
        Answer(IDCANCEL);
    }

    // Lists the folder twice, so that anything a listing sweeps away would show in the names on
    // disk.
    for (int listing = 0; listing < 2; ++listing) {
        Browse(u"\\A");
        WaitForChanges();
        EXPECT_THAT(Names(u"\\A"), ElementsAre(u"Beach.2024.JPG", u"Trip"));
        EXPECT_THAT(Names(u"\\A\\Trip"), ElementsAre(u"a.jpg", u"b.jpg"));
    }
}

} // namespace
