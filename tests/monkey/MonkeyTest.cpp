// Works the gallery at random while another program changes its files.
//   LUMETTA_MONKEY_SEED and LUMETTA_MONKEY_EVENTS choose the run; LUMETTA_TRACE prints each event.
#include "platform/Text.h"
#include "platform/files/Mounts.h"
#include "platform/graphics/Surfaces.h"
#include "shell/MainWnd.h"
#include "tests/monkey/Intruder.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/PhoneRecorder.h"

#include <QApplication>
#include <QMenu>

#include <numeric>
#include <thread>

#include <unistd.h>

namespace {

// Used when LUMETTA_MONKEY_EVENTS is not set.
constexpr int kShortRun = 3000;
// An alarm that is not cancelled or renewed in time ends the process with SIGALRM, which stops a
// run that would otherwise hang.
constexpr unsigned kSecondsUntilHung = 240;
constexpr int kAnyNumber = std::numeric_limits<int>::max();
constexpr int kScrollBarId = 1234;

constexpr std::pair<SIZE, int> kScreens[] = {{{240, 400}, 96}, {{240, 320}, 96}, {{240, 240}, 96}};
constexpr std::pair<SIZE, int> kLargeScreen{{480, 800}, 192}; // slow to paint

// The default applies only to an unset variable; an empty or non-numeric value makes stoul throw.
unsigned FromEnvironment(const char* name, unsigned otherwise)
{
    const char* value = std::getenv(name);
    return value ? std::stoul(value) : otherwise;
}

// One event goes through Look, which fills seen, then CurrentLicence, which derives from it what
// may change, then Act, which picks an action by the same state. The test body compares the
// outcome with the ledger. Since action and licence rest on one snapshot, a new action that can
// alter files also needs a licence for the screen it starts from.
class Monkey : public GalleryTest {
protected:
    Monkey()
    {
        // The monkey may delete the registry, and with it the recorder's commands.
        qputenv("PATH", "/nonexistent");
        Write(u"\\Windows\\Contacts\\a.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada\r\nN:;Ada;;;\r\nEND:VCARD\r\n");
        // The ledger is opened later, in the test body, so these files belong to its first
        // snapshot. Names can collide, so there are at most 50, and the deeds run at once on this
        // thread.
        for (int file = 0; file < 50; ++file)
            intruder.AddFile().carryOut();
    }

    ~Monkey() override
    {
        // The alarm is switched off only after Quit, so that a hang while closing is caught as
        // well.
        Quit();
        alarm(0);
        qputenv("PATH", m_path);
    }

    void Look()
    {
        // The five values are read in a single call, so that they describe the same moment.
        RunOnUi([&] {
            seen = {FrontWindowClass(), IsMenuOpen(), IsDialogOpen(), BoxCaption(), BoxText()};
            EXPECT_FALSE(IsWaitCursorShown());
        });
    }

    // Decided from what is on the screen before the action.
    Licence CurrentLicence() const
    {
        const std::u16string& caption = seen.caption;
        const std::string text = ToUtf8(seen.text);
        // The first number in the text is how many files may go: with 12 in it, up to 12 erasures
        // pass. No name is given, so any file will do.
        if (caption == u"Confirm Multiple File Delete")
            return {.erase = std::stoi(text.substr(text.find_first_of("0123456789")))};
        if (caption.starts_with(u"Confirm")) {
            // The name stands between the first two apostrophes.
            const std::size_t start = text.find('\'') + 1;
            std::string name = text.substr(start, text.find('\'', start) - start);
            // A shortened name ends in dots. What comes before them is enough, as the ledger
            // compares only the beginning: "Holi..." covers /Holiday.
            name = name.substr(0, name.find("..."));
            // A folder may hold any number of files, so no count applies to it.
            const int files = caption.find(u"Folder") != caption.npos ? kAnyNumber : 1;
            const bool replaces = caption.ends_with(u"Replace");
            // In the order create, move, overwrite, erase, erasedName. Replacing may do all of
            // these, while deleting may only erase.
            return {replaces, replaces, replaces ? files : 0, files, name};
        }
        // Saving from these views may change one existing file, but may not add or remove any.
        if (seen.front == u"CropView" || seen.front == u"EDITVIEW")
            return {.overwrite = 1};
        // With neither a menu nor a dialog open, no action is entitled to change a file, so any
        // difference is a fault.
        const bool commands = seen.menu || seen.dialog;
        return {.create = commands, .move = commands};
    }

