/*
 * Drives the picture editor through its tools, its soft keys and its Save As dialog. A test opens
 * a picture in the viewer, enters the editor, makes changes that the preview shows, and then saves
 * or leaves. Saved files are read back for format, size, colours and camera data, while refused
 * saves must leave the old bytes in place. Further tests change the file or its folder behind the
 * open editor, and others follow the keyboard focus between the tool strip and the controls above
 * it.
 */
#include "tests/gallery/PictureToolTest.h"

#include "media/edit/ImageEditInfo.h"
#include "resources/ResourceIds.h"
#include "tests/support/PhoneRecorder.h"

using testing::ElementsAre;

namespace {

constexpr SIZE kPicture{640, 480};
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLevelColor = RGB(150, 152, 244);

class Editor : public PictureToolTest {
protected:
    void Open(std::u16string_view name, std::string_view contents)
    {
        View(name, contents);
        Edit();
    }

    static void Edit()
    {
        Choose({u"Edit Image"});
        ASSERT_EQ(FrontWindowClass(), u"EDITVIEW");
    }

    // A tool's enum value is its place on the strip. The buttons are 40 wide, so tool 2 is tapped
    // in its middle at 20 + 80 = 100.
    static void TapTool(EditTool tool) { Tap(OnScreen({20 + 40 * tool, 325})); }

    // A point of the preview, from its middle.
    static COLORREF Preview(int x, int y) { return Pixel(OnScreen({120 + x, 147 + y})); }

