#include "shell/MainWnd.h"
#include "tests/gallery/BrowserFixture.h"
#include "tests/gallery/PictureToolTest.h"
#include "tests/support/ChildProcess.h"

namespace {

constexpr std::u16string_view kMainWindow = u"QUILLARC";
constexpr std::u16string_view kViewer = u"IMAGEMEDIAVIEW";
constexpr std::u16string_view kEditor = u"EDITVIEW";
constexpr int kAMoment = 500; // milliseconds in which a second start that does not wait would have ended

class HandOver : public BrowserFixture {
protected:
    HandOver()
    {
        AddPictures(3);
        AddPicture(u"\\Other\\x.png", kGreen);
    }

    static void SendRecord(DWORD tag, const LaunchRequest& request, DWORD size = sizeof(LaunchRequest))
    {
        const COPYDATASTRUCT data{tag, size, &request};
        OnUi([&] { SendMessage(CMainWnd::getInstance()->GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)); });
        Settle();
    }

    static void SetLoading(bool loading)
    {
        OnUi([=] { ::SetLoading(loading); });
    }

    // A command of the open menu, whose box or dialog comes before the request that waits.
    static void ChooseFirst(const Texts& path)
    {
        EXPECT_TRUE(IsMenuOpen());
        Choose(path);
        EXPECT_TRUE(IsDialogOpen());
        EXPECT_EQ(Folder(), u"\\Pics");
    }

    static void Name(std::u16string_view name)
    {
        Type(name);
        TapControl(IDOK);
    }
};

// The flag is in the registry, which belongs to the UI thread.
bool IsLoading()
{
    return OnUi(::IsLoading);
}

TEST_F(HandOver, ShowsTheNewFolderOnItsTabSortedByDate)
{
    Add(u"\\Other\\b.mp3");
    Add(u"\\Other\\a.mp3");
    Browse(u"\\Pics");
    Choose({u"Sort by", u"Name"});
    Choose({u"Properties"});
    Browse(u"\\Other", u"MUSIC");

    EXPECT_EQ(FrontWindowClass(), kMainWindow);
    EXPECT_EQ(OnPage(), (Texts{u"b.mp3", u"a.mp3"}));
    EXPECT_EQ(MenuEntries({u"Set as"}), Texts{u"Ringtone"});
    EXPECT_FALSE(IsLoading());
}

TEST_F(HandOver, WithoutARequestLeavesTheBrowserAndItsViewerAlone)
{
    Browse(u"\\Pics");
    Start();
    EXPECT_EQ(Folder(), u"\\Pics");
    TapCell(1);
    Start();
    EXPECT_EQ(FrontWindowClass(), kViewer);
    EXPECT_FALSE(IsLoading());
}

TEST_F(HandOver, ToTheSameFolderClearsTheMarksWithTheirCount)
{
    Browse(u"\\Pics");
    TapCheckBox(0);
    TapCheckBox(1);
    Browse(u"\\Pics");
    TapCheckBox(2);
    Choose({u"Delete"});
    Answer(IDYES);
    EXPECT_EQ(Names(u"\\Pics"), (Texts{u"00.png", u"01.png"}));
}

