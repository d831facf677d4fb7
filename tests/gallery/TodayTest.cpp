/*
 * Tests the view that turns part of a picture into the Today screen's background. Open or SetAs
 * brings the view up from the viewer or the browser, drags and buttons adjust it, and Done writes
 * the background file, records it in the registry, deletes cached files and announces the change.
 * The tests then read back the file, the registry values and the windows in front. Cancelling or
 * failing has to leave those results as they were.
 */
#include "tests/gallery/PictureToolTest.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/base/QtTypes.h"
#include "resources/ResourceIds.h"

#include <QSettings>

namespace {

constexpr std::u16string_view kTodayKey = u"Software\\Microsoft\\Today";
constexpr std::u16string_view kBackground = u"\\Windows\\stwater.gif";

// Global because a window procedure cannot capture anything; the test that uses it sets it to zero
// first.
int g_announcements = 0;

// Another program's window, which counts how often it is told that the Today screen has changed.
LRESULT Listener(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The comparison adds 0 or 1. Messages still go on to DefWindowProc, since creating the window
    // depends on its answers.
    g_announcements += message == WM_WININICHANGE && wParam == 242;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Today : public PictureToolTest {
protected:
    void Open(std::string_view contents)
    {
        View(u"a.jpg", contents);
        SetAs();
    }

    // Works from whichever window offers the menu, so tests also call it again after the view has
    // closed.
    static void SetAs()
    {
        Choose({u"Set as", u"Today Background"});
        ASSERT_EQ(FrontWindowClass(), u"SetasView");
    }

    // Reads the file anew on each call, so it reflects the latest Done.
    SavedPicture Background() const { return ReadPicture(Contents(kBackground)); }
    static auto Text(std::u16string_view name) { return RegistryGetString(HKEY_CURRENT_USER, kTodayKey, name); }
    static auto Number(std::u16string_view name) { return RegistryGetDWORD(HKEY_CURRENT_USER, kTodayKey, name); }
};

TEST_F(Today, ThePartUnderTheFrameBecomesTheBackground)
{
    RegistrySetString(HKEY_CURRENT_USER, kTodayKey, u"Source", u"theme");
    Open(JpegFile(QuadrantPicture({800, 600}), CameraExtras()));
    // The frame starts at the left, over the red and blue half. Green stays outside it and is
    // drawn faded, so its pure colour appears nowhere unless this drag moves the frame.
    Drag(OnScreen({200, 160}), OnScreen({230, 160})); // outside the frame
    EXPECT_TRUE(ShownArea(kGreen).IsEmpty());
    // Pulls the frame to the far right. There it covers the photo from about x = 437 of 800, past
    // the middle at 400, so just green and yellow remain.
    Drag(Centre(ShownArea(kRed)), OnScreen({239, 100}));
    EXPECT_TRUE(ShownArea(kRed).IsEmpty());
    TapSoftKey(u"Done");

    const SavedPicture background = Background();
    // The content is a bitmap although the file's name ends in .gif.
    EXPECT_EQ(background.format, "bmp");
    EXPECT_EQ(background.size, (SIZE{240, 400}));
    EXPECT_TRUE(HasQuadrants(background.pixels, {kGreen, kGreen, kYellow, kYellow}));
    EXPECT_EQ(Text(u"Wall"), m_path);
    EXPECT_EQ(Number(u"UseStartImage"), 1U);
    EXPECT_EQ(Number(u"DPI"), 96U);
    // The entry set at the start of the test has to go, as the background no longer comes from
    // there.
    EXPECT_FALSE(Text(u"Source"));
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_FALSE(ShownArea(kRed).IsEmpty()) << "the viewer has its picture back";
}

TEST_F(Today, ButtonsAndKeysStepTheTransparency)
{
    constexpr COLORREF kDark = RGB(64, 64, 64);
    constexpr COLORREF kHalfFaded = RGB(128, 128, 128);
    Open(JpegFile(FlatPicture({100, 80}, kDark)));
    const POINT middle = OnScreen({120, 165});
    // The tap leaves the Minus button selected, so VK_RIGHT moves on to Plus and VK_RETURN then
    // presses that one. Twelve steps are enough to reach plain white.
    TapControl(IDC_TRANSPARENCY_MINUS);
    Press(VK_RIGHT);
    Press(VK_RETURN, 12);
    EXPECT_TRUE(SameColor(Pixel(middle), kWhite));

    // With no button selected, the action key resets the level; so does a turn.
    Tap(middle);
    Press(VK_RETURN);
    EXPECT_TRUE(SameColor(Pixel(middle), kDark, 8));
    // This step is lost in the turn. Six up and one down after it make five, which bring 64 to
    // about 128; had it counted, the result would be lighter.
    TapControl(IDC_TRANSPARENCY_PLUS);
    TurnScreen();
    for (int i = 0; i < 6; ++i)
        TapControl(IDC_TRANSPARENCY_PLUS);
    TapControl(IDC_TRANSPARENCY_MINUS);
    // The button in the title bar finishes the view just as Done does.
    TapTitleButton();
    // A picture smaller than the screen is stored at its own size, not enlarged.
    EXPECT_EQ(Background().size, (SIZE{100, 80}));
    EXPECT_TRUE(SameColor(ColorAt(Background().pixels, {9, 9}), kHalfFaded, 8));
}

TEST_F(Today, OnlyTheCachedBackgroundsAreDeleted)
{
    const auto inWindows = [](std::u16string_view name) { return u"\\Windows\\" + std::u16string(name); };
    // The names differ in case and cover the screen both upright and turned. The file for 240 x
    // 320 belongs to neither and must stay.
    const Texts cached{u"tdywater_240_400.gif", u"TdyWater_400_240.jpg", u"stwater_240_400.bmp", u"stwater.jpg",
                       u"Default_stwater.gif"};
    for (const std::u16string& name : cached)
        Write(inWindows(name));
    // The read-only attribute must not keep the file from being deleted.
    MakeReadOnly(inWindows(cached[0]));
    Write(inWindows(u"stwater_240_320.gif"));
    Open(JpegFile(QuadrantPicture({100, 80})));
    TapSoftKey(u"Done");
    for (const std::u16string& name : cached)
        EXPECT_FALSE(Exists(inWindows(name))) << ToUtf8(name);
    EXPECT_TRUE(Exists(inWindows(u"stwater_240_320.gif")));
    EXPECT_TRUE(Exists(kBackground));

    // Now that a picture is in use the theme's files stay, and so does the chosen picture, whatever its name.
    Write(inWindows(cached[0]));
    Write(inWindows(u"stwater.jpg"), JpegFile(QuadrantPicture({60, 40})));
    OpenFile(inWindows(u"stwater.jpg"));
    SetAs();
    TapSoftKey(u"Done");
    EXPECT_EQ(Background().size, (SIZE{60, 40}));
    EXPECT_TRUE(Exists(inWindows(cached[0])));
    EXPECT_TRUE(Exists(inWindows(u"stwater.jpg")));
}

TEST_F(Today, TheChangeIsAnnouncedOnlyOnAPhoneWithTheTodayKey)
{
    g_announcements = 0;
    // Created on the UI thread and destroyed there at the end, because a window belongs to the
    // thread that made it. Having no parent, it is a top-level window and so gets broadcasts.
    const HWND listener = OnUi([] {
        RegisterClassW({.lpfnWndProc = Listener, .lpszClassName = u"Listener"});
        return CreateWindowExW(0, u"Listener", {}, WS_POPUP, {}, nullptr, 0);
    });
    Open(JpegFile(QuadrantPicture({100, 80})));
    TapSoftKey(u"Done");
    EXPECT_EQ(g_announcements, 1);

    // Takes the whole key out of the file that holds the registry. QSettings separates groups with
    // slashes, hence the replacement, and the temporary writes its change when it is destroyed.
    QSettings(QString::fromStdString(HostPath(u"\\Windows\\registry.ini")), QSettings::IniFormat)
        .remove("HKEY_CURRENT_USER/" + platform::ToQt(kTodayKey).replace('\\', '/'));
    // With the old file gone, the size read below can come only from the second Done.
    Remove(kBackground);
    Write(u"\\Windows\\stwater_240_400.gif");
    SetAs();
    TapSoftKey(u"Done");
    EXPECT_EQ(Background().size, (SIZE{100, 80}));
    // The missing key is not created anew, cached files stay, and the count remains at one.
    EXPECT_FALSE(Text(u"Wall"));
    EXPECT_TRUE(Exists(u"\\Windows\\stwater_240_400.gif"));
    EXPECT_EQ(g_announcements, 1);
    OnUi([=] { DestroyWindow(listener); });
}

TEST_F(Today, AFullDiskOrCancellingLeavesTheEarlierBackground)
{
    Write(kBackground, "earlier");
    Write(u"\\Windows\\stwater_240_400.gif");
    Open(JpegFile(QuadrantPicture({800, 600})));
    Press(VK_ESCAPE);
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_FALSE(ShownArea(kRed).IsEmpty());

    SetAs();
    // Lets the write give out part way. The earlier file must survive whole, and neither the
    // clean-up nor the registry entry may come before a complete write.
    FailWritesAfter(5000);
    TapSoftKey(u"Done");
    EXPECT_EQ(BoxText(), u"Not enough memory to set image as Today background");
    Answer(IDOK);
    EXPECT_EQ(FrontWindowClass(), kViewerClass);
    EXPECT_EQ(Contents(kBackground), "earlier");
    EXPECT_TRUE(Exists(u"\\Windows\\stwater_240_400.gif"));
    EXPECT_NE(Text(u"Wall"), m_path);
}

TEST_F(Today, OpenedFromTheBrowserItReturnsThereAndClosesWithItsPicture)
{
    Write(u"\\Photos\\a.jpg", JpegFile(QuadrantPicture({800, 600})));
    Browse(kFolder);
    const std::u16string browser = FrontWindowClass();
    SetAs();
    TapSoftKey(u"Cancel");
    EXPECT_EQ(FrontWindowClass(), browser);

    SetAs();
    Remove(u"\\Photos\\a.jpg");
    // The view closes by itself once its picture is gone.
    WaitForChanges();
    EXPECT_EQ(FrontWindowClass(), browser);
}

} // namespace
