/*
 * Drives the crop view with pen and keys and then examines the file that it saves. A test opens a
 * picture in the viewer, chooses Crop, moves the selection and saves or cancels. The selection
 * starts as the whole picture, and drags are given in screen pixels, each worth two pixels of the
 * picture. The finished crop passes through tmp.dat in the photo's folder, so several tests also
 * check which files remain there and whether the folder is watched again.
 */
#include "tests/gallery/PictureToolTest.h"

#include "media/library/MediaContainer.h"

using testing::ElementsAre;

namespace {

// Shown at half its size on the default screen.
constexpr SIZE kPicture{304, 240};

class Crop : public PictureToolTest {
protected:
    void Open(std::u16string_view name, std::string_view contents)
    {
        View(name, contents);
        Choose({u"Crop"});
        // A failed ASSERT leaves only this helper, and the test itself runs on.
        ASSERT_EQ(FrontWindowClass(), u"CropView");
    }

    // A point of the picture as it is shown.
    static POINT At(int x, int y) { return OnScreen({44 + x, 110 + y}); }

    // The container belongs to the program under test, so it is asked on the UI thread.
    static bool IsFolderWatched()
    {
        return OnUi([] { return CMediaContainer::getInstance()->GetChangeHandle() != nullptr; });
    }
};

TEST_F(Crop, KeepsWhatThePenSelectsAndThePhotosData)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture), CameraExtras()));
    EXPECT_THAT(SoftKeys(), ElementsAre(u"Save", u"Cancel"));
    // Dragging up and to the left must work like the opposite direction. The 60 by 40 screen
    // pixels are 120 by 80 in the picture, placed around its middle, so each colour keeps a
    // quarter.
    Drag(At(106, 80), At(46, 40));
    EXPECT_TRUE(SameColor(Pixel(At(60, 50)), kRed));
    EXPECT_FALSE(SameColor(Pixel(At(30, 30)), kRed)) << "the rest is dimmed";
    TapSoftKey(u"Save");

    const SavedPicture saved = Saved();
    EXPECT_EQ(saved.format, "jpeg");
    EXPECT_EQ(saved.size, (SIZE{120, 80}));
    EXPECT_TRUE(HasQuadrants(saved.pixels));
    ExpectCameraExtras(saved, 6);
    // The temporary file has to be gone after a successful save.
    EXPECT_THAT(Names(kFolder), ElementsAre(u"a.jpg"));
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    // The red quarter of the crop is 60 wide and 40 high. The photo keeps orientation 6, so the
    // viewer turns it and red becomes 60 high.
    EXPECT_NEAR(ShownArea(kRed).Height(), 60, 2) << "the viewer shows the new picture";
    EXPECT_TRUE(IsFolderWatched());
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST_F(Crop, KeysAndHandlesCutAPngWithoutLoss)
{
    QImage picture = QuadrantPicture(kPicture).convertToFormat(QImage::Format_ARGB32);
    // This half transparent pixel lies inside the crop, so the exact comparison below also covers
    // alpha.
    picture.setPixel(45, 25, qRgba(1, 2, 3, 100));
    Open(u"a.PNG", PngFile(picture));
    // A key moves an edge by 20 pixels. These presses put the left edge at 40 and the top at 20;
    // after the action key, the arrows move the opposite corner, and the bottom goes from 240 to
    // 180.
    Press(VK_RIGHT, 2);
    Press(VK_DOWN);
    Press(VK_RETURN);
    Press(VK_UP, 3);
    // The pen lands 3 screen pixels inside the edge, which moves by the distance dragged: 304 - 2
    // * 50 = 204. That leaves a width of 204 - 40 = 164.
    Drag(At(149, 48), At(99, 48)); // the handle of the right edge
    TapTitleButton();

    const SavedPicture saved = Saved();
    EXPECT_EQ(saved.format, "png");
    EXPECT_EQ(saved.pixels.convertToFormat(QImage::Format_ARGB32), picture.copy(40, 20, 164, 160));
}

TEST_F(Crop, WritesTheFormatThatTheFileHasWhateverItsName)
{
    Open(u"a.jpg", BmpFile(QuadrantPicture(kPicture).convertToFormat(QImage::Format_Indexed8)));
    // The selection stops at the picture's border: from (200, 160) to (304, 240) is 104 by 80, all
    // of it in the yellow quarter.
    Drag(At(100, 80), At(230, 220)); // ends outside the window
    TapSoftKey(u"Save");
    const SavedPicture saved = Saved();
    EXPECT_EQ(saved.format, "bmp");
    EXPECT_EQ(saved.size, (SIZE{104, 80}));
    EXPECT_TRUE(HasQuadrants(saved.pixels, {kYellow, kYellow, kYellow, kYellow}));
}

TEST_F(Crop, ATapSelectsTheWholePictureAgain)
{
    Open(u"a.bmp", BmpFile(QuadrantPicture(kPicture)));
    Tap(At(50, 50));
    EXPECT_EQ(BoxCaption(), u"Error Selecting Area");
    EXPECT_EQ(BoxText(), u"No pixels selected");
    Answer(IDOK);
    TapSoftKey(u"Save");
    EXPECT_EQ(Saved().size, kPicture);
}