// What the user does in the menu, box or dialog takes effect, and the request after it. The last of several wins.
TEST_F(HandOver, UnderAMenuBoxOrDialogIsCarriedOutOnceItEnds)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::vector<std::function<void()>> requests;
        std::function<void()> end;
        std::function<void()> expectUsersEffect;
    };
    const std::vector<std::function<void()>> toOther{[this] { Browse(u"\\Other"); }};
    const auto deleteFirst = [] {
        ChooseFirst({u"Delete"});
        Answer(IDYES);
    };
    const auto firstGone = [this] { EXPECT_EQ(Names(u"\\Pics"), (Texts{u"01.png", u"02.png"})); };
    const Case cases[] = {
        {"the browser's menu, from which a box opens", [] { TapSoftKey(u"Menu"); }, toOther, deleteFirst, firstGone},
        {"an item's tap-and-hold menu, from which a box opens", [] { HoldCell(0); }, toOther, deleteFirst, firstGone},
        {"an item's tap-and-hold menu, from which a dialog opens", [] { HoldCell(0); }, toOther,
         [] {
             ChooseFirst({u"Rename"});
             Name(u"moon");
         },
         [this] { EXPECT_TRUE(Exists(u"\\Pics\\moon.png")); }},
        {"the margin's tap-and-hold menu, from which a dialog opens", [] { Hold(kMargin); }, toOther,
         [] {
             ChooseFirst({u"New Folder"});
             Name(u"Trip");
         },
         [this] { EXPECT_TRUE(Exists(u"\\Pics\\Trip")); }},
        {"a message box", [] { Choose({u"Delete"}); }, toOther, [] { Answer(IDYES); }, firstGone},
        {"a dialog",
         [] {
             Choose({u"Edit", u"New Folder"});
         },
         toOther, [] { Name(u"Trip"); }, [this] { EXPECT_TRUE(Exists(u"\\Pics\\Trip")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Remove(u"\\Pics");
        AddPictures(3);
        Browse(u"\\Pics");
        c.open();
        for (const auto& request : c.requests)
            request();
        EXPECT_EQ(Folder(), u"\\Pics");
        EXPECT_FALSE(IsLoading()) << "a later start is heard too";
        c.end();
        EXPECT_FALSE(IsDialogOpen());
        c.expectUsersEffect();
        EXPECT_EQ(FrontWindowClass(), kMainWindow);
        EXPECT_EQ(Folder(), u"\\Other");
        EXPECT_EQ(OnPage(), Texts{u"x.png"});
        EXPECT_FALSE(IsLoading());
    }

    // Of two requests under one box, only the later is carried out: the first would end the program.
    Browse(u"\\Pics");
    Choose({u"Delete"});
    OpenFile(u"\\Pics\\missing.png");
    OpenFile(u"\\Other\\x.png");
    Answer(IDNO);
    EXPECT_EQ(FrontWindowClass(), kViewer);
    EXPECT_EQ(Listed(), Texts{u"x.png"});
    EXPECT_TRUE(Exists(u"\\Pics\\02.png"));
}

// As at a double start: the second waits for the first request to be loaded, and is carried out after it.
TEST_F(HandOver, WaitsWhileAnotherIsLoadingWhichEndsWithTheStartThatSetIt)
{
    Browse(u"\\Pics");
    SetLoading(true);
    ChildProcess waiting(
        {LUMETTA_PROGRAM, "--device", DeviceFolder(), "--card", CardFolder(), R"(:path "\Other" :type IMAGE)"});
    EXPECT_FALSE(waiting.WaitForEnd(std::chrono::milliseconds(kAMoment)));
    EXPECT_EQ(Folder(), u"\\Pics");

    StartOnUi([] { PostMessage(HWND_BROADCAST, WM_STARTENDED); });
    ASSERT_TRUE(waiting.WaitForEnd());
    EXPECT_EQ(waiting.ExitStatus(), 0) << waiting.Errors();
    Settle();
    EXPECT_EQ(Folder(), u"\\Other");
    EXPECT_FALSE(IsLoading());
}

TEST_F(HandOver, IgnoresAForeignRecordAndSurvivesAMalformedOne)
{
    Browse(u"\\Pics");
    LaunchRequest request{.bParsed = 1, .nTypeMask = MEDIA_TYPE_ALL};
    SendRecord(COPYDATA_LAUNCH_REQUEST + 1, request);
    SendRecord(COPYDATA_LAUNCH_REQUEST, request, sizeof request - 1);

    SetLoading(true);
    request.nMode = static_cast<LaunchMode>(2);
    SendRecord(COPYDATA_LAUNCH_REQUEST, request);
    EXPECT_EQ(Folder(), u"\\Pics");
    EXPECT_FALSE(IsLoading());

    request.nMode = LAUNCH_MODE_PATH;
    request.szPath.fill(u'a');
    SendRecord(COPYDATA_LAUNCH_REQUEST, request);
    EXPECT_EQ(Listed(), Texts{});
}

TEST_F(HandOver, GoesFromAFolderToOneFileAndBackOnATurnedScreen)
{
    Browse(u"\\Pics");
    TurnScreen();
    OpenFile(u"\\Pics\\01.png");
    EXPECT_EQ(FrontWindowClass(), kViewer);
    EXPECT_EQ(Listed(), Texts{u"01.png"});

    TurnScreen();
    Browse(u"\\Pics");
    EXPECT_EQ(FrontWindowClass(), kMainWindow);
    EXPECT_EQ(OnPage().size(), 3U);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_TRUE(HasFocusFrame(0));
}

TEST_F(HandOver, AFileThatCannotBeShownEndsTheProgram)
{
    Add(u"\\Pics\\a.txt");
    for (const std::u16string_view path : {u"\\Pics\\missing.png", u"\\Pics\\a.txt"}) {
        OpenFile(path);
        EXPECT_FALSE(IsRunning());
        EXPECT_FALSE(IsLoading());
    }
}

TEST_F(HandOver, FromTheCameraShowsOkUntilAnotherApplicationComesUp)
{
    Browse(u"\\Other");
    EXPECT_FALSE(HasOkButton());
    Start(uR"(:from CAMERA :path "\Pics" :type IMAGE)");
    TapCell(0);
    TapSoftKey(u"OK");
    EXPECT_TRUE(HasOkButton());

    SwitchApplication(true);
    SwitchApplication(false);
    EXPECT_FALSE(HasOkButton());
}

// The photo of a folder of its own, in the viewer or a tool over it, and another folder to hand over.
class HandOverFromATool : public PictureToolTest {
protected:
    static constexpr Quadrants kFlipped{kGreen, kRed, kYellow, kBlue};

    HandOverFromATool() { Write(u"\\Other\\x.png", PngFile(FlatPicture({80, 80}, kGreen))); }

    void EditAndFlip()
    {
        View(u"a.png", m_photo);
        Choose({u"Edit Image"});
        TapControl(IDC_FLIP_HORIZONTAL);
        ASSERT_EQ(FrontWindowClass(), kEditor);
    }

    static std::u16string Folder()
    {
        return OnUi([] { return CMediaContainer::getInstance()->GetPath(); });
    }

    const std::string m_photo = PngFile(QuadrantPicture({160, 120}));
};

// The editor's changes go only on the user's "Yes", asked once, whether the request comes at once, while the back
// key's own question is open or under another dialog. After "No" the user edits on with every change, and the request
// is dropped.
TEST_F(HandOverFromATool, LetsTheEditorsChangesGoOnlyOnTheUsersYes)
{
    const auto nothing = [] {};
    const auto backKey = [] { Press(VK_ESCAPE); };
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
        int answer;
    } cases[] = {
        {"at once, No", nothing, nothing, IDNO},
        {"at once, Yes", nothing, nothing, IDYES},
        {"under the back key's question, No", backKey, nothing, IDNO},
        {"under the back key's question, Yes", backKey, nothing, IDYES},
        {"under Save As, cancelled, then No", [] { Choose({u"Save As"}); }, [] { Answer(IDCANCEL); }, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditAndFlip();
        c.open();
        Browse(u"\\Other");
        c.close();
        EXPECT_EQ(BoxText(), u"Undo all changes?");
        EXPECT_FALSE(IsLoading()) << "a later start is heard too";
        Answer(c.answer);
        EXPECT_FALSE(IsDialogOpen()) << "one question";
        if (c.answer == IDYES) {
            EXPECT_EQ(FrontWindowClass(), kMainWindow);
            EXPECT_EQ(Folder(), u"\\Other");
            EXPECT_TRUE(Contents(m_path) == m_photo);
        } else {
            EXPECT_EQ(FrontWindowClass(), kEditor);
            TapSoftKey(u"OK");
            EXPECT_TRUE(HasQuadrants(Saved().pixels, kFlipped));
            EXPECT_EQ(FrontWindowClass(), kViewerClass);
            EXPECT_EQ(Folder(), kFolder);
        }
        Quit();
    }

    // Of two requests, one question, and "Yes" carries out the later: the first would end the program.
    EditAndFlip();
    OpenFile(u"\\Photos\\missing.png");
    Browse(u"\\Other");
    Answer(IDYES);
    EXPECT_FALSE(IsDialogOpen());
    EXPECT_EQ(FrontWindowClass(), kMainWindow);
    EXPECT_EQ(Folder(), u"\\Other");

    // A start that asks for nothing leaves the editor as it is.
    EditAndFlip();
    Start();
    EXPECT_FALSE(IsDialogOpen());
    EXPECT_EQ(FrontWindowClass(), kEditor);
}

// The crop tool's selection and the Today background's frame are let go without a question by their own back keys,
// and so by a request; so are an editor's where nothing has changed.
TEST_F(HandOverFromATool, LetsToolsWithNothingToSaveGoWithoutAQuestion)
{
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"crop",
         [] {
             Choose({u"Crop"});
             Press(VK_RIGHT);
         }},
        {"Set as",
         [] {
             Choose({u"Set as", u"Today Background"});
         }},
        {"the editor", [] { Choose({u"Edit Image"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View(u"a.png", m_photo);
        c.open();
        Browse(u"\\Other");
        EXPECT_FALSE(IsDialogOpen());
        EXPECT_EQ(FrontWindowClass(), kMainWindow);
        EXPECT_EQ(Folder(), u"\\Other");
        EXPECT_TRUE(Contents(m_path) == m_photo);
        Quit();
    }
}

} // namespace