    std::string Act()
    {
        // Closing the gallery is a normal outcome of an action. The next event starts it again,
        // one time in ten on the large screen.
        if (!IsRunning()) {
            const auto [size, dpi] = dice.OneIn(10) ? kLargeScreen : dice.Pick(kScreens);
            UseScreen(size, dpi);
            Start(LaunchLine());
            return "start";
        }
        // An open menu is used nine times in ten; otherwise the event falls through to the general
        // actions, which may tap outside it.
        if (seen.menu && !dice.OneIn(10))
            return PickFromMenu();
        if ((seen.dialog || seen.front == u"PropertiesView" || seen.front == u"SlideshowView") && dice.OneIn(5)) {
            Press(VK_ESCAPE); // there is more to break elsewhere
            return "back";
        }
        if (seen.dialog && dice.OneIn(2))
            return WorkDialog();

        // The weights are relative and add up to 952, so "tap" comes up in about 23 percent of
        // these draws and "close" once in 952. Changing a weight or the order changes what a given
        // seed does.
        const Action actions[] = {
            {220, "tap", [&] { Tap(Somewhere()); }},
            {25, "double tap", [&] { OnePlace(DoubleTap); }},
            {40, "hold", [&] { OnePlace(Hold); }},
            {50, "drag", [&] { Swipe(); }},
            {8, "pen down", [&] { PenDown(Somewhere()); }},
            {8, "pen move", [&] { PenMove(Somewhere()); }},
            {20, "pen up", [&] { PenUp(); }},
            {200, "arrow",
             [&] {
                 Press(dice.Pick({VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}));
             }},
            {60, "enter", [&] { Press(VK_RETURN); }},
            {20, "back", [&] { Press(VK_ESCAPE); }},
            {25, "left soft key", [&] { Press(VK_F1); }},
            {130, "right soft key", [&] { Press(VK_F2); }},
            {70, "a moment", [&] { Wait(dice.OneIn(3) ? 110 : dice.Below(15)); }},
            {40, "a while", [&] { Skip(dice.OneIn(4) ? 3100 : 1000); }},
            {8, "scroll", [&] { Scroll(); }},
            {12, "turn", [&] { TurnScreen(); }},
            {3, "away and back", [&] { GoAwayAndComeBack(); }},
            {12, "second start", [&] { HandOver(); }},
            {1, "close", [&] { CloseHostWindow(); }},
        };
        // The ticket lies between 0 and the sum less one, and each weight is taken off in turn
        // until it drops below zero. With 230, "tap" leaves 10 and "double tap" leaves -15, so the
        // latter is chosen. As the ticket is below the sum, the search always finds an action.
        int ticket = dice.Below(std::transform_reduce(std::begin(actions), std::end(actions), 0, std::plus(),
                                                      std::mem_fn(&Action::weight)));
        const Action& action =
            *std::ranges::find_if(actions, [&](const Action& a) { return (ticket -= a.weight) < 0; });
        action.carryOut();
        return action.name;
    }

    // Look assigns these by position, so its list has to keep this order.
    struct {
        std::u16string front;
        bool menu = false;
        bool dialog = false;
        std::u16string caption;
        std::u16string text;
    } seen;
    // Members are initialised in this order: the dice need the seed, and the intruder needs the
    // dice.
    const unsigned seed = FromEnvironment("LUMETTA_MONKEY_SEED", 1);
    Dice dice{seed};
    Intruder intruder{*this, dice};
    // Empty until the test body opens it, which has to happen before Act, since LaunchLine reads
    // the files from it.
    std::optional<Ledger> ledger;

private:
    struct Action {
        int weight;
        const char* name;
        std::function<void()> carryOut;
    };

    // Not on the title bar's close button, as a rule.
    POINT Somewhere()
    {
        const SIZE screen = platform::CurrentScreenMode().size;
        const int top = dice.OneIn(10) ? 0 : kShellBarHeight;
        return {dice.Below(screen.cx), top + dice.Below(screen.cy - top)};
    }

    // Two touches are two actions where the first could close a box.
    void OnePlace(void (*touch)(POINT)) { (seen.dialog || seen.menu ? Tap : touch)(Somewhere()); }

    void Swipe()
    {
        const POINT from = Somewhere();
        const POINT to = Somewhere();
        PenDown(from);
        // Stops halfway, with a pause of varying length, so that the gallery sees a drag and not a
        // single jump.
        PenMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        Wait(dice.Below(12));
        // One swipe in eight ends outside the screen: (100, 50) becomes (-100, -50).
        PenMove(dice.OneIn(8) ? POINT{-to.x, -to.y} : to);
        PenUp();
    }

    void Scroll()
    {
        // Eleven steps from 0.0 to 1.0, so both ends of the scroll bar are reached.
        if (IsControlShown(kScrollBarId) && !seen.menu)
            DragScrollThumb(kScrollBarId, dice.Below(11) / 10.0);
    }

    void GoAwayAndComeBack()
    {
        SwitchApplication(true);
        Wait(dice.Below(20));
        SwitchApplication(false);
    }

    std::u16string LaunchLine()
    {
        // The list dates from the last audit, so the other program may remove the chosen file
        // before the gallery opens it.
        const std::vector<std::filesystem::path> files = ledger->Files();
        const std::u16string_view from = dice.OneIn(6) ? u":from CAMERA " : u"";
        if (dice.OneIn(12))
            return u"nonsense";
        if (!files.empty() && dice.OneIn(6))
            return Format(u"%s:file \"%s\" :type IMAGE", from, platform::ToDevicePath(dice.Pick(files)).value_or(u""));
        // Picks folders as the intruder does, half the time the first one, so that both meet in
        // the same place.
        const std::u16string_view folder = dice.OneIn(2) ? Intruder::kFolders[0] : dice.Pick(Intruder::kFolders);
        return Format(u"%s:path \"%s\" :type %s", from, folder, dice.OneIn(6) ? u"MUSIC" : u"IMAGE");
    }

