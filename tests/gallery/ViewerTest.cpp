/*
 * Drives the picture viewer from outside, with keys, pen strokes and menu choices, and judges it
 * by the screen's pixels, the window's class and rectangle, the soft keys and the name of the
 * current item. Each test first writes pictures of plain colours or coloured quadrants into a
 * folder, then opens the viewer from the folder's list or for a single file. The fixture's Key,
 * Swipe and ZoomIn wait until movement has ended, while the bare Press, PenDown and PenMove let a
 * test act in the middle of a slide or a stroke. Expected positions follow from a screen of 240 by
 * 400 pixels, or 400 by 240 once it is turned.
 */
#include "platform/Text.h"
#include "shell/MainWnd.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Heap.h"
#include "tests/support/PhoneRecorder.h"
#include "tests/support/Pictures.h"

#include <QTransform>
#include <gmock/gmock.h>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr std::u16string_view kViewer = u"IMAGEMEDIAVIEW";
// The centre of the upright screen. It is also the centre of the window below the title, {0, 26,
// 240, 374}, so one point serves in and out of full screen.
constexpr POINT kMiddle{120, 200};
// Milliseconds to let pass after input, so that a slide or zoom is over before the screen is read.
constexpr DWORD kUntilRest = 500;

class Viewer : public GalleryTest {
protected:
    // The folder lists its files in the order in which they are added.
    void Add(const std::u16string& name, const std::string& bytes, const std::u16string& folder = u"\\P")
    {
        Write(folder + u"\\" + name, bytes);
        // Every write gets a time one minute before the last, and a name written again gets a new,
        // earlier time too. It therefore moves to the end of the list: red, green, blue becomes
        // green, blue, red when red.jpg is added again.
        SetModified(folder + u"\\" + name, m_time -= 60);
    }

    void Add(const std::u16string& name, COLORREF color, const std::u16string& folder = u"\\P")
    {
        Add(name, JpegFile(FlatPicture({320, 240}, color)), folder);
    }

    void AddThree()
    {
        Add(u"red.jpg", kRed);
        Add(u"green.jpg", kGreen);
        Add(u"blue.jpg", kBlue);
    }

    void OpenFirst(std::u16string_view folder = u"\\P")
    {
        BrowseAll(folder);
        Key(VK_RETURN);
        ASSERT_EQ(FrontWindowClass(), kViewer);
    }

    static void Key(WPARAM key)
    {
        // Press returns without waiting for the slide, so tests that need to interfere with a
        // slide call it directly instead of this.
        Press(key);
        Wait(kUntilRest);
    }

    static void Swipe(POINT from, POINT to)
    {
        Drag(from, to);
        Wait(kUntilRest);
    }

    static void ZoomIn()
    {
        DoubleTap(kMiddle);
        Wait(kUntilRest);
    }

    // Out of full screen the upright window starts at 26 and has soft keys; both signs must have
    // changed.
    static bool IsFullScreen() { return FrontWindowRect().top == 0 && SoftKeys().empty(); }

    // The picture on the screen, and the file that the commands act on.
    static testing::AssertionResult Shows(std::u16string_view name, COLORREF color)
    {
        // The item belongs to the UI thread, so it is read there. Name and pixel are both checked,
        // as the list could have moved on while the old picture still shows, or the reverse.
        const auto current = OnUi([] { return CMediaContainer::getInstance()->GetCurrentItem()->GetFileName(); });
        if (current != name)
            return testing::AssertionFailure() << "the current item is " << testing::PrintToString(current);
        return SameColor(Pixel(Centre(FrontWindowRect())), color);
    }

    // No neighbour shows beside the picture, which fills the window's width.
    static testing::AssertionResult StandsInPlace(COLORREF color)
    {
        const int y = Centre(FrontWindowRect()).y;
        // Two pixels in from either edge of columns 0 to 239. A picture pushed 8 pixels to the
        // right, for instance, would uncover columns 0 to 7 and fail at x 2.
        for (const int x : {2, 237}) {
            if (auto same = SameColor(Pixel({x, y}), color); !same)
                return same << " at x " << x;
        }
        return testing::AssertionSuccess();
    }

private:
    std::time_t m_time = 1'700'000'000;
};

} // namespace

