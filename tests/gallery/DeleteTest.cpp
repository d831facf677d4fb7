/*
 * Exercises the Delete command on files, folders, links and protected places. Each test browses to
 * a folder, marks or focuses items, answers the confirmation, and compares both the disk and the
 * browser's list with what should be left. Some tests change the disk while the confirmation is
 * open, to tie the deletion to the item that was named.
 */
#include "tests/gallery/FileCommandTest.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class Delete : public FileCommandTest {
protected:
    Delete()
    {
        for (const std::u16string name : {u"a.jpg", u"b.jpg", u"c.jpg", u"Trip\\Day\\d.jpg"}) {
            Write(u"\\A\\" + name);
            // Equal times keep age from deciding the order of these files.
            SetModified(u"\\A\\" + name, 1'000'000'000);
        }
    }
};

TEST_F(Delete, TakesTheMarkedFilesOrElseTheFocusedOne)
{
    Browse(u"\\A");
    Mark(u"a.jpg");
    Focus(u"b.jpg");
    Choose({u"Delete"});
    // The mark on a.jpg wins over the focus on b.jpg. After No the mark remains, which is why
    // adding c.jpg makes two items below.
    ExpectBox(u"Confirm File Delete", u"Delete 'a.jpg'?", IDNO);
    EXPECT_EQ(Names(u"\\A").size(), 4U);

    Mark(u"c.jpg");
    Choose({u"Delete"});
    ExpectBox(u"Confirm Multiple File Delete", u"Delete these 2 items?", IDYES);
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"Trip", u"b.jpg"));
    EXPECT_THAT(Listed(), ElementsAre(u"Trip", u"b.jpg"));

    // With the marked files gone, the command falls back to the focus. The folder goes together
    // with what is inside it.
    Focus(u"Trip");
    Choose({u"Delete"});
    ExpectBox(u"Confirm Folder Delete", u"Remove the folder 'Trip'", IDYES);
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"b.jpg"));
}

TEST_F(Delete, TakesNothingButWhatItsConfirmationNamed)
{
    // The name differs from a.jpg only in case. Once a.jpg has gone, a lookup that ignores case
    // would delete this file instead.
    Write(u"\\A\\A.jpg");
    Browse(u"\\A");
    Focus(u"a.jpg");
    Choose({u"Delete"});
    Remove(u"\\A\\a.jpg");
    WaitForChanges();
    Answer(IDYES);
    WaitForChanges();
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"A.jpg", u"Trip", u"b.jpg", u"c.jpg"));
    EXPECT_THAT(Listed(), UnorderedElementsAre(u"A.jpg", u"Trip", u"b.jpg", u"c.jpg"));

    Focus(u"b.jpg");
    Choose({u"Delete"});
    Remove(u"\\A\\b.jpg");
    // A folder now has the name that was confirmed as a file, and a Yes for one file must not
    // remove a whole tree.
    Move(u"\\A\\Trip", u"\\A\\b.jpg");
    Answer(IDYES);
    EXPECT_TRUE(Exists(u"\\A\\b.jpg\\Day\\d.jpg"));
}

TEST_F(Delete, NeverReachesThroughALink)
{
    MakeLink(u"\\B\\Link", u"\\A");
    MakeLink(u"\\B\\Folder\\Link", u"\\A");
    Browse(u"\\B");
    // One round takes the link itself and the other a folder with a link inside. Both links point
    // to the four items that must survive.
    for (int item = 0; item < 2; ++item) {
        Choose({u"Delete"});
        Answer(IDYES);
    }
    EXPECT_THAT(Names(u"\\B"), testing::IsEmpty());
    EXPECT_EQ(Names(u"\\A").size(), 4U);
}

TEST_F(Delete, StopsAtAReadOnlyFileAndSaysWhy)
{
    MakeReadOnly(u"\\A\\b.jpg");
    Browse(u"\\A");
    Choose({u"Edit", u"Select All"});
    Choose({u"Delete"});
    // Select All counts the three files and leaves out the folder Trip. Deletion then runs in
    // order: a.jpg goes, b.jpg stops it, and c.jpg is not reached.
    ExpectBox(u"Confirm Multiple File Delete", u"these 3 items", IDYES);
    ExpectBox(u"Error Deleting File", u"read-only");
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"Trip", u"b.jpg", u"c.jpg"));
    EXPECT_THAT(Listed(), ElementsAre(u"Trip", u"b.jpg", u"c.jpg"));
}

TEST_F(Delete, SparesTheCardAndTheSystemsFolder)
{
    Write(u"\\Storage Card\\a.jpg");
    Browse(u"");
    for (const auto* name : {u"Storage Card", u"Windows"}) {
        Focus(name);
        Choose({u"Delete"});
        // The confirmation still appears for a protected folder; the refusal follows only after
        // Yes.
        Answer(IDYES);
        ExpectBox(u"Error Deleting File", u"protected");
    }
    EXPECT_TRUE(Exists(u"\\Storage Card\\a.jpg"));
    EXPECT_TRUE(Exists(u"\\Windows\\registry.ini"));
}

} // namespace
