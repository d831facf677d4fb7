/*
 * Opens windows on the UI thread, works them with pen, keys, timers and screen turns, and compares
 * the messages that reach them with the expected order. Procedure notes each message in the
 * fixture and then runs the test's handler for it, and Seen hands the notes over and empties them.
 * Calls that block until the user answers, such as a message box, are begun with StartOnUi, so
 * that the test can go on and give the answer.
 */
#include "platform/Graphics.h"
#include "platform/Menus.h"
#include "platform/Shell.h"
#include "platform/Threads.h"
#include "platform/windows/ProgressBox.h"
#include "tests/support/PhoneTest.h"

#include <gmock/gmock.h>

#include <map>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The upright screen is 240 by 400, with a bar of 26 pixels at the top and at the bottom: 400 - 26
// = 374.
constexpr RECT kBetweenBars{0, 26, 240, 374};
constexpr UINT kBar = 7;
constexpr UINT kMenuKey = 101;

const ResourceTable kResources{
    .strings = {{1, u"Back"}, {2, u"Menu"}},
    .menus = {{5, {{u"Menu", 0, {{u"One", 11}, {}, {u"More", 0, {{u"Two", 12}, {u"Three", 13}}}}}}}},
    .softKeyBars = {{kBar, {1, 100}, {2, kMenuKey, 5}}},
};

// Its windows note every message, and run what a test has put in `handlers`.
class Windows : public PhoneTest {
public:
    Windows()
    {
        // Procedure is a plain function without access to the fixture, so it finds it through this
        // pointer, which has to be set before the first window exists.
        current = this;
        OnUi([] { RegisterClassW({CS_DBLCLKS, Procedure, nullptr, GetStockObject(WHITE_BRUSH), u"Test"}); });
    }
    // Runs before the members and the base class go, so a message that comes during the teardown
    // no longer touches the list or the handlers.
    ~Windows() override { current = nullptr; }

    static HWND Open(HWND parent = nullptr, RECT place = kBetweenBars, DWORD style = WS_POPUP)
    {
        HWND hwnd = nullptr;
        StartOnUi([&] { hwnd = CreateWindowExW(0, u"Test", u"", style | WS_VISIBLE, place, parent); });
        return hwnd;
    }

    // The messages of these kinds since the last call.
    std::vector<MSG> Seen(std::initializer_list<UINT> kinds)
    {
        // Messages still under way have to arrive before the notes are read. Those of other kinds
        // are dropped for good and do not turn up in a later call, so Seen({}) simply forgets
        // everything so far.
        Settle();
        std::erase_if(m_seen, [&](const MSG& seen) { return std::ranges::count(kinds, seen.message) == 0; });
        return std::exchange(m_seen, {});
    }

    Module module{&kResources};
    std::map<UINT, std::function<void(const MSG&)>> handlers;

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (current) {
            // A copy, not a reference: the handler may cause further messages, and these can make
            // the vector move its elements.
            const MSG seen = current->m_seen.emplace_back(MSG{hwnd, message, wParam, lParam});
            // Looking up a missing key with [] would add an empty function, and calling that
            // throws.
            if (current->handlers.contains(message))
                current->handlers[message](seen);
        }
        // The changed value lets a test see that the result of its own message came back.
        return message == WM_USER ? lParam + 1 : DefWindowProc(hwnd, message, wParam, lParam);
    }

    static inline Windows* current = nullptr;
    std::vector<MSG> m_seen;
};

// The last field, lParam, may be anything.
auto Is(HWND hwnd, UINT message, WPARAM wParam = 0)
{
    return testing::FieldsAre(hwnd, message, wParam, testing::_);
}

// Leaves the window open and compares the position, packed as x and y in lParam and relative to
// the window that got the message.
auto IsPen(UINT message, int x, int y)
{
    return testing::FieldsAre(testing::_, message, 0, MAKELONG(x, y));
}