TEST_F(Viewer, StepsRoundTheFolderPastOtherFiles)
{
    Add(u"red.jpg", kRed);
    Add(u"notes.txt", "text");
    Add(u"green.png", PngFile(FlatPicture({320, 240}, kGreen)));
    Add(u"blue.bmp", BmpFile(FlatPicture({320, 240}, kBlue)));
    Add(u"song.mp3", "sound");
    OpenFirst();
    EXPECT_EQ(FrontWindowRect(), (RECT{0, 26, 240, 374}));
    EXPECT_TRUE(Shows(u"red.jpg", kRed));

    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"green.png", kGreen));
    // A stroke of 110 pixels to the left steps forward and the same to the right steps back, while
    // the last one, of 55 pixels, is too short and the picture returns.
    Swipe({170, 200}, {60, 200});
    EXPECT_TRUE(Shows(u"blue.bmp", kBlue));
    // Going on from blue.bmp passes over song.mp3 and round the folder's end to red.jpg.
    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"red.jpg", kRed));
    Swipe({60, 200}, {170, 200});
    EXPECT_TRUE(Shows(u"blue.bmp", kBlue));
    Swipe({60, 200}, {115, 200});
    EXPECT_TRUE(Shows(u"blue.bmp", kBlue));
}

TEST_F(Viewer, ThePictureFollowsAPenThatLeavesTheWindow)
{
    AddThree();
    OpenFirst();
    PenDown({100, 200});
    // The pen has gone 120 pixels to the left, so the red picture's right edge is at 240 - 120 =
    // 120. The points at 118 and 121 lie just on either side of it.
    PenMove({-20, 200});
    Wait(20);
    EXPECT_TRUE(SameColor(Pixel({118, 200}), kRed));
    EXPECT_TRUE(SameColor(Pixel({121, 200}), kGreen));
    PenUp();
    Wait(kUntilRest);
    EXPECT_TRUE(Shows(u"green.jpg", kGreen));
}