    static void SaveAs(std::u16string_view name)
    {
        Choose({u"Save As"});
        Type(name);
        Answer(IDOK);
    }
};

TEST_F(Editor, SavesTheFlipsAndTurnsThatThePreviewShows)
{
    // Colours run from top left and top right to bottom left and bottom right, starting as red,
    // green, blue, yellow. The order of edits matters: a left turn gives green, yellow, red, blue,
    // and the flip then gives yellow, green, blue, red. Flipping first would end with red, blue,
    // green, yellow.
    const struct {
        std::vector<int> buttons;
        SIZE size;
        Quadrants colors;
    } cases[] = {
        {{IDC_FLIP_HORIZONTAL}, kPicture, {kGreen, kRed, kYellow, kBlue}},
        {{IDC_FLIP_VERTICAL}, kPicture, {kBlue, kYellow, kRed, kGreen}},
        {{IDC_ROTATE_RIGHT}, {480, 640}, {kBlue, kRed, kYellow, kGreen}},
        {{IDC_ROTATE_LEFT, IDC_FLIP_HORIZONTAL}, {480, 640}, {kYellow, kGreen, kBlue, kRed}},
        {{IDC_ROTATE_LEFT, IDC_ROTATE_LEFT}, kPicture, {kYellow, kBlue, kGreen, kRed}},
    };
    const std::string photo = JpegFile(QuadrantPicture(kPicture), CameraExtras());
    for (const auto& [buttons, size, colors] : cases) {
        SCOPED_TRACE(testing::PrintToString(buttons));
        Open(u"a.jpg", photo);
        for (const int button : buttons) {
            // Relies on the flip buttons having lower ids than the rotate buttons.
            TapTool(button < IDC_ROTATE_LEFT ? EDIT_TOOL_FLIP : EDIT_TOOL_ROTATE);
            TapControl(button);
        }
        // Points 30 pixels from the middle lie in the top two quarters whether the picture is wide
        // or tall.
        EXPECT_TRUE(SameColor(Preview(-30, -30), colors[0]));
        EXPECT_TRUE(SameColor(Preview(30, -30), colors[1]));
        TapSoftKey(u"OK");

        const SavedPicture saved = Saved();
        EXPECT_EQ(saved.format, "jpeg");
        EXPECT_EQ(saved.size, size);
        EXPECT_TRUE(HasQuadrants(saved.pixels, colors));
        // Flips and turns are made in the pixels and saved with orientation 1. Keeping 6 would
        // make a viewer turn the result once more.
        ExpectCameraExtras(saved, 1);
        EXPECT_THAT(Names(kFolder), ElementsAre(u"a.jpg"));
        EXPECT_EQ(FrontWindowClass(), kViewerClass);
        EXPECT_TRUE(SameColor(Pixel(OnScreen({90, 144})), colors[0])) << "in the viewer";
        EXPECT_FALSE(IsWaitCursorShown());
        Quit();
    }
}

TEST_F(Editor, PutsATransparentPictureOnWhiteThatTheViewerShowsOnBlack)
{
    // The red and yellow quarters are the clear ones. The flip moves them to the top right and
    // bottom left, where the saved file must have white.
    for (const TransparentFile& file : TransparentFiles(HalfClearPicture(kPicture))) {
        SCOPED_TRACE(file.format);
        View(u"a" + file.extension, file.bytes);
        EXPECT_TRUE(SameColor(Pixel(OnScreen({90, 144})), kBlack));
        EXPECT_TRUE(SameColor(Pixel(OnScreen({150, 144})), kGreen));
        if (file.extension != u".gif") { // which it does not edit
            Edit();
            EXPECT_TRUE(SameColor(Preview(-30, -30), kWhite));
            TapTool(EDIT_TOOL_FLIP);
            TapControl(IDC_FLIP_HORIZONTAL);
            TapSoftKey(u"OK");
            EXPECT_TRUE(HasQuadrants(Saved().pixels, {kGreen, kWhite, kWhite, kBlue}));
        }
        Quit();
        Remove(m_path);
    }
}

TEST_F(Editor, TheKeysReachEveryTool)
{
    Open(u"a.png", PngFile(FlatPicture(kPicture, kGrey)));
    // Left and right walk along the tool strip, up enters the controls of the tool, and down
    // returns to the strip.
    Press(VK_RIGHT); // rotate right
    Press(VK_UP);
    Press(VK_RIGHT);
    EXPECT_EQ(OnUi(GetFocus), Control(IDC_ROTATE_RIGHT));
    Press(VK_RETURN);
    Press(VK_DOWN);

    Press(VK_RIGHT); // the third size
    Press(VK_UP);
    Press(VK_RIGHT);
    Press(VK_RETURN);
    // With the list open, three steps lead from the original size to 320x240.
    Press(VK_DOWN, 3);
    Press(VK_RETURN);
    EXPECT_EQ(ControlText(IDC_RESIZE_SIZE), u"320x240");
    Press(VK_DOWN);

    Press(VK_RIGHT); // two steps darker
    Press(VK_UP);
    Press(VK_RETURN, 2);
    Press(VK_DOWN);

    // Brightness is tool 3, so three steps reach the first tool and the fourth wraps round to the
    // last.
    Press(VK_LEFT, 4); // round the end to the effects: negative
    Press(VK_UP);
    Press(VK_RETURN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(ControlText(IDC_EFFECT), u"On: Negative");
    // Saves by key, where other tests tap the soft key.
    Press(VK_F1);

    const SavedPicture saved = Saved();
    EXPECT_EQ(saved.format, "png");
    // The size chosen as 320x240 counts for the picture before its turn, so the file is 240 wide
    // and 320 high.
    EXPECT_EQ(saved.size, (SIZE{240, 320}));
    // Negative is applied before the darkening: 128 becomes 127 and then about 91. The other order
    // would end above 127.
    EXPECT_TRUE(SameColor(ColorAt(saved.pixels, {9, 9}), RGB(91, 91, 91), 10));
}

TEST_F(Editor, OnATurnedScreenTheKeysGoUpAndDownBetweenTheLists)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    TurnScreen();
    Press(VK_RIGHT, 2);
    // Here the list of modes stands above the list of sizes. Up and down move between them, right
    // stays on the modes, and left goes back from the sizes.
    const std::pair<WPARAM, int> steps[] = {{VK_UP, IDC_RESIZE_MODE},   {VK_RIGHT, IDC_RESIZE_MODE},
                                            {VK_DOWN, IDC_RESIZE_SIZE}, {VK_UP, IDC_RESIZE_MODE},
                                            {VK_DOWN, IDC_RESIZE_SIZE}, {VK_LEFT, IDC_RESIZE_MODE}};
    for (const auto& [key, list] : steps) {
        Press(key);
        EXPECT_EQ(OnUi(GetFocus), Control(list));
    }
    // The arrows have moved only the focus; neither list has changed its choice.
    EXPECT_EQ(ControlText(IDC_RESIZE_MODE), u"Pixels");
    EXPECT_EQ(ControlText(IDC_RESIZE_SIZE), u"640x480");
}

TEST_F(Editor, StepsEndAtTenAndKeepThePhotosOrientation)
{
    Open(u"a.jpg", JpegFile(FlatPicture(kPicture, RGB(200, 200, 200)), CameraExtras()));
    TapTool(EDIT_TOOL_CONTRAST);
    // This point of the slider is coloured at the starting level and loses its colour once the
    // level drops.
    const POINT slider = OnScreen({75, 274});
    EXPECT_TRUE(SameColor(Pixel(slider), kLevelColor));
    // More taps than there are steps: the surplus ones must not take the picture beyond the lowest
    // level.
    for (int i = 0; i < 12; ++i)
        TapControl(IDC_CONTRAST_DOWN);
    EXPECT_FALSE(SameColor(Pixel(slider), kLevelColor));
    TapSoftKey(u"OK");

    const SavedPicture saved = Saved();
    EXPECT_TRUE(SameColor(ColorAt(saved.pixels, {9, 9}), RGB(114, 114, 114), 8)); // between a quarter and a half
    // A change of contrast moves no pixels, so the photo keeps orientation 6, unlike after a flip
    // or turn.
    ExpectCameraExtras(saved, 6);
}

TEST_F(Editor, EffectsCombineAndNoEffectClearsThem)
{
    Open(u"a.jpg", JpegFile(FlatPicture(kPicture, kRed), CameraExtras()));
    TapTool(EDIT_TOOL_EFFECT);
    PickRow(IDC_EFFECT, EFFECT_CHOICE_SEPIA);
    // This row is a command more than a choice: it switches the other effects off and brings back
    // the plain red.
    PickRow(IDC_EFFECT, EFFECT_CHOICE_NONE);
    EXPECT_TRUE(SameColor(Preview(0, 0), kRed));
    PickRow(IDC_EFFECT, EFFECT_CHOICE_NEGATIVE);
    PickRow(IDC_EFFECT, EFFECT_CHOICE_GRAY_SCALE);
    EXPECT_THAT(ListRows(IDC_EFFECT),
                ElementsAre(u"Off: No effect", u"On: Negative", u"On: Gray scale", u"Off: Sepia"));
    // Negative turns red into cyan, whose grey is (0.587 + 0.114) * 255, or 179.
    EXPECT_TRUE(SameColor(Preview(0, 0), RGB(179, 179, 179)));
    TapSoftKey(u"OK");

    const SavedPicture saved = Saved();
    EXPECT_TRUE(SameColor(ColorAt(saved.pixels, {9, 9}), RGB(179, 179, 179)));
    ExpectCameraExtras(saved, 6);
}

TEST_F(Editor, AnOpenListTakesOnlyTheActionKeyAndUpAndDown)
{
    Open(u"a.jpg", JpegFile(FlatPicture(kPicture, kRed)));
    // The handle is fetched once, and the lambda is then run on the UI thread each time the state
    // is needed.
    const auto isOpen = [list = Control(IDC_EFFECT)] { return SendMessage(list, CB_GETDROPPEDSTATE) != 0; };
    Press(VK_LEFT);
    Press(VK_UP);
    Press(VK_RETURN);
    ASSERT_TRUE(OnUi(isOpen));
    Press(VK_RIGHT);
    Press(VK_LEFT);
    // A list box normally jumps to a row by its first letter. Here that must neither move the
    // choice nor close the list.
    Type(u"o"); // every row's first letter
    EXPECT_TRUE(OnUi(isOpen));
    EXPECT_EQ(FrontWindowClass(), u"EDITVIEW");
    EXPECT_THAT(ListRows(IDC_EFFECT),
                ElementsAre(u"Off: No effect", u"Off: Negative", u"Off: Gray scale", u"Off: Sepia"));

    // The choice moves one row, from no effect to negative, and the action key confirms it and
    // closes the list.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(OnUi(isOpen));
    Press(VK_DOWN); // back on the tool strip, where the action key chooses no effect
    Press(VK_RETURN);
    EXPECT_EQ(ControlText(IDC_EFFECT), u"On: Negative");
    EXPECT_FALSE(SameColor(Preview(0, 0), kRed));

    Press(VK_LEFT, 3); // from the open list of modes, sideways to the sizes, which closes it
    Press(VK_UP);
    Press(VK_RETURN);
    Press(VK_RIGHT);
    EXPECT_EQ(OnUi(GetFocus), Control(IDC_RESIZE_SIZE));
    EXPECT_FALSE(OnUi([list = Control(IDC_RESIZE_MODE)] { return SendMessage(list, CB_GETDROPPEDSTATE) != 0; }));
}

TEST_F(Editor, SavesInTheSizeThatTheListShows)
{
    Open(u"a.bmp", BmpFile(QuadrantPicture(kPicture)));
    TapTool(EDIT_TOOL_RESIZE);
    // Row 1 is larger than the picture, so this save enlarges it.
    PickRow(IDC_RESIZE_SIZE, 1);
    TapSoftKey(u"OK");
    EXPECT_EQ(Saved().format, "bmp");
    EXPECT_EQ(Saved().size, (SIZE{1280, 960}));

    Edit();
    TapTool(EDIT_TOOL_RESIZE);
    PickRow(IDC_RESIZE_MODE, RESIZE_BY_PERCENT);
    PickRow(IDC_RESIZE_SIZE, 3);
    // Leaving the tool and coming back must not lose the chosen percentage. A quarter of 1280 by
    // 960 is 320 by 240.
    TapTool(EDIT_TOOL_FLIP);
    TapTool(EDIT_TOOL_RESIZE);
    EXPECT_EQ(ControlText(IDC_RESIZE_SIZE), u"25%");
    TapSoftKey(u"OK");
    EXPECT_EQ(Saved().size, (SIZE{320, 240}));
    EXPECT_TRUE(HasQuadrants(Saved().pixels));

    // A size that the list no longer shows is forgotten.
    Edit();
    // The flip is an edit of its own, so OK has something to save even though the chosen size is
    // dropped.
    TapControl(IDC_FLIP_VERTICAL);
    TapTool(EDIT_TOOL_RESIZE);
    PickRow(IDC_RESIZE_SIZE, 4);
    PickRow(IDC_RESIZE_MODE, RESIZE_BY_PERCENT);
    EXPECT_EQ(ControlText(IDC_RESIZE_SIZE), u"100%");
    TapSoftKey(u"OK");
    EXPECT_EQ(Saved().size, (SIZE{320, 240}));
}

TEST_F(Editor, LeavingAsksOnlyWhenThereAreChanges)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    Open(u"a.jpg", photo);
    // With no edit made, OK goes straight back to the viewer without a question.
    TapSoftKey(u"OK");
    EXPECT_EQ(FrontWindowClass(), kViewerClass);

