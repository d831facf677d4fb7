/*
 * Drives the slide show from the folder browser with keys, taps and menus, and judges it by
 * screenshots, the front window's class and the running timers. The fixture fills \P with
 * flat-coloured pictures, so that one pixel tells which of them is showing. Most tests add files,
 * start the show with Play and let time pass with Wait or Watch, whose steps have to agree with
 * the duration in force. The menu entries belong to the browser, so a test that starts a second
 * show first ends the one before. One test leaves the screen out and loads the settings straight
 * from registry values.
 */
#include "media/common/RegistryKey.h"
#include "platform/windows/Activation.h"
#include "resources/ResourceIds.h"
#include "shell/slideshow/SlideShowSettings.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/PhoneRecorder.h"
#include "tests/support/Pictures.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;

namespace {

constexpr std::u16string_view kShow = u"SlideshowView";
// The default duration of 3 seconds in milliseconds. Watch steps by it, so it gives wrong answers
// in a test that picks another duration.
constexpr DWORD kInterval = 3000;
// The button centres hold for an upright screen 240 wide. The buttons keep their distance from the
// right edge, so on a turned screen these points miss them.
constexpr POINT kClose{95, 22};
constexpr POINT kPrevious{136, 22};
constexpr POINT kPlay{177, 22};
constexpr POINT kNext{218, 22};

class SlideShow : public GalleryTest {
protected:
    // The folder lists its files in the order in which they are added.
    void Add(const std::u16string& name, const std::string& bytes)
    {
        Write(u"\\P\\" + name, bytes);
        // Each file is dated a minute before the one added last. The listing runs from newest to
        // oldest, which makes it follow the order of the calls.
        SetModified(u"\\P\\" + name, m_time -= 60);
    }

    void Add(const std::u16string& name, COLORREF color) { Add(name, BmpFile(FlatPicture({240, 400}, color))); }

    // Five files of which three can be shown: the text file and the JPEG without picture data lie
    // between red and green, so stepping from red to green also proves that both are passed over.
    void AddThree()
    {
        Add(u"red.bmp", kRed);
        Add(u"notes.txt", "text");
        Add(u"broken.jpg", "no picture");
        Add(u"green.bmp", kGreen);
        Add(u"blue.bmp", kBlue);
    }

    // Picks the rows in the order given, which matters when one choice disables another list. An
    // empty list confirms the dialog with its settings unchanged.
    static void SetOptions(std::initializer_list<std::pair<int, int>> rows)
    {
        Choose({u"Slide Show Options..."});
        for (const auto& [list, row] : rows)
            PickRow(list, row);
        TapSoftKey(u"Done");
    }

    void Play(std::initializer_list<std::pair<int, int>> options = {})
    {
        BrowseAll(u"\\P");
        SetOptions(options);
        Choose({u"Play Slide Show"});
        // A failed assertion here leaves just this helper; the calling test carries on.
        ASSERT_EQ(FrontWindowClass(), kShow);
    }

    static COLORREF Shown() { return Pixel(Centre(FrontWindowRect())); }

    // The picture now, and after each further interval.
    static std::vector<COLORREF> Watch(int pictures)
    {
        // The first colour is read without waiting, so Watch(4) lets three intervals pass, 9
        // seconds.
        std::vector<COLORREF> seen{Shown()};
        while (std::ssize(seen) < pictures) {
            Wait(kInterval);
            seen.push_back(Shown());
        }
        return seen;
    }

    // The panel paints the top right corner black, so this works as long as the picture itself is
    // not black there.
    static bool IsPanelShown() { return Pixel({FrontWindowRect().right - 1, 0}) == kBlack; }

    // Looks for a pixel that is not black in the 38 x 38 square around the centre. It means
    // something only while the panel is up, since without it the picture's own colours would count
    // as a button.
    static bool HasButton(POINT button)
    {
        QImage black(38, 38, QImage::Format_RGB32);
        black.fill(Qt::black);
        // Images of different formats can compare as unequal, hence the conversion before the
        // comparison.
        return Screenshot().copy(button.x - 19, button.y - 19, 38, 38).convertToFormat(black.format()) != black;
    }