TEST_F(Viewer, IsAtRestOnceASlideHasEnded)
{
    AddThree();
    Add(u"red.jpg", kRed, u"\\Lone");
    Add(u"red.jpg", kRed, u"\\Going");
    // The stroke is centred on the middle: a distance of -110 runs from x 175 to x 65.
    const auto swipe = [](int distance) {
        return [=] { Swipe({kMiddle.x - distance / 2, kMiddle.y}, {kMiddle.x + distance / 2, kMiddle.y}); };
    };
    const auto press = [](WPARAM key) { return [=] { Key(key); }; };
    const auto thereAndBack = [] {
        PenDown(kMiddle);
        PenMove({kMiddle.x + 60, kMiddle.y});
        Wait(20);
        PenMove(kMiddle);
        Wait(20);
        PenUp();
        Wait(kUntilRest);
    };
    // The picture it slides to goes on the way, and no other is left to take its place.
    const auto toOneThatGoes = [this] {
        // The slide runs twice in a row of the table, so the picture is written anew each time.
        // The viewer must have noticed it before the key is pressed, or there would be nothing to
        // step to.
        Add(u"green.jpg", kGreen, u"\\Going");
        WaitForChanges();
        Press(VK_RIGHT);
        Remove(u"\\Going\\green.jpg");
        Skip(1000); // one frame of the slide, and the folder's change
        Wait(kUntilRest);
    };
    const struct {
        const char* way;
        std::u16string_view folder;
        std::function<void()> slide;
        // What shows after the first and the second run of slide, beginning at red.jpg. The left
        // key goes round the folder's end, so it gives blue and then green.
        std::u16string_view names[2];
        COLORREF colors[2];
    } ways[] = {
        {"swipe left", u"\\P", swipe(-110), {u"green.jpg", u"blue.jpg"}, {kGreen, kBlue}},
        {"swipe right", u"\\P", swipe(110), {u"blue.jpg", u"green.jpg"}, {kBlue, kGreen}},
        {"right key", u"\\P", press(VK_RIGHT), {u"green.jpg", u"blue.jpg"}, {kGreen, kBlue}},
        {"left key", u"\\P", press(VK_LEFT), {u"blue.jpg", u"green.jpg"}, {kBlue, kGreen}},
        {"short swipe", u"\\P", swipe(-50), {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"swipe there and back", u"\\P", thereAndBack, {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"lone picture's swipe", u"\\Lone", swipe(-110), {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"lone picture's key", u"\\Lone", press(VK_RIGHT), {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"up key", u"\\P", press(VK_UP), {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"down key", u"\\P", press(VK_DOWN), {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"action key", u"\\P", press(VK_RETURN), {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
        {"step to a picture that goes", u"\\Going", toOneThatGoes, {u"red.jpg", u"red.jpg"}, {kRed, kRed}},
    };
    for (const auto& [way, folder, slide, names, colors] : ways) {
        SCOPED_TRACE(way);
        OpenFirst(folder);
        slide();
        ASSERT_TRUE(Shows(names[0], colors[0]));
        // In full screen the tap below brings back the title and soft keys, so the two screenshots
        // can be compared only when the slide left the viewer out of it.
        const bool fullScreen = IsFullScreen();
        const QImage fitted = Screenshot();
        // A tap that strays a little.
        PenDown(kMiddle);
        PenMove({kMiddle.x + 8, kMiddle.y});
        Wait(20);
        EXPECT_TRUE(StandsInPlace(colors[0]));
        PenUp();
        Wait(kUntilRest);
        EXPECT_FALSE(IsFullScreen());
        if (!fullScreen) {
            EXPECT_TRUE(Screenshot() == fitted) << "the tap changed the screen";
        }

        slide();
        ASSERT_TRUE(Shows(names[1], colors[1]));
        // A touch that strays a little further, and is held too long for a tap.
        PenDown(kMiddle);
        for (int x = 4; x <= 12; x += 4) {
            PenMove({kMiddle.x + x, kMiddle.y});
            Wait(20);
        }
        EXPECT_TRUE(StandsInPlace(colors[1]));
        // With the three waits of 20 above, the pen has been down for at least 360 milliseconds
        // when it rises.
        Wait(300);
        const QImage held = Screenshot();
        PenUp();
        Wait(kUntilRest);
        EXPECT_TRUE(Screenshot() == held) << "the picture moved as the pen rose";
        EXPECT_TRUE(Shows(names[1], colors[1]));
        // The next row must start from a freshly opened viewer, whatever this one left behind.
        Quit();
    }
}

TEST_F(Viewer, EndsASlideWhosePictureWentOnTheWay)
{
    Add(u"red.jpg", kRed);
    Add(u"green.jpg", kGreen);
    OpenFirst();
    // Press and not Key, so that the file goes while the slide towards it is under way.
    Press(VK_RIGHT);
    Remove(u"\\P\\green.jpg");
    Skip(1000); // one frame of the slide, and the folder's change
    Wait(kUntilRest);
    EXPECT_TRUE(Shows(u"red.jpg", kRed));
    EXPECT_TRUE(StandsInPlace(kRed));
    // The slide must also stop its timer when it has lost its target.
    EXPECT_EQ(RunningTimers(), 0);
}

TEST_F(Viewer, ALonePictureSlidesBack)
{
    Add(u"red.jpg", kRed);
    OpenFirst();
    // At 160 pixels this is longer than the strokes that step elsewhere, yet there is no other
    // picture to go to.
    Swipe({170, 200}, {10, 200});
    EXPECT_TRUE(SameColor(Pixel({2, 200}), kRed));
    EXPECT_TRUE(SameColor(Pixel({237, 200}), kRed));
}

TEST_F(Viewer, ShowsTheFileThatItActsOnWhenFilesComeAndGo)
{
    AddThree();
    OpenFirst();
    Remove(u"\\P\\green.jpg"); // decoded already, and not yet missed
    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"blue.jpg", kBlue));

    Add(u"yellow.jpg", kYellow);
    // The new time puts red.jpg behind yellow.jpg, so the order is now blue, yellow, red.
    Add(u"red.jpg", kWhite);
    Wait(2000);
    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"yellow.jpg", kYellow));
    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"red.jpg", kWhite));
    // The current file changes under the viewer, which has to load it again without any key.
    Add(u"red.jpg", kRed);
    WaitForChanges();
    EXPECT_TRUE(Shows(u"red.jpg", kRed));
}

TEST_F(Viewer, KeepsAPictureWhoseFileGoesAndClosesWithItsFolder)
{
    AddThree();
    OpenFirst();
    Remove(u"\\P\\red.jpg");
    WaitForChanges();
    EXPECT_TRUE(Shows(u"red.jpg", kRed));
    // Without red.jpg the list is green, blue. The right key leads to green, and the left key goes
    // round to blue instead of back to the picture that went.
    Key(VK_RIGHT);
    Key(VK_LEFT);
    EXPECT_TRUE(Shows(u"blue.jpg", kBlue));

    Remove(u"\\P");
    WaitForChanges();
    EXPECT_NE(FrontWindowClass(), kViewer);
}

TEST_F(Viewer, SaysThatAPictureCannotBeLoadedAndStepsOn)
{
    Add(u"red.jpg", kRed);
    Add(u"broken.jpg", "no picture");
    Add(u"cut.png", PngFile(QuadrantPicture({64, 64})).substr(0, 70)); // little more than its header
    Add(u"blue.jpg", kBlue);
    OpenFirst();
    for (const auto* name : {u"broken.jpg", u"cut.png"}) {
        Key(VK_RIGHT);
        EXPECT_TRUE(Shows(name, kBlack));
        // Black at the centre would also fit an empty window. A plain strip equals its upside-down
        // copy, and a line of text does not.
        const QImage top = Screenshot().copy(0, 26, 240, 20);
        EXPECT_NE(top, top.mirrored()) << "no text";
        EXPECT_THAT(GreyedEntries(), ElementsAre(u"Crop", u"Edit Image"));
    }

    // Zooming where there is no picture must not keep the next step from working.
    ZoomIn();
    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"blue.jpg", kBlue));
}