    Edit();
    TapControl(IDC_FLIP_HORIZONTAL);
    Choose({u"Cancel"});
    EXPECT_EQ(BoxText(), u"Undo all changes?");
    Answer(IDNO);
    // Answering No keeps the editor open with the flip still in place.
    EXPECT_TRUE(SameColor(Preview(-30, -30), kGreen));

    // The back key closes an open list before it means the editor.
    TapTool(EDIT_TOOL_EFFECT);
    TapControl(IDC_EFFECT);
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsDialogOpen());
    Press(VK_ESCAPE);
    Answer(IDYES);
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_TRUE(Contents(m_path) == photo);

    // A new session starts from the file and from the first tool, not from the discarded flip or
    // the effects that were open last.
    Edit();
    EXPECT_TRUE(SameColor(Preview(-30, -30), kRed));
    EXPECT_TRUE(IsControlShown(IDC_FLIP_HORIZONTAL));
    EXPECT_FALSE(IsControlShown(IDC_EFFECT));
}

TEST_F(Editor, SaveAsSuggestsAFreeNameAndNeverOverwrites)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    // The suggestion is one above the highest number in the photo's own folder, whatever the
    // extension: 4 gives a_5. The 9 lies in another folder and does not count.
    Write(u"\\Photos\\a_4.txt");
    Write(u"\\a_9.jpg");
    Open(u"a.JPG", photo);
    TapControl(IDC_FLIP_HORIZONTAL);
    Choose({u"Save As"});
    EXPECT_EQ(ControlText(IDC_SAVE_AS_NAME), u"a_5");
    // A name with a path is refused, and the dialog stays open for the next attempt.
    Type(u"..\\b");
    Answer(IDOK);
    EXPECT_EQ(BoxCaption(), u"Error");
    Answer(IDOK);
    // The photo's extension is added and case is ignored, so this name collides with a.JPG.
    Type(u"A");
    Answer(IDOK);
    ExpectRefusal(u"'A.JPG' already exists", photo);

    // The leading blanks are dropped from the name, and the flip has survived both refusals.
    SaveAs(u"  holiday");
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_TRUE(HasQuadrants(ReadPicture(Contents(u"\\Photos\\holiday.JPG")).pixels, {kGreen, kRed, kYellow, kBlue}));
    EXPECT_TRUE(Contents(m_path) == photo);

    WaitForChanges();
    Press(VK_RIGHT);
    Wait(1000);
    EXPECT_TRUE(SameColor(Pixel(OnScreen({90, 144})), kGreen)) << "the new picture has joined the folder";
}