    // The selected rows of the options dialog.
    static Texts Options()
    {
        Choose({u"Slide Show Options..."});
        Texts rows{ControlText(IDC_REPEAT), ControlText(IDC_DURATION), ControlText(IDC_TRANSITION),
                   ControlText(IDC_DIRECTION)};
        // Leaving by Cancel keeps the reading from storing anything.
        TapSoftKey(u"Cancel");
        return rows;
    }

private:
    std::time_t m_time = 1'700'000'000;
};

} // namespace

TEST_F(SlideShow, PlaysTheShowablePicturesFromTheCurrentItemOn)
{
    AddThree();
    BrowseAll(u"\\P");
    Press(VK_RIGHT); // to the text file
    Choose({u"Play Slide Show"});
    // From the text file the first picture that can be shown is green. After blue the show wraps
    // round to red, as Repeat is on by default.
    EXPECT_EQ(Watch(4), (std::vector{kGreen, kBlue, kRed, kGreen}));
    Press(VK_ESCAPE);

    SetOptions({{IDC_DIRECTION, DIRECTION_BACKWARD}});
    Choose({u"Play Slide Show"});
    // Backward from the text file red comes first, then the wrap to blue. A start at green would
    // mean that the first show had moved the browser's current item.
    EXPECT_EQ(Watch(4), (std::vector{kRed, kBlue, kGreen, kRed}));
}

TEST_F(SlideShow, SaysThatAPictureCannotBeLoadedAndGoesOn)
{
    // The header is intact, so the file counts as a picture and gets its turn, unlike broken.jpg
    // in AddThree, which is skipped.
    Add(u"cut.png", PngFile(QuadrantPicture({64, 64})).substr(0, 70)); // little more than its header
    Add(u"red.bmp", kRed);
    Play();
    // A strip across the middle of the screen. If it were blank it would equal its upside-down
    // copy; lines of text do not.
    const QImage middle = Screenshot().copy(0, 190, 240, 20);
    EXPECT_NE(middle, middle.mirrored()) << "no text";
    Wait(kInterval);
    EXPECT_EQ(Shown(), kRed);
}

TEST_F(SlideShow, WithoutRepeatItPausesOnTheLastPicture)
{
    AddThree();
    Play({{IDC_REPEAT, REPEAT_OFF}});
    // There is nothing before the first picture without Repeat, so the key must leave red in
    // place.
    Press(VK_LEFT);
    // Blue is reached after two intervals and stays for the remaining three. The show then brings
    // up its panel without a Next button and lets its timer go.
    EXPECT_EQ(Watch(6), (std::vector{kRed, kGreen, kBlue, kBlue, kBlue, kBlue}));
    EXPECT_TRUE(IsPanelShown());
    EXPECT_TRUE(HasButton(kPrevious));
    EXPECT_FALSE(HasButton(kNext));
    EXPECT_EQ(RunningTimers(), 0);
    Press(VK_RIGHT);
    EXPECT_EQ(Shown(), kBlue);
}

TEST_F(SlideShow, InRandomOrderItShowsEveryPictureAndNeverPauses)
{
    AddThree();
    // Repeat is picked first because choosing Random disables its list. In random order the
    // setting must have no effect, as there is no last picture to stop on.
    Play({{IDC_REPEAT, REPEAT_OFF}, {IDC_DIRECTION, DIRECTION_RANDOM}});
    std::set<COLORREF> seen;
    // With independent draws from three pictures, the chance that 40 steps miss one of them is
    // about 3 * (2/3)^40, less than one in a million.
    for (int step = 0; step < 40; ++step) {
        Wait(kInterval);
        seen.insert(Shown());
        EXPECT_FALSE(IsPanelShown());
    }
    EXPECT_EQ(seen, (std::set{kRed, kGreen, kBlue}));
}