TEST_F(Viewer, OpensOnlyThePicturesAroundItsOwn)
{
    const std::string picture = PngFile(FlatPicture({8, 8}, kRed));
    for (int number = 0; number < 100; ++number)
        Add(Format(u"%d.png", number), picture);
    BrowseAll(u"\\P");
    // The watch starts after the list has been shown, so only what the viewer opens counts. Being
    // non-blocking, read returns a negative value at once when 50.png was not opened, instead of
    // waiting for ever.
    const int watch = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watch, HostPath(u"\\P\\50.png").c_str(), IN_OPEN);
    Key(VK_RETURN);
    // From 0.png round to 99.png, so neither picture shown is anywhere near the watched one.
    Key(VK_LEFT);
    EXPECT_TRUE(Shows(u"99.png", kRed));
    inotify_event opening{};
    EXPECT_LT(read(watch, &opening, sizeof opening), 0);
    close(watch);
}

TEST_F(Viewer, GreysCropAndEditAnewForEveryPicture)
{
    Add(u"red.jpg", kRed);
    Add(u"green.GIF", GifFile(FlatPicture({64, 64}, kGreen)));
    Add(u"blue.jpg", kBlue);
    Add(u"locked.jpg", kYellow);
    MakeReadOnly(u"\\P\\locked.jpg");
    OpenFirst();
    // Four files and five passes: the JPEGs can be edited, the GIF and the read-only file cannot,
    // and the fifth pass is red.jpg again, whose entries must have come back.
    for (const bool editable : {true, false, true, false, true}) {
        EXPECT_EQ(GreyedEntries(), editable ? Texts() : (Texts{u"Crop", u"Edit Image"}));
        Key(VK_RIGHT);
    }
}

TEST_F(Viewer, PlaysAGifWithItsDelays)
{
    const auto frame = [](COLORREF color, int delay) { return GifFrame{FlatPicture({64, 64}, color), delay, {}}; };
    // GIF delays count hundredths of a second, so the frames last 1000, 50 and 200 milliseconds.
    Add(u"film.gif", AnimatedGifFile({frame(kRed, 100), frame(kGreen, 5), frame(kBlue, 20)}));
    Add(u"still.gif", AnimatedGifFile({frame(kYellow, 10)}));
    OpenFirst();
    // OpenFirst has already waited 500, so this ends at 999, in the last millisecond of red. The
    // loop then looks at 999, 1000, 1050 and 1250, the last being red again as the film repeats.
    Wait(1000 - kUntilRest - 1);
    for (const auto& [color, milliseconds] : {std::pair{kRed, 1}, {kGreen, 50}, {kBlue, 200}, {kRed, 0}}) {
        EXPECT_TRUE(SameColor(Pixel(kMiddle), color));
        Wait(milliseconds);
    }
    Key(VK_RIGHT);
    // A GIF of one frame needs no timer, and the film's must have stopped with the step.
    EXPECT_EQ(RunningTimers(), 0);
}