TEST_F(Editor, AFullDiskLeavesThePhotoAndNoOtherFile)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    View(u"a.jpg", photo);
    FailWritesAfter(500);
    // A full disk ends the editor in both ways of saving, so each round has to enter it and flip
    // again.
    for (const bool inPlace : {true, false}) {
        Edit();
        TapControl(IDC_FLIP_HORIZONTAL);
        inPlace ? TapSoftKey(u"OK") : SaveAs(u"b");
        EXPECT_FALSE(IsWaitCursorShown());
        ExpectRefusal(u"Unable to save", photo);
        EXPECT_THAT(Names(kFolder), ElementsAre(u"a.jpg"));
        EXPECT_EQ(FrontWindowClass(), kViewerClass);
        EXPECT_FALSE(ShownArea(kRed).IsEmpty());
    }
}

TEST_F(Editor, ACutOrDeletedPhotoIsNotReplaced)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    TapControl(IDC_FLIP_HORIZONTAL);
    const std::string cut = CutFileShort();
    TapSoftKey(u"OK");
    ExpectRefusal(u"Unable to save", cut);
    Quit();

    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    TapControl(IDC_FLIP_HORIZONTAL);
    // A missing file reads as empty contents, which is what the refusal below compares with.
    Remove(m_path);
    WaitForChanges();
    TapSoftKey(u"OK");
    ExpectRefusal(u"Unable to save", "");
    EXPECT_THAT(Names(kFolder), testing::IsEmpty());
    EXPECT_FALSE(ShownArea(kWhite).IsEmpty()) << "the viewer says that the file cannot be loaded";
}