TEST_F(Windows, OwnedWindowsStayInFrontAndGoWithTheirOwner)
{
    const HWND owner = Open();
    const HWND first = Open(owner);
    const HWND second = Open(owner);
    Seen({});

    // The second window was opened last and so is active. It is told that it loses activation
    // before the first one gains it, and WM_SETFOCUS names the window that had the focus before.
    OnUi([=] { SetForegroundWindow(first); });
    EXPECT_THAT(Seen({WM_ACTIVATE, WM_SETFOCUS}),
                ElementsAre(Is(second, WM_ACTIVATE, WA_INACTIVE), Is(first, WM_ACTIVATE, WA_ACTIVE),
                            Is(first, WM_SETFOCUS, reinterpret_cast<WPARAM>(second))));
    // Asking for the owner brings up the owned window in front instead, and hiding that one passes
    // the focus on to the next.
    OnUi([=] { SetForegroundWindow(owner); });
    EXPECT_EQ(OnUi(GetForegroundWindow), first);
    OnUi([=] { ShowWindow(first, SW_HIDE); });
    EXPECT_EQ(OnUi(GetFocus), second);

    OnUi([=] { DestroyWindow(owner); });
    EXPECT_THAT(Seen({WM_DESTROY}), ElementsAre(Is(second, WM_DESTROY), Is(first, WM_DESTROY), Is(owner, WM_DESTROY)));
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(Windows, PaintsWhatIsInvalidOnceAndKeepsWhatIsDrawnInBetween)
{
    const HWND hwnd = Open();
    EXPECT_EQ(Pixel({0, 26}), RGB(255, 255, 255));
    handlers[WM_PAINT] = [](const MSG& message) {
        PAINTSTRUCT paint;
        FillRect(BeginPaint(message.hwnd, paint), {0, 0, 240, 400}, GetStockObject(BLACK_BRUSH));
        EndPaint(message.hwnd, paint);
    };
    Seen({});
    OnUi([=] {
        // Two invalid areas that overlap still give a single WM_PAINT. The handler fills far more
        // than that, but painting is clipped to what is invalid: as right and bottom edges are
        // exclusive, pixel 29 turns black and pixel 30 stays white. The window starts at y = 26,
        // hence the offset.
        for (const RECT& rect : {RECT{10, 10, 20, 20}, RECT{15, 15, 30, 30}})
            InvalidateRect(hwnd, &rect, false);
        const HDC dc = GetDC(hwnd);
        // Drawn outside the invalid area, so the paint that follows must not wipe it out.
        FillRect(dc, {100, 100, 101, 101}, GetStockObject(BLACK_BRUSH));
        ReleaseDC(hwnd, dc);
    });
    EXPECT_THAT(Seen({WM_PAINT}), ElementsAre(Is(hwnd, WM_PAINT)));
    EXPECT_EQ(Pixel({29, 26 + 29}), RGB(0, 0, 0));
    EXPECT_EQ(Pixel({30, 26 + 30}), RGB(255, 255, 255));
    EXPECT_EQ(Pixel({100, 26 + 100}), RGB(0, 0, 0));
}

TEST_F(Windows, TimersRunUntilKilledOrTheirWindowGoes)
{
    const HWND hwnd = Open();
    OnUi([=] { SetTimer(hwnd, 1, 100) && SetTimer(hwnd, 2, 250); });
    // Timer 1 is due at 100, 200 and 300 ms and timer 2 at 250 ms, which gives the order 1, 1, 2,
    // 1. The next 200 ms reach 500 ms, where timer 2 is due once more.
    Wait(300);
    EXPECT_THAT(Seen({WM_TIMER}), ElementsAre(Is(hwnd, WM_TIMER, 1), Is(hwnd, WM_TIMER, 1), Is(hwnd, WM_TIMER, 2),
                                              Is(hwnd, WM_TIMER, 1)));
    OnUi([=] { KillTimer(hwnd, 1); });
    Wait(200);
    EXPECT_THAT(Seen({WM_TIMER}), ElementsAre(Is(hwnd, WM_TIMER, 2)));
    OnUi([=] { DestroyWindow(hwnd); });
    EXPECT_EQ(RunningTimers(), 0);
}

TEST_F(Windows, AMessageFromAnotherThreadIsHandledOnTheUiThread)
{
    const HWND hwnd = Open();
    DWORD handledOn = 0;
    handlers[WM_USER] = [&](const MSG&) { handledOn = GetCurrentThreadId(); };
    // SendMessage returns only after the UI thread has handled the message, so handledOn is set by
    // the time it is read.
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 41), 42);
    EXPECT_EQ(handledOn, OnUi(GetCurrentThreadId));
}