    // Mostly without the cost of a process.
    void HandOver()
    {
        if (dice.OneIn(40)) {
            Start(LaunchLine());
            return;
        }
        // Gives the parsed request straight to the running window. SendMessage returns only after
        // the message is handled, so the request can live on the stack.
        StartOnUi([line = LaunchLine()] {
            const LaunchRequest request = ParseLaunchParameters(line);
            const COPYDATASTRUCT data{COPYDATA_LAUNCH_REQUEST, sizeof request, &request};
            SendMessage(CMainWnd::getInstance()->GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        });
    }

    std::string PickFromMenu()
    {
        // These entries lead to the rarer paths, so one of them is taken when the menu offers it
        // and any other entry when not.
        const QString favourite = dice.Pick({"Crop", "Edit Image", "Paste", "Edit", "Today Background"});
        std::string picked;
        // Stays Escape if there is no menu any more or no entry that can be used.
        WPARAM key = VK_ESCAPE;
        StartOnUi([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QList<QAction*> entries = menu ? menu->actions() : QList<QAction*>();
            // Disabled entries and separators cannot be chosen, and picking one would waste the
            // event.
            entries.removeIf([](const QAction* entry) { return !entry->isEnabled() || entry->isSeparator(); });
            if (entries.empty())
                return;
            const auto liked = std::ranges::find(entries, favourite, &QAction::text);
            QAction* entry = liked != entries.end() ? *liked : dice.Pick(entries);
            picked = entry->text().toStdString();
            // Down opens a submenu, whose entries are left to a later event; Return carries out a
            // plain entry.
            key = entry->menu() ? VK_DOWN : VK_RETURN;
            menu->setActiveAction(entry);
        });
        Press(key);
        return "menu " + picked;
    }

    std::string WorkDialog()
    {
        // Among these are names that are empty, hold a slash or mean the parent folder, and "a1"
        // and "A1", which differ only in case.
        if (dice.OneIn(3)) {
            Type(dice.Pick({u"", u"a1", u"A1", u"Sub", u" x", u"..", u"a/b", u"tmp"}));
            return "type";
        }
        // One answer in four refuses. The others prefer Yes and fall back to OK, and a button that
        // is not shown is not tapped.
        const int button = dice.OneIn(4) ? dice.Pick({IDNO, IDCANCEL}) : IsControlShown(IDYES) ? IDYES : IDOK;
        if (IsControlShown(button))
            TapControl(button);
        return "answer " + std::to_string(button);
    }

    // Initialised before the constructor's body replaces PATH, so it holds the value to restore.
    QByteArray m_path = qgetenv("PATH");
    PhoneRecorder m_recorder;
};

TEST_F(Monkey, BreaksNothingAndLosesNoFile)
{
    const unsigned events = FromEnvironment("LUMETTA_MONKEY_EVENTS", kShortRun);
    const bool tracing = std::getenv("LUMETTA_TRACE") != nullptr;
    std::printf("To repeat this run: LUMETTA_MONKEY_SEED=%u LUMETTA_MONKEY_EVENTS=%u\n", seed, events);
    std::fflush(stdout);

    ledger.emplace(std::vector{DeviceFolder(), CardFolder()});
    std::map<std::u16string, int> visits;
    // Ends at the first failure, so that the story printed with it names the event to blame.
    for (unsigned event = 0; event < events && !HasFailure(); ++event) {
        // Renewed here, so the limit applies to one event and not to the whole run.
        alarm(kSecondsUntilHung);
        Look();
        // Must come before the action, which may close the very box that grants the licence.
        const Licence licence = CurrentLicence();
        const std::u16string place = seen.dialog ? seen.caption : seen.front;
        ++visits[place];

        // About one event in twelve has company. The deed is planned here, before Act throws its
        // dice, so the order of the draws does not depend on the threads.
        const Intruder::Deed deed = dice.OneIn(12) ? intruder.Plan(*ledger) : Intruder::Deed();
        std::jthread other = deed.carryOut ? std::jthread(deed.carryOut) : std::jthread();
        const std::string action = Act();
        // Assigning an empty thread joins the old one. Without that, the audit could look at files
        // while the deed is still changing them.
        other = {};

        const std::string story = "event " + std::to_string(event) + ": " + action + " in " + ToUtf8(place);
        if (tracing)
            std::fprintf(stderr, "== %s %s\n", story.c_str(), testing::PrintToString(deed.touched).c_str());
        // The paths of the deed are excused, and whatever else changed has to be covered by the
        // licence.
        EXPECT_EQ(ledger->Audit(licence, deed.touched), std::vector<std::string>()) << story;
        ClearDebugOutput();
    }
    // Shows which screens the run reached, and so whether it exercised much of the gallery.
    for (const auto& [place, count] : visits)
        std::printf("%8d events in %s\n", count, place.empty() ? "no window" : ToUtf8(place).c_str());
}

} // namespace