TEST_F(Editor, APhotoThatHasGoneIsNotRemadeFromItsNamesake)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    TapControl(IDC_FLIP_HORIZONTAL);
    Remove(m_path);
    Write(u"\\Photos\\A.jpg", JpegFile(FlatPicture(kPicture, kGrey)));
    // No wait for changes comes before this, so the save itself has to notice that the file of the
    // same name in another case is not the photo.
    TapSoftKey(u"OK");
    EXPECT_EQ(BoxText(), u"Unable to save");
    EXPECT_THAT(Names(kFolder), ElementsAre(u"A.jpg"));
}

TEST_F(Editor, ANameThatCannotBeSavedInPlaceKeepsTheEdits)
{
    const std::string picture = PngFile(QuadrantPicture(kPicture));
    Open(u"a.png", picture);
    TapControl(IDC_FLIP_HORIZONTAL);
    // The editor follows the rename, and the test's path has to follow too. The new extension is
    // one the editor does not save in place.
    Move(m_path, u"\\Photos\\a.gif");
    m_path = u"\\Photos\\a.gif";
    WaitForChanges();
    TapSoftKey(u"OK");
    ExpectRefusal(u"Unable to save", picture);

    // Save As is used without entering the editor again, which shows that the refusal left it open
    // with the flip. The copy takes the extension of the renamed file.
    SaveAs(u"b");
    EXPECT_TRUE(HasQuadrants(ReadPicture(Contents(u"\\Photos\\b.gif")).pixels, {kGreen, kRed, kYellow, kBlue}));
}