TEST_F(Windows, ThePenStaysWithItsWindowAndCanDoubleTap)
{
    // The child lies at 50, 50 in a parent that starts at y = 26, so its corner is at 50, 76 on
    // the screen and a pen at 60, 86 is at 10, 10 in it. Moved to 10, 30 the pen is outside, yet
    // the child still gets the messages, with the negative position -40, -46.
    Open(Open(), {50, 50, 100, 100}, WS_CHILD);
    PenDown({60, 86});
    PenMove({10, 30});
    PenUp();
    DoubleTap({60, 86});
    EXPECT_THAT(Seen({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
                ElementsAre(IsPen(WM_LBUTTONDOWN, 10, 10), IsPen(WM_MOUSEMOVE, -40, -46), IsPen(WM_LBUTTONUP, -40, -46),
                            IsPen(WM_LBUTTONDOWN, 10, 10), IsPen(WM_LBUTTONUP, 10, 10), IsPen(WM_LBUTTONDBLCLK, 10, 10),
                            IsPen(WM_LBUTTONUP, 10, 10)));
}

TEST_F(Windows, OnlyAPenThatRestsIsAHold)
{
    Open();
    std::vector<DWORD> gestures;
    // The gesture has to be asked for while WM_LBUTTONDOWN is being handled, as the pen is still
    // down then. A tap and a drag both give 0.
    handlers[WM_LBUTTONDOWN] = [&](const MSG& down) { gestures.push_back(SHRecognizeGesture(down.hwnd, {})); };
    Tap({50, 100});
    Drag({50, 100}, {50, 150});
    Hold({50, 100});
    EXPECT_THAT(gestures, ElementsAre(0, 0, GN_CONTEXTMENU));
}

TEST_F(Windows, TurningResizesAndThenTellsEveryWindow)
{
    const HWND hwnd = Open();
    Seen({});
    TurnScreen();
    EXPECT_THAT(Seen({WM_SIZE, WM_SETTINGCHANGE}),
                ElementsAre(Is(hwnd, WM_SIZE), Is(hwnd, WM_SETTINGCHANGE, SETTINGCHANGE_RESET)));
    // Turned, the screen is 240 high, and 240 - 26 = 214.
    EXPECT_EQ(FrontWindowRect(), (RECT{0, 26, 400, 214}));
    EXPECT_EQ(Screenshot().size(), QSize(400, 240));
}

TEST_F(Windows, SleepDispatchesNothingButNoticesAnotherApplication)
{
    const HWND hwnd = Open();
    Seen({});
    bool dispatched = false;
    handlers[WM_USER] = [&](const MSG&) { dispatched = true; };
    // All of this runs in one go on the UI thread, so the posted message could be dispatched early
    // only by Sleep itself. It arrives after the lambda has returned.
    OnUi([&] {
        PostMessage(hwnd, WM_USER);
        Sleep(10);
        EXPECT_FALSE(dispatched);
    });
    SwitchApplication(true);
    EXPECT_EQ(OnUi(GetForegroundWindow), nullptr);
    EXPECT_THAT(Seen({WM_USER, WM_ACTIVATE}), ElementsAre(Is(hwnd, WM_USER), Is(hwnd, WM_ACTIVATE, WA_INACTIVE)));
}

TEST_F(Windows, SoftKeysBelongToTheWindowInFrontAndTheirMenusAreSetUpAsTheyOpen)
{
    const HWND hwnd = Open();
    SHMENUBARINFO bar{.hwndParent = hwnd, .nToolBarId = kBar, .hInstRes = &module};
    ASSERT_TRUE(OnUi([&] { return SHCreateMenuBar(bar); }));
    handlers[WM_INITMENUPOPUP] = [](const MSG& message) {
        // For a submenu lParam is its position in the parent menu: One is 0, the empty entry 1 and
        // More 2.
        if (message.lParam == 2)
            EnableMenuItem(reinterpret_cast<HMENU>(message.wParam), 13, MF_GRAYED);
    };
    EXPECT_THAT(MenuEntries(), ElementsAre(u"One", u"More"));
    EXPECT_THAT(GreyedEntries({u"More"}), ElementsAre(u"Three"));
    Choose({u"More", u"Two"});
    TapSoftKey(u"Back");
    // With the first key disabled, VK_F1 must give no command. The two expected below come from
    // "Two" and from the tap on "Back" before.
    OnUi([&] { SHEnableSoftkey(bar.hwndMB, 0, false); });
    Press(VK_F1);
    EXPECT_THAT(Seen({WM_COMMAND}), ElementsAre(Is(hwnd, WM_COMMAND, 12), Is(hwnd, WM_COMMAND, 100)));

    // The cover has no bar of its own and hides that of its owner, which comes back when the cover
    // goes.
    const HWND cover = Open(hwnd);
    OnUi([=] { SHFullScreen(cover, SHFS_HIDETASKBAR); });
    EXPECT_THAT(SoftKeys(), IsEmpty());
    OnUi([=] { DestroyWindow(cover); });
    EXPECT_THAT(SoftKeys(), ElementsAre(u"Back", u"Menu"));
}

TEST_F(Windows, ABoxKeepsInputFromOtherWindowsAndNeverAnswersYesByItself)
{
    const HWND hwnd = Open();
    const HWND other = Open(hwnd);
    int answer = 0;
    // The type is captured by value because the box stays open after ask has returned and its
    // parameter is gone. The answer belongs to the test and outlives the box.
    const auto ask = [&](UINT type) { StartOnUi([&, type] { answer = MessageBoxW(hwnd, u"Sure?", u"Ask", type); }); };

    ask(MB_YESNO);
    EXPECT_EQ(BoxText(), u"Sure?");
    EXPECT_TRUE(OnUi(IsInModalLoop));
    // Even when another window is asked to the front, the tap and the key must not reach it: the
    // box takes Escape as No, since it has no Cancel button.
    OnUi([=] { SetForegroundWindow(other); });
    Tap({5, 30});
    Press(VK_ESCAPE);
    EXPECT_EQ(answer, IDNO);
    EXPECT_THAT(Seen({WM_LBUTTONDOWN, WM_KEYDOWN, WM_KEYUP}), IsEmpty());

    ask(MB_YESNOCANCEL);
    // The box opens with Yes selected, so one step to the right is No.
    Press(VK_RIGHT);
    Press(VK_RETURN);
    EXPECT_EQ(answer, IDNO);
    ask(MB_YESNOCANCEL);
    Answer(IDYES);
    EXPECT_EQ(answer, IDYES);
    ask(MB_YESNOCANCEL);
    // Closing the host window counts as cancelling, not as agreeing.
    CloseHostWindow();
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(Windows, ADialogTakesTextAndChoices)
{
    static const DLGTEMPLATE dialog{
        1,
        u"Form",
        {0, 0, 140, 60},
        WS_POPUP | WS_CAPTION,
        u"",
        8,
        {{u"edit", u"old", 10, {5, 5, 130, 20}, WS_TABSTOP}, {u"combobox", u"", 11, {5, 25, 130, 70}, WS_TABSTOP}}};
    // Static, because the procedure is passed as a plain function pointer and so its lambda can
    // capture nothing.
    static std::u16string text;
    static int row;
    const auto procedure = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            SendMessage(GetDlgItem(hwnd, 10), EM_LIMITTEXT, 4);
            // Selects all the text, so that typing replaces "old". Of the five characters in "née
            // x" the limit of four keeps "née " with its space.
            SendMessage(GetDlgItem(hwnd, 10), EM_SETSEL, 0, -1);
            for (const auto* name : {u"a", u"b", u"c"})
                AddListRow(GetDlgItem(hwnd, 11), name);
        } else if (message == WM_COMMAND && wParam == MAKELONG(11, CBN_SELCHANGE)) {
            row = GetListSelection(GetDlgItem(hwnd, 11));
        } else if (message == WM_COMMAND && wParam == IDOK) {
            text = GetWindowTextW(GetDlgItem(hwnd, 10));
            EndDialog(hwnd, IDOK);
        }
        return message == WM_INITDIALOG;
    };
    int result = 0;
    StartOnUi([&, owner = Open()] { result = DialogBoxIndirectParamW(&dialog, owner, procedure, nullptr); });
    Type(u"née x");
    EXPECT_EQ(ControlText(11), u"");
    PickRow(11, 2);
    EXPECT_EQ(row, 2);
    Press(VK_TAB);
    Press(VK_RETURN);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(text, u"née ");
}

// Whatever is open, a message that is to wait for it comes once it has ended, and once however often it was posted.
TEST_F(Windows, AMessageForAfterTheModalLoopComesOnceTheMenuBoxDialogListProgressOrPenHasEnded)
{
    // The dialog has no controls; Escape reaches its procedure as a WM_COMMAND that ends it.
    static const DLGTEMPLATE dialog{1, u"Form", {0, 0, 140, 60}, WS_POPUP | WS_CAPTION, u"", 8, {}};
    constexpr UINT kAfter = WM_USER + 1;
    constexpr int kList = 11;
    const HWND hwnd = Open();
    const HWND list = OnUi([=] {
        const HWND control = CreateWindowExW(0, u"combobox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                             RECT{10, 40, 130, 60}, hwnd, kList);
        for (const auto* name : {u"a", u"b", u"c"})
            AddListRow(control, name);
        return control;
    });
    std::optional<platform::ProgressBox> box;
    const auto advance = [&] { StartOnUi([&] { std::ignore = box->Advance(0.5); }); };
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> end;
    } cases[] = {
        {"a menu", [&] { StartOnUi([&] {
                             TrackPopupMenuEx(GetSubMenu(LoadMenu(&module, 5), 0), {10, 100}, hwnd);
                         }); },
         [] { Press(VK_ESCAPE); }},
        {"a message box", [&] { StartOnUi([=] { MessageBoxW(hwnd, u"Sure?", u"Ask", MB_OK); }); },
         [] { Answer(IDOK); }},
        {"a dialog",
         [&] {
             const auto procedure = [](HWND form, UINT message, WPARAM wParam, LPARAM) {
                 if (message == WM_COMMAND)
                     EndDialog(form, LOWORD(wParam));
                 return message == WM_INITDIALOG || message == WM_COMMAND;
             };
             StartOnUi([=] { DialogBoxIndirectParamW(&dialog, hwnd, procedure, nullptr); });
         },
         [] { Press(VK_ESCAPE); }},
        {"a dropped list, in a window that is no dialog",
         [&] { Tap(Centre(OnUi([=] { return GetWindowRect(list); }))); }, [] { Press(VK_ESCAPE); }},
        {"a progress box",
         [&] {
             // The box shows itself only if Advance is called after some time has passed, hence
             // the wait. Cancelling alone does not end it: another Advance has to notice, and then
             // the box is destroyed, on the UI thread as it was made.
             OnUi([&] { box.emplace(hwnd, u"Copying"); });
             Wait(1000);
             advance();
         },
         [&] {
             Answer(IDCANCEL);
             advance();
             OnUi([&] { box.reset(); });
         }},
        {"the pen held down, while it may become a hold",
         [&] {
             // The gesture check waits in a loop of its own until the pen lifts or has rested long
             // enough. The handler stays set after this case, so a case added below would meet it
             // when the pen touches the window.
             handlers[WM_LBUTTONDOWN] = [](const MSG& down) { SHRecognizeGesture(down.hwnd, {}); };
             PenDown({50, 100});
         },
         [] { PenUp(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // If the loop were not running, the messages would have nothing to wait for and the checks
        // below would prove nothing.
        ASSERT_TRUE(OnUi(IsInModalLoop));
        OnUi([=] {
            PostMessageAfterModalLoop(hwnd, kAfter);
            PostMessageAfterModalLoop(hwnd, kAfter);
        });
        EXPECT_THAT(Seen({kAfter}), IsEmpty());
        c.end();
        EXPECT_FALSE(OnUi(IsInModalLoop));
        EXPECT_THAT(Seen({kAfter}), ElementsAre(Is(hwnd, kAfter)));
    }
}

TEST_F(Windows, AProgressBoxComesUpLateAndCanBeCancelled)
{
    const HWND owner = Open();
    std::optional<platform::ProgressBox> box;
    const auto advance = [&] {
        bool goesOn = false;
        StartOnUi([&] { goesOn = box->Advance(0.5); });
        return goesOn;
    };
    OnUi([&] { box.emplace(owner, u"Copying"); });
    // The first call comes too early to show anything and just says to go on. After a second the
    // same call brings up the box, and once Cancel has been chosen it returns false, which tells
    // the caller to stop.
    EXPECT_TRUE(advance());
    EXPECT_FALSE(IsDialogOpen());
    Wait(1000);
    EXPECT_TRUE(advance());
    EXPECT_EQ(BoxCaption(), u"Copying");
    Answer(IDCANCEL);
    EXPECT_FALSE(advance());
    OnUi([&] { box.reset(); });
    EXPECT_FALSE(IsDialogOpen());
}

} // namespace