TEST_F(SlideShow, ThePanelStepsPausesAndCloses)
{
    AddThree();
    // This duration outlasts the three seconds for which the panel is timed below, so red is still
    // showing when the show is paused.
    Play({{IDC_DURATION, 2}});
    EXPECT_FALSE(IsPanelShown());
    Tap({50, 300});
    Tap(kNext);
    EXPECT_EQ(Shown(), kGreen);
    // The bottom row of the screen belongs to the picture as long as the soft key bar stays
    // hidden.
    EXPECT_EQ(Pixel({120, 399}), kGreen) << "the bars are back";
    // A press on one button that ends on another must trigger neither of them.
    Drag(kNext, kPrevious);
    EXPECT_EQ(Shown(), kGreen);
    Tap(kPrevious);
    EXPECT_EQ(Shown(), kRed);
    // The panel goes away 3000 ms after the last touch: it is still there after 2999 and gone one
    // millisecond later.
    Wait(2999);
    EXPECT_TRUE(IsPanelShown());
    Wait(1);
    EXPECT_FALSE(IsPanelShown());

    Tap({50, 300});
    // On a running show the button pauses, and 20 seconds change nothing. The second tap moves to
    // the next picture at once and hides the panel, without waiting for an interval.
    Tap(kPlay);
    Wait(20'000);
    EXPECT_EQ(Shown(), kRed);
    Tap(kPlay);
    EXPECT_EQ(Shown(), kGreen);
    EXPECT_FALSE(IsPanelShown());

    Tap({50, 300});
    Tap(kClose);
    EXPECT_THAT(SoftKeys(), ElementsAre(u"Up", u"Menu"));
    EXPECT_EQ(RunningTimers(), 0);
}

TEST_F(SlideShow, KeepsThePhoneAwakeUntilAnotherApplicationEndsIt)
{
    // Has to exist before Play, so that it records the calls made when the show starts.
    PhoneRecorder phone;
    AddThree();
    Play();
    Wait(57'000);
    EXPECT_EQ(phone.keptAwake, 1);
    // Pauses and resumes. The count must be back at one, which shows that each hold on the
    // backlight is matched by a release.
    Press(VK_RETURN, 2);
    EXPECT_EQ(phone.backlightHolds, 1);

    SwitchApplication(true);
    SwitchApplication(false);
    EXPECT_NE(FrontWindowClass(), kShow);
    EXPECT_EQ(phone.backlightHolds, 0);
    // On at the start, off for the pause, on again when resumed and off when the other application
    // ended the show.
    EXPECT_THAT(phone.tvOut, ElementsAre(true, false, true, false));
    Choose({u"Play Slide Show"});
    // The new show starts from the browser's current item, red, and not from where the last one
    // was cut off.
    EXPECT_EQ(Watch(2), (std::vector{kRed, kGreen}));
}

TEST_F(SlideShow, FollowsFilesThatComeAndGo)
{
    AddThree();
    Play({{IDC_REPEAT, REPEAT_OFF}});
    // Paused and then stepped by hand to green, so that no timer interferes while files change.
    Press(VK_RETURN);
    Press(VK_RIGHT);
    Remove(u"\\P\\red.bmp");
    Remove(u"\\P\\green.bmp");
    Add(u"yellow.bmp", kYellow);
    WaitForChanges();
    // The shown picture and the one before it are gone, so the show moves on to blue, the next
    // that is left. Blue is now first and has no Previous button; yellow, dated earliest, is last.
    EXPECT_EQ(Shown(), kBlue);
    EXPECT_FALSE(HasButton(kPrevious));
    Press(VK_RIGHT);
    EXPECT_EQ(Shown(), kYellow);
    EXPECT_FALSE(HasButton(kNext));

    Remove(u"\\P\\yellow.bmp");
    Remove(u"\\P\\blue.bmp");
    WaitForChanges();
    // The text file and the broken one are still in the folder, but with no picture left to show
    // the show closes.
    EXPECT_NE(FrontWindowClass(), kShow);
}

TEST_F(SlideShow, FillsTheScreenAnewWhenItTurns)
{
    Add(u"photo.bmp", BmpFile(QuadrantPicture({400, 400})));
    Play();
    Press(VK_RETURN);
    TurnScreen();
    // The square picture fits the turned 400 x 240 screen at 240 x 240, with (400 - 240) / 2 = 80
    // pixels free on either side.
    EXPECT_TRUE(HasQuadrants(Screenshot().copy(80, 0, 240, 240)));
    // The Close button at its distance from the right edge: upright it was 240 - 145 = 95, the x
    // of kClose.
    Tap({400 - 145, 22});
    EXPECT_NE(FrontWindowClass(), kShow);
}

TEST_F(SlideShow, TheOptionsSurviveARestartUnlessCancelled)
{
    AddThree();
    BrowseAll(u"\\P");
    Choose({u"Slide Show Options..."});
    // "No effect" and the 25 effects that the transition test below goes through.
    EXPECT_EQ(ListRows(IDC_TRANSITION).size(), 26U);
    PickRow(IDC_DIRECTION, DIRECTION_RANDOM);
    EXPECT_FALSE(IsControlEnabled(IDC_REPEAT));
    PickRow(IDC_DIRECTION, DIRECTION_BACKWARD);
    EXPECT_TRUE(IsControlEnabled(IDC_REPEAT));
    TapSoftKey(u"Cancel");
    EXPECT_EQ(Options(), (Texts{u"On", u"3 Sec", u"No effect", u"Forward"}));

    // Direction comes last, since Random disables the Repeat list.
    SetOptions({{IDC_REPEAT, REPEAT_OFF}, {IDC_DURATION, 1}, {IDC_TRANSITION, 16}, {IDC_DIRECTION, DIRECTION_RANDOM}});
    Quit();
    BrowseAll(u"\\P");
    EXPECT_EQ(Options(), (Texts{u"Off", u"5 Sec", u"Strew right", u"Random"}));
}

TEST_F(SlideShow, StoredValuesThatCannotBeUsedGiveWayToTheDefaults)
{
    using Values = std::array<int, 4>;
    // Repeat, duration in seconds, transition effect and direction, in the order of kNames.
    constexpr Values kDefaults{0, 3, 0, 0};
    const struct {
        int used;
        std::optional<Values> stored;
        // The case without stored values has to come first, because the loop leaves behind what it
        // writes. Then: values ignored while RegisterUsed is 0; the highest valid effect and
        // direction, with a repeat of 5 read as 1; values just past the range; and a duration
        // whose 2,147,484,000 ms no longer fit a 32-bit int.
        Values loaded;
    } cases[] = {{1, std::nullopt, kDefaults},
                 {0, {{1, 5, 7, 1}}, kDefaults},
                 {1, {{5, 7, 25, 2}}, {1, 7, 25, 2}},
                 {1, {{0, 0, 26, 3}}, kDefaults},
                 {1, {{0, 2'147'484, -1, -1}}, kDefaults}};
    // The names must be spelt exactly as Load reads them, odd spelling included, or the direction
    // of 2 in the third case would not come back.
    constexpr std::array kNames{u"SlideshowRepeat", u"SlideshowDuration", u"SlideshowTransitionEffect",
                                u"SlideshowDirectrion"};
    for (const auto& [used, stored, loaded] : cases) {
        CRegistryKey key;
        key.Create(HKEY_CURRENT_USER, u"Software\\Halvorn\\Pelorin");
        key.WriteDWORD(u"RegisterUsed", used);
        // Testing stored in the condition also keeps the body from dereferencing an empty
        // optional.
        for (std::size_t index = 0; stored && index < kNames.size(); ++index)
            key.WriteDWORD(kNames[index], (*stored)[index]);

        CSlideShowSettings settings;
        settings.Load();
        EXPECT_EQ((Values{settings.GetRepeat(), settings.GetDuration(), settings.GetTransitionEffect(),
                          settings.GetDirection()}),
                  loaded);
    }
}

TEST_F(SlideShow, EveryTransitionTakesItsOwnWayToExactlyTheNewPicture)
{
    // Sides that no step divides. The old picture is white; the new one has red, green, blue and yellow quarters.
    constexpr SIZE kScreen{243, 401};
    UseScreen(kScreen);
    Add(u"old.bmp", BmpFile(FlatPicture(kScreen, kWhite)));
    Add(u"new.bmp", BmpFile(QuadrantPicture(kScreen)));
    BrowseAll(u"\\P");

    // Near the top left, top right, bottom left and bottom right, two fifths of the way through; "?" is left open.
    constexpr std::array<POINT, 4> kProbes{{{15, 15}, {225, 15}, {15, 375}, {225, 375}}};
    const std::map<char, COLORREF> kColors{{'R', kRed},    {'G', kGreen}, {'B', kBlue},
                                           {'Y', kYellow}, {'W', kWhite}, {'K', kBlack}};
    // One entry per effect, with a letter for each probe in turn. "RWBW" for effect 1 means that
    // the left half already shows the new red and blue while the right half is still white.
    constexpr std::array kInMidCourse{"RWBW", "WGWY", "WWBY", "RGWW", "GWYW", "WRWB", "WWRG", "BYWW", "KKKK",
                                      "KGKY", "RWBW", "WGWY", "WWBY", "RGWW", "????", "RKBK", "KGKY", "KKBY",
                                      "RGKK", "KGKY", "RKBK", "RGBY", "RGBY", "RGBY", "????"};
    std::vector<QImage> middles;
    for (int effect = 1; effect <= std::ssize(kInMidCourse); ++effect) {
        SCOPED_TRACE(effect);
        SetOptions({{IDC_TRANSITION, effect}});
        Choose({u"Play Slide Show"});
        std::vector<QImage> frames;
        // Set after the show has started, so just the change from old to new is recorded, one
        // frame per sleep.
        AfterEachSleep([&] { frames.push_back(Screenshot()); });
        Wait(kInterval);
        // The callback refers to frames, which ends with this round of the loop, so it is taken
        // out first.
        AfterEachSleep({});
        ASSERT_GE(frames.size(), 8U);
        // Both sides are reduced to 16-bit colour, so that rounding in the screen's format does
        // not count as a difference.
        EXPECT_EQ(Screenshot().convertToFormat(QImage::Format_RGB16),
                  QuadrantPicture(kScreen).convertToFormat(QImage::Format_RGB16));

        // With 20 frames this is number 8, counted from zero.
        const QImage& middle = frames[frames.size() * 2 / 5];
        for (int probe = 0; probe < 4; ++probe) {
            // Row 0 of the list is "No effect", hence the - 1. A "?" is not in the map, so its
            // probe passes whatever the colour.
            const auto color = kColors.find(kInMidCourse[effect - 1][probe]);
            EXPECT_TRUE(color == kColors.end() || ColorAt(middle, kProbes[probe]) == color->second) << probe;
        }
        EXPECT_TRUE(effect == 25 || std::ranges::find(middles, middle) == middles.end()) << "like an earlier one";
        middles.push_back(middle);
        // Back to the browser, where old.bmp is still current for the next effect.
        Press(VK_ESCAPE);
    }
}

TEST_F(SlideShow, ATransitionStopsWhenAnotherApplicationComesToTheFront)
{
    AddThree();
    Play({{IDC_TRANSITION, 1}});
    int steps = 0;
    AfterEachSleep([&] {
        if (++steps == 5)
            platform::SetApplicationActive(false);
    });
    Wait(kInterval);
    AfterEachSleep({});
    // The fifth sleep is the last: once the application is inactive, the transition must not draw
    // on to its end.
    EXPECT_EQ(steps, 5);
    SwitchApplication(false);
    EXPECT_NE(FrontWindowClass(), kShow);
}