TEST_F(Editor, ClosesWhenItsFolderGoesOrAnotherIsAskedFor)
{
    const std::string photo = JpegFile(QuadrantPicture(kPicture));
    Open(u"a.jpg", photo);
    TapControl(IDC_FLIP_HORIZONTAL);
    Remove(kFolder);
    WaitForChanges();
    EXPECT_NE(FrontWindowClass(), u"EDITVIEW");

    Open(u"a.jpg", photo);
    TapControl(IDC_FLIP_HORIZONTAL);
    // Asking for another folder closes the editor with no question, and the unsaved flip is
    // dropped.
    Browse(u"\\My Documents");
    EXPECT_NE(FrontWindowClass(), u"EDITVIEW");
    EXPECT_TRUE(Contents(m_path) == photo);
}

TEST_F(Editor, ClosingTheProgramUnderADialogWritesNothing)
{
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    SwitchApplication(true);
    SwitchApplication(false);
    Choose({u"Save As"});
    // The host window closes while the Save As dialog is still waiting for an answer. The program
    // must end without creating a file.
    CloseHostWindow();
    EXPECT_FALSE(IsRunning());
    EXPECT_THAT(Names(kFolder), ElementsAre(u"a.jpg"));
}

TEST_F(Editor, AButtonVibratesOnceDownAndOnceUp)
{
    // The recorder has to exist and touch feedback has to be on before the button is pressed.
    const PhoneRecorder phone;
    PhoneRecorder::TurnTouchFeedbackOn();
    Open(u"a.jpg", JpegFile(QuadrantPicture(kPicture)));
    const POINT button = Centre(OnUi([window = Control(IDC_FLIP_VERTICAL)] { return GetWindowRect(window); }));
    const QImage released = Screenshot();
    PenDown(button);
    EXPECT_EQ(phone.vibrations.size(), 1U);
    // The button must also look different while it is held down.
    EXPECT_NE(Screenshot(), released);
    PenUp();
    ASSERT_EQ(phone.vibrations.size(), 2U);
    EXPECT_NE(phone.vibrations[0].effects, phone.vibrations[1].effects);

    // The action key presses the same button, in silence.
    Press(VK_RETURN);
    // The tap flipped the picture once and the key flips it back, so red is at the top left again.
    EXPECT_TRUE(SameColor(Preview(-30, -30), kRed));
    EXPECT_EQ(phone.vibrations.size(), 2U);
    // Ends the program while the recorder still exists, since it is destroyed when the test
    // returns.
    Quit();
}

} // namespace
