#include "shell/MainWnd.h"
#include "tests/gallery/BrowserFixture.h"

namespace {

constexpr std::u16string_view kMainWindow = u"QUILLARC";
constexpr std::u16string_view kViewer = u"IMAGEMEDIAVIEW";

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

    // The flag is in the registry, which belongs to the UI thread.
    static bool IsLoading() { return OnUi(::IsLoading); }
    static void SetLoading(bool loading)
    {
        OnUi([=] { ::SetLoading(loading); });
    }
};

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

TEST_F(HandOver, IsDroppedUnderAMenuOrABox)
{
    Browse(u"\\Pics");
    TapSoftKey(u"Menu");
    Browse(u"\\Other");
    Choose({u"Delete"});
    Browse(u"\\Other");
    EXPECT_FALSE(IsLoading());

    Answer(IDYES);
    EXPECT_EQ(OnPage(), (Texts{u"01.png", u"02.png"}));
    EXPECT_TRUE(Exists(u"\\Other\\x.png"));
}

TEST_F(HandOver, IsDroppedWhileLoadingWhichEndsWithTheStartThatSetIt)
{
    Browse(u"\\Pics");
    SetLoading(true);
    Browse(u"\\Other");
    EXPECT_EQ(Folder(), u"\\Pics");

    StartOnUi([] { PostMessage(HWND_BROADCAST, WM_STARTENDED); });
    Browse(u"\\Other");
    EXPECT_EQ(Folder(), u"\\Other");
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

} // namespace