TEST_F(Viewer, ZoomsAndPansAPhotoTheRightWayUp)
{
    // The picture is stored turned by what the orientation will undo: 6 asks for a quarter turn
    // clockwise when shown, so it is stored turned by 270 degrees, and 90 + 270 is a full turn.
    for (const auto& [orientation, storedTurn] : {std::pair{1, 0}, {3, 180}, {6, 270}, {8, 90}}) {
        SCOPED_TRACE(orientation);
        JpegExtras exif;
        exif.orientation = orientation;
        Add(u"photo.jpg", JpegFile(QuadrantPicture({600, 800}).transformed(QTransform().rotate(storedTurn)), exif));
        OpenFile(u"\\P\\photo.jpg");
        Wait(kUntilRest);
        // 600 by 800 fitted to a width of 240 is 320 high, which leaves (400 - 320) / 2 = 40 rows
        // above.
        EXPECT_TRUE(HasQuadrants(Screenshot().copy(0, 40, 240, 320)));

        ZoomIn();
        EXPECT_TRUE(HasQuadrants(Screenshot()));
        Swipe({10, 10}, {180, 390});
        // Taken from row 90 down to keep clear of the navigator, which covers the top left 60 by
        // 80 pixels.
        EXPECT_TRUE(HasQuadrants(Screenshot().copy(0, 90, 240, 310), {kRed, kRed, kRed, kRed}));
        EXPECT_TRUE(HasQuadrants(Screenshot().copy(0, 0, 60, 80))) << "the navigator";
        Swipe({180, 200}, {-200, 200});
        Wait(2000);
        EXPECT_TRUE(HasQuadrants(Screenshot(), {kGreen, kGreen, kGreen, kGreen}));
        // The point is in the lower left quarter of the navigator's area, so green there means
        // that the zoomed picture itself is visible again.
        EXPECT_TRUE(SameColor(Pixel({15, 60}), kGreen)) << "the navigator stays";
        Quit();
    }
}

TEST_F(Viewer, ZoomsByTheStripAndBackByTwoTaps)
{
    Add(u"red.jpg", kRed);
    OpenFirst();
    PenDown({220, 330});
    // Fifteen moves of 5 pixels, 75 in all.
    for (int y = 325; y >= 255; y -= 5) {
        PenMove({220, y});
        Wait(10);
    }
    PenUp();
    Wait(kUntilRest);
    // The first 25 pixels begin the gesture; the other 50 are added above the picture, whose top was at 110.
    EXPECT_TRUE(SameColor(Pixel({120, 59}), kBlack));
    EXPECT_TRUE(SameColor(Pixel({120, 60}), kRed));

    Tap(kMiddle);
    EXPECT_FALSE(IsFullScreen());
    // The second tap follows without a wait and makes a double tap of the two, which fits the
    // picture again: 180 rows high, with its top at (400 - 180) / 2 = 110.
    Tap(kMiddle);
    Wait(kUntilRest);
    EXPECT_TRUE(SameColor(Pixel({120, 109}), kBlack));
    EXPECT_TRUE(SameColor(Pixel({120, 110}), kRed));
}

TEST_F(Viewer, RunsNoTimerAtRest)
{
    AddThree();
    OpenFirst();
    EXPECT_EQ(RunningTimers(), 0);
    Swipe({170, 200}, {60, 200});
    EXPECT_TRUE(IsFullScreen());
    EXPECT_EQ(RunningTimers(), 0);

    Tap(kMiddle);
    ZoomIn();
    PenDown(kMiddle);
    PenMove({20, 20});
    SwitchApplication(true); // the pen's rise never comes
    Wait(2500);
    EXPECT_EQ(RunningTimers(), 0);
}

TEST_F(Viewer, HasTvOutOnWhileItFillsTheScreen)
{
    PhoneRecorder phone;
    AddThree();
    OpenFirst();
    ZoomIn();
    SwitchApplication(true);
    SwitchApplication(false);
    EXPECT_TRUE(IsFullScreen());
    Tap(kMiddle);
    // On by the zoom, off as another application comes to the front, on at the return and off as
    // the tap leaves full screen.
    EXPECT_THAT(phone.tvOut, ElementsAre(true, false, true, false));
}