TEST_F(Crop, TheSelectionSurvivesATurnOfTheScreen)
{
    Open(u"a.png", PngFile(QuadrantPicture(kPicture)));
    // 75 by 59 screen pixels make 150 by 118 in the picture. The turned screen may show it at
    // another scale, hence the tolerance of 2 below.
    Drag(At(76, 60), At(151, 119));
    TurnScreen();
    EXPECT_EQ(FrontWindowRect(), (RECT{0, 26, 400, 214}));
    TapSoftKey(u"Save");
    const SavedPicture saved = Saved();
    EXPECT_NEAR(saved.size.cx, 150, 2);
    EXPECT_NEAR(saved.size.cy, 118, 2);
    EXPECT_TRUE(HasQuadrants(saved.pixels, {kYellow, kYellow, kYellow, kYellow}));
}

TEST_F(Crop, CancelAndTheBackKeyLeaveTheFileAlone)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    Open(u"a.jpg", photo);
    // Moves an edge first, so that Cancel has a selection to throw away.
    Press(VK_RIGHT);
    TapSoftKey(u"Cancel");
    EXPECT_THAT(SoftKeys(), ElementsAre(u"OK", u"Menu"));
    Choose({u"Crop"});
    EXPECT_THAT(SoftKeys(), ElementsAre(u"Save", u"Cancel"));
    Press(VK_ESCAPE);
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_TRUE(Contents(m_path) == photo);
}

TEST_F(Crop, AFullDiskLeavesThePhoto)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    Open(u"a.jpg", photo);
    Press(VK_RIGHT);
    // The write breaks off partway, after the save has begun, and the partial file must not stay
    // in the folder.
    FailWritesAfter(500);
    TapSoftKey(u"Save");
    ExpectRefusal(u"Unable to save", photo);
    EXPECT_THAT(Names(kFolder), ElementsAre(u"a.jpg"));
    EXPECT_FALSE(ShownArea(kRed).IsEmpty()) << "the viewer has its picture back";
    EXPECT_TRUE(IsFolderWatched());
}

TEST_F(Crop, ACutPhotoIsNotReplaced)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    // The file shrinks while the view is open. Saving must refuse it and leave the shortened bytes
    // as they are.
    const std::string cut = CutFileShort();
    TapSoftKey(u"Save");
    ExpectRefusal(u"Unable to save", cut);
}

TEST_F(Crop, AFailedCopyIsExplainedAndKeepsBothPictures)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    Open(u"a.jpg", photo);
    Press(VK_RIGHT);
    // The crop itself can be written, but not copied over the photo. It therefore stays in
    // tmp.dat, 20 pixels narrower after one key press.
    MakeReadOnly(m_path);
    TapSoftKey(u"Save");
    EXPECT_EQ(BoxCaption(), u"Lumetta");
    EXPECT_EQ(BoxText(), FormatMessageW(ERROR_ACCESS_DENIED));
    Answer(IDOK);
    EXPECT_TRUE(Contents(m_path) == photo);
    EXPECT_EQ(ReadPicture(Contents(u"\\Photos\\tmp.dat")).size, (SIZE{284, 240}));
}

TEST_F(Crop, AnOldTemporaryFileIsNotWrittenThrough)
{
    Write(u"\\letter.txt", "dear");
    MakeFolder(kFolder);
    // The link has the temporary file's name. Writing through it would overwrite the letter, so
    // the save must replace the link itself.
    MakeLink(u"\\Photos\\tmp.dat", u"\\letter.txt");
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    Press(VK_RIGHT);
    TapSoftKey(u"Save");
    EXPECT_EQ(Saved().size, (SIZE{284, 240}));
    EXPECT_EQ(Contents(u"\\letter.txt"), "dear");
    EXPECT_THAT(Names(kFolder), ElementsAre(u"a.jpg"));
}

TEST_F(Crop, OutlastsOtherChangesButNotItsFolder)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    Write(u"\\Photos\\b.jpg", JpegFile(FlatPicture(kPicture, kBlue)));
    WaitForChanges();
    SwitchApplication(true);
    SwitchApplication(false);
    EXPECT_EQ(FrontWindowClass(), u"CropView");

    // The pen is still down when the view closes, so its release arrives with no crop view to take
    // it.
    PenDown(At(50, 50));
    Remove(kFolder);
    WaitForChanges();
    PenUp();
    EXPECT_NE(FrontWindowClass(), u"CropView");
    EXPECT_FALSE(IsDialogOpen());
}

TEST_F(Crop, AFileFromOutsideLeavesTheFolderUnwatched)
{
    // View is not used here, so the path that Saved relies on is set by hand.
    m_path = u"\\Photos\\a.jpg";
    Write(m_path, JpegFile(QuadrantPicture(kPicture)));
    OpenFile(m_path);
    Choose({u"Crop"});
    Press(VK_DOWN);
    TapSoftKey(u"Save");
    EXPECT_EQ(Saved().size, (SIZE{304, 220}));
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_FALSE(IsFolderWatched());
}

} // namespace