TEST_F(Viewer, TheBackKeyLeavesFullScreenAndThenTheViewer)
{
    AddThree();
    OpenFirst();
    Key(VK_RIGHT);
    ZoomIn();
    Key(VK_ESCAPE);
    EXPECT_THAT(SoftKeys(), ElementsAre(u"OK", u"Menu"));
    Key(VK_ESCAPE);
    EXPECT_THAT(SoftKeys(), ElementsAre(u"Up", u"Menu"));

    // The list has followed the viewer to green.jpg, and the viewer opens out of full screen
    // although it was last zoomed.
    Key(VK_RETURN);
    EXPECT_TRUE(Shows(u"green.jpg", kGreen));
    EXPECT_FALSE(IsFullScreen());
}

TEST_F(Viewer, FitsThePictureAnewWhenTheScreenTurns)
{
    Add(u"photo.jpg", JpegFile(QuadrantPicture({800, 600})));
    OpenFirst();
    TurnScreen();
    EXPECT_EQ(FrontWindowRect(), (RECT{0, 26, 400, 214}));
    // 800 by 600 in a window 188 high is about 250 wide, which leaves 75 columns on either side.
    EXPECT_TRUE(HasQuadrants(Screenshot().copy(75, 26, 250, 188)));

    // The short stroke changes no picture but leaves the viewer in full screen, so after the turn
    // the whole 240 by 400 is its window.
    Swipe({100, 120}, {130, 120});
    TurnScreen();
    EXPECT_EQ(FrontWindowRect(), (RECT{0, 0, 240, 400}));
    EXPECT_TRUE(HasQuadrants(Screenshot().copy(0, 110, 240, 180)));
}

TEST_F(Viewer, AStepInALargerWindowBringsASharpPicture)
{
    QImage stripes = FlatPicture({320, 240}, kBlack);
    // Row 100 alternates between black and white from column to column, which any scaling would
    // blend to grey. BMP keeps the pixels exact.
    for (int x = 1; x < stripes.width(); x += 2)
        stripes.setPixel(x, 100, qRgb(255, 255, 255));
    Add(u"one.bmp", BmpFile(stripes));
    Add(u"two.bmp", BmpFile(stripes));
    OpenFirst();
    TurnScreen();
    Swipe({300, 120}, {100, 120});
    // In full screen, 400 by 240, the picture stands at its own size with 40 columns on its left.
    // Screen column 200 is picture column 160, even and black, and 201 is the white 161.
    EXPECT_EQ(Pixel({200, 100}), kBlack);
    EXPECT_EQ(Pixel({201, 100}), kWhite);
}

TEST_F(Viewer, DeleteShowsTheFollowingPictureAndClosesAfterTheLast)
{
    AddThree();
    OpenFirst();
    Press(VK_RIGHT); // still sliding as the menu opens
    Choose({u"Delete"});
    Wait(kUntilRest);
    // The question names the picture that the step was leaving, and after the answer No that one
    // is still current.
    EXPECT_EQ(BoxText(), u"Delete 'red.jpg'?");
    Answer(IDNO);
    EXPECT_TRUE(Shows(u"red.jpg", kRed));

    Key(VK_RIGHT);
    Choose({u"Delete"});
    Answer(IDYES);
    EXPECT_TRUE(Shows(u"blue.jpg", kBlue));
    // blue.jpg is the last in order, so deleting it closes the viewer instead of going round to
    // red.jpg.
    Choose({u"Delete"});
    Answer(IDYES);
    EXPECT_NE(FrontWindowClass(), kViewer);
    EXPECT_THAT(Names(u"\\P"), ElementsAre(u"red.jpg"));
}

TEST_F(Viewer, OpensTheOtherViewsAndGetsItsPictureBack)
{
    AddThree();
    OpenFirst();
    Key(VK_RIGHT);
    const std::pair<Texts, std::u16string_view> views[] = {{{u"Crop"}, u"CropView"},
                                                           {{u"Edit Image"}, u"EDITVIEW"},
                                                           {{u"Set as", u"Today Background"}, u"SetasView"},
                                                           {{u"Properties"}, u"PropertiesView"},
                                                           {{u"Play Slide Show"}, u"SlideshowView"}};
    for (const auto& [command, windowClass] : views) {
        Choose(command);
        EXPECT_EQ(FrontWindowClass(), windowClass);
        Key(VK_ESCAPE);
        ASSERT_EQ(FrontWindowClass(), kViewer) << testing::PrintToString(command);
        EXPECT_TRUE(Shows(u"green.jpg", kGreen));
    }

    Write(u"\\Windows\\Contacts\\ada.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada\r\nEND:VCARD\r\n");
    // These two open a dialog instead of a view with a window class of its own to compare.
    for (const Texts& command : {Texts{u"Slide Show Options..."}, Texts{u"Set as", u"Caller ID"}}) {
        Choose(command);
        EXPECT_TRUE(IsDialogOpen());
        Key(VK_ESCAPE);
        ASSERT_EQ(FrontWindowClass(), kViewer) << testing::PrintToString(command);
    }
}

TEST_F(Viewer, SendsThePictureOnDisplay)
{
    PhoneRecorder phone;
    AddThree();
    OpenFirst();
    // Left from red.jpg goes round to blue.jpg, and the second one to green.jpg, so each command
    // must take the picture shown at that moment.
    Key(VK_LEFT);
    Choose({u"Send", u"via Bluetooth"});
    Key(VK_LEFT);
    Choose({u"Send", u"as Message"});
    EXPECT_THAT(phone.Commands(), ElementsAre(RecordedCommand{"Bluetooth", {HostPath(u"\\P\\blue.jpg")}},
                                              RecordedCommand{"Mail", {HostPath(u"\\P\\green.jpg")}}));
}

TEST_F(Viewer, OpenedForOneFileItEndsTheProgram)
{
    AddThree();
    OpenFile(u"\\P\\green.jpg");
    // The folder has two more pictures, but a viewer opened for one file does not step to them.
    Key(VK_RIGHT);
    EXPECT_TRUE(Shows(u"green.jpg", kGreen));
    EXPECT_THAT(GreyedEntries(), ElementsAre(u"Play Slide Show", u"Delete"));
    TapSoftKey(u"OK");
    EXPECT_FALSE(IsRunning());

    Add(u"notes.txt", "text");
    OpenFile(u"\\P\\notes.txt", u"DOCUMENT");
    EXPECT_FALSE(IsRunning()) << "no view shows documents";
}

TEST_F(Viewer, TheProgramCanCloseDuringAFullSizeDecode)
{
    Add(u"large.jpg", JpegFile(QuadrantPicture({3000, 2000})));
    OpenFirst();
    // Both messages are sent within one task on the UI thread, so the close comes straight after
    // the double tap that asks for the large picture.
    StartOnUi([] {
        SendMessage(GetForegroundWindow(), WM_LBUTTONDBLCLK, 0, MAKELONG(100, 100));
        SendMessage(CMainWnd::getInstance()->GetHwnd(), WM_CLOSE);
    });
    EXPECT_FALSE(IsRunning());
}

TEST_F(Viewer, MemoryStaysFlatOverAThousandSteps)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer keeps a heap of its own";
#endif
    AddThree();
    Add(u"yellow.png", PngFile(FlatPicture({320, 240}, kYellow)));
    Add(u"white.jpg", kWhite);
    OpenFirst();
    const auto heapAfter = [this](int steps) {
        for (int step = 0; step < steps; ++step) {
            Press(VK_RIGHT);
            // Much shorter than kUntilRest, so the steps follow each other quickly.
            Wait(70);
        }
        // Output gathered during the steps would otherwise count as heap in use.
        ClearDebugOutput();
        return HeapInUse();
    };
    // Twenty-one steps show each of the five pictures at least four times, so what is allocated
    // once is there before the first measurement.
    const std::size_t before = heapAfter(21);
    // A fitted picture takes 240 x 180 pixels of 4 bytes, 172,800 bytes, and there are a thousand
    // steps.
    EXPECT_LT(heapAfter(1000), before + 2'000'000); // a picture lost at each step would be 170 MB
    // 21 steps end one past red.jpg, as 21 = 4 x 5 + 1, and 1000 more are whole rounds of five.
    EXPECT_TRUE(Shows(u"green.jpg", kGreen));
}
