// The real program, as a user or a script starts it.
#include "media/common/CommonUtils.h"
#include "platform/files/Descriptor.h"
#include "platform/host/Instance.h"
#include "resources/ResourceIds.h"
#include "tests/host/Desktop.h"
#include "tests/support/FullPipe.h"
#include "tools/videos/VideoWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <fstream>
#include <list>
#include <optional>
#include <span>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr QRgb kRed = 0xFFE00000;
constexpr QRgb kBlue = 0xFF0000E0;
constexpr QRgb kMenuFill = 0xFF26262F;
constexpr QRgb kBoxFill = 0xFFFFFFFF;
constexpr int kEndPatience = 10'000;
constexpr uid_t kAnotherUser = 65534;
// A start under a sanitizer, among the many that the tests make at once, takes several times as long.
constexpr int kSlowdown = std::string_view(LUMETTA_SANITIZERS).empty() ? 1 : 5;
// Within which a second start gives up a running instance that does not answer.
constexpr std::chrono::seconds kWithinTheBound(platform::Instance::kAnswerPatienceSeconds + 5);

// Counts the windows that come onto a display from now on, however briefly they stay.
class MapWatch {
public:
    explicit MapWatch(const QString& display) : m_connection(xcb_connect(qPrintable(display), nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        std::free(xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, root, XCB_CW_EVENT_MASK, &events)));
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    ~MapWatch() { xcb_disconnect(m_connection); }

    int Count()
    {
        // The reply comes after every event that the server had sent before it.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            m_count += (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
            std::free(event);
        }
        return m_count;
    }

private:
    xcb_connection_t* m_connection;
    int m_count = 0;
};

// Another client of the display, which does to the gallery's window what a window manager or a tool may do.
class OtherClient {
public:
    explicit OtherClient(const QString& display)
        : m_connection(xcb_connect(qPrintable(display), nullptr)),
          m_screen(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data)
    {
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    ~OtherClient() { xcb_disconnect(m_connection); }

    // As a window manager minimizes it: it says that the window is an icon, and unmaps it.
    void Minimize(xcb_window_t window)
    {
        constexpr std::uint32_t kIconicState[] = {3, XCB_NONE};
        const xcb_atom_t state = Atom("WM_STATE");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, state, state, 32, 2, kIconicState);
        xcb_unmap_window(m_connection, window);
        Sync();
    }

    // A window of its own over the whole display, with the keyboard.
    void Cover()
    {
        const xcb_window_t cover = xcb_generate_id(m_connection);
        const std::uint32_t black = m_screen->black_pixel;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, cover, m_screen->root, 0, 0, m_screen->width_in_pixels,
                          m_screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL, &black);
        xcb_map_window(m_connection, cover);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, cover, XCB_CURRENT_TIME);
        Sync();
    }

    // The windows in sight, from the back to the front.
    std::vector<xcb_window_t> Stacking()
    {
        std::vector<xcb_window_t> shown;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_screen->root), nullptr);
        const std::span children(xcb_query_tree_children(tree), tree ? xcb_query_tree_children_length(tree) : 0);
        for (const xcb_window_t child : children) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, child), nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                shown.push_back(child);
            std::free(attributes);
        }
        std::free(tree);
        return shown;
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    void Sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
};

// A running instance that answers so many of a second start's packets (hello, the raise, the request) and then ends,
// falls silent, or hangs up and takes the next connection. It takes the place of one that ended by a kill, and ends as
// one does, letting its lock and socket go. One that does not listen holds the lock alone, as one stopped on its way.
class FakeInstance {
public:
    static constexpr std::size_t kPacketSize = 2060; // its kind, value and size, and 1024 characters
    enum class Then { Ends, FallsSilent, HangsUp };

    // What it answers after hello is `later`, by default an answer that says nothing.
    FakeInstance(const QString& socketPath, std::vector<char> hello, int answered, Then then, bool listens = true,
                 std::vector<char> later = std::vector<char>(kPacketSize))
        : m_lock(open(qPrintable(QString(socketPath).replace(".socket", ".lock")), O_RDWR | O_CLOEXEC)),
          m_listener(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)), m_socketPath(socketPath.toStdString())
    {
        EXPECT_EQ(flock(m_lock.Get(), LOCK_EX | LOCK_NB), 0);
        unlink(m_socketPath.c_str());
        if (!listens)
            return;
        sockaddr_un address{AF_UNIX};
        qstrncpy(address.sun_path, m_socketPath.c_str(), sizeof address.sun_path);
        EXPECT_EQ(bind(m_listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(m_listener.Get(), 1), 0);
        m_thread = std::jthread([this, answers = std::array{std::move(hello), std::move(later)}, answered,
                                 then](const std::stop_token& stop) { Serve(stop, answers, answered, then); });
    }

    // How many connections it has taken.
    int Connections() const { return m_connections; }

private:
    void Serve(const std::stop_token& stop, const std::array<std::vector<char>, 2>& answers, int answered, Then then)
    {
        constexpr int kPoll = 20;
        const auto await = [&](int file) {
            pollfd waiting{file, POLLIN, 0};
            while (!stop.stop_requested() && poll(&waiting, 1, kPoll) == 0) {
            }
            return !stop.stop_requested();
        };
        platform::Descriptor peer;
        do {
            if (!await(m_listener.Get()))
                return;
            peer = platform::Descriptor(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            ++m_connections;
            std::vector<char> packet(kPacketSize);
            for (int count = 0; await(peer.Get()) && recv(peer.Get(), packet.data(), packet.size(), 0) > 0; ++count) {
                if (count == answered)
                    break;
                const std::vector<char>& answer = answers[count == 0 ? 0 : 1];
                send(peer.Get(), answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            if (then == Then::HangsUp)
                peer = platform::Descriptor();
        } while (then == Then::HangsUp);
        if (then == Then::Ends) {
            unlink(m_socketPath.c_str());
            m_listener = platform::Descriptor();
            peer = platform::Descriptor();
            m_lock = platform::Descriptor();
        }
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(kPoll));
    }

    platform::Descriptor m_lock;
    platform::Descriptor m_listener;
    std::string m_socketPath;
    std::atomic<int> m_connections = 0;
    std::jthread m_thread; // last, so that it ends before what it uses
};

class Program : public testing::Test {
protected:
    // A run that is killed has no other chance to fail on what a sanitizer found in it. A run whose display has
    // gone with its test is given the time to end, and to report what it found on the way out.
    ~Program() override
    {
        for (ChildProcess& process : m_processes) {
            process.WaitForEnd(std::chrono::milliseconds(kEndPatience));
            EXPECT_EQ(process.Errors().find("Sanitizer:"), std::string::npos) << process.Errors();
        }
    }

    QString Path(const QString& name) const { return m_home.filePath(name); }

    // A folder with one picture of one colour; gives the picture.
    QString MakePicture(const QString& folder, QRgb color) const
    {
        QDir().mkpath(Path(folder));
        QImage picture(600, 600, QImage::Format_RGB32);
        picture.fill(color);
        picture.save(Path(folder + "/it's \"a\" :type.png"));
        return Path(folder + "/it's \"a\" :type.png");
    }

    ChildProcess& Start(const QStringList& arguments, const QString& display = {}, int errors = -1,
                        bool streamsClosed = false)
    {
        std::vector<std::string> environment{"HOME=" + Path("").toStdString(), "TMPDIR=" + Path("").toStdString(),
                                             "LANG=C.UTF-8", "DISPLAY=" + display.toStdString(),
                                             "ASAN_OPTIONS=detect_leaks=0"};
        const std::string runtimeFolder = runtime.value_or(Path("").toStdString());
        if (!runtimeFolder.empty())
            environment.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
        return m_processes.emplace_back(Words(program, arguments),
                                        ChildProcess::Settings{.environment = environment,
                                                               .keepsOwnEnvironment = false,
                                                               .errors = errors,
                                                               .closesStandardStreams = streamsClosed});
    }

    // Runs a tool in the home folder. A failure comes with its output.
    testing::AssertionResult Succeeds(const QString& tool, const QStringList& arguments = {}) const
    {
        return RunsToSuccess(Words(tool, arguments), {.folder = Path("").toStdString()});
    }

    // Lines for a user, in which no name breaks a line or drives the terminal.
    static testing::AssertionResult HasLines(const std::string& errors, std::ptrdiff_t count)
    {
        const auto isControl = [](char character) { return std::iscntrl(static_cast<unsigned char>(character)) != 0; };
        if (std::ranges::count(errors, '\n') == count && std::ranges::count_if(errors, isControl) == count &&
            errors.ends_with('\n'))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << errors;
    }

    static int StatusOf(ChildProcess& process)
    {
        return Eventually([&] { return process.HasEnded(); }) ? process.ExitStatus() : -1;
    }

    // Whether at least so many pixels of the display come to have about this colour.
    static bool Shows(const Desktop& desktop, QRgb color, int pixels)
    {
        const auto isNear = [=](QRgb pixel) { return ((pixel ^ color) & 0xC0C0C0) == 0; };
        return Eventually([&] {
            const QImage picture = desktop.Picture();
            const std::span all(reinterpret_cast<const QRgb*>(picture.constBits()), picture.width() * picture.height());
            return std::ranges::count_if(all, isNear) >= pixels;
        });
    }

    QString program = LUMETTA_PROGRAM;
    // XDG_RUNTIME_DIR, where it is not the home folder; none where empty.
    std::optional<std::string> runtime;

    QString SocketPath() const
    {
        return Path("lumetta/" + QDir(Path("lumetta")).entryList({"*.socket"}, QDir::System).value(0));
    }

    // The lock of the instance for these options, as a start without a display leaves it.
    QString LockFor(const QStringList& options)
    {
        const QDir folder(Path("lumetta"));
        const QStringList before = folder.entryList({"*.lock"}, QDir::Files);
        ChildProcess& start = Start(options);
        EXPECT_EQ(StatusOf(start), 2) << start.Errors();
        QStringList locks = folder.entryList({"*.lock"}, QDir::Files);
        locks.removeIf([&](const QString& lock) { return before.contains(lock); });
        EXPECT_EQ(locks.size(), 1) << start.Errors();
        return folder.filePath(locks.value(0));
    }

    // The first step of a second start.
    platform::Descriptor Connect() const
    {
        platform::Descriptor line(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        sockaddr_un address{AF_UNIX};
        qstrncpy(address.sun_path, qPrintable(SocketPath()), sizeof address.sun_path);
        EXPECT_EQ(connect(line.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << address.sun_path << ": " << std::strerror(errno);
        return line;
    }

    // What the running instance answers to a second start's hello.
    std::vector<char> HelloAnswer() const
    {
        const platform::Descriptor line = Connect();
        std::vector<char> packet(FakeInstance::kPacketSize);
        EXPECT_EQ(send(line.Get(), packet.data(), packet.size(), MSG_NOSIGNAL), std::ssize(packet));
        EXPECT_TRUE(
            Eventually([&] { return recv(line.Get(), packet.data(), packet.size(), 0) == std::ssize(packet); }));
        return packet;
    }

private:
    static std::vector<std::string> Words(const QString& program, const QStringList& arguments)
    {
        std::vector<std::string> words{program.toStdString()};
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        return words;
    }

    QTemporaryDir m_home;
    std::list<ChildProcess> m_processes;
};

TEST_F(Program, RefusesInOneLine)
{
    const QString picture = MakePicture("here", kRed);
    const QString oddPicture = MakePicture("here\nthere", kRed);
    MakePicture("card", kRed);
    const QStringList cases[] = {{"--wrong"},
                                 {"--screen", "240"},
                                 {"--screen", "0x400"},
                                 {"--dpi"},
                                 {"--scale", "2x"},
                                 {Path("missing")},
                                 {picture, picture},
                                 {"--card", Path("card"), picture},
                                 {"--device", picture + "/device"},
                                 {}, // no display
                                 // Names with control characters in them
                                 {"--wrong\n--right"},
                                 {Path("missing\r\nfile")},
                                 {picture, "one\ttoo many"},
                                 {"--card", Path("card"), oddPicture},
                                 {"--device", picture + "/dev\x1b[2Jice"}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        ChildProcess& process = Start(arguments);
        EXPECT_EQ(StatusOf(process), 2);
        const std::string complaint = process.Errors();
        EXPECT_TRUE(HasLines(complaint, 1));
        EXPECT_EQ(complaint.find("display") != std::string::npos, arguments.empty()) << complaint;
    }
    EXPECT_EQ(StatusOf(Start({"--help"})), 0);

    // The registry's complaint names its file in the device, before the display is missed.
    QDir().mkpath(Path("dev\nice/Windows"));
    std::ofstream(Path("dev\nice/Windows/registry.ini").toStdString()) << "[HKEY_LOCAL_MACHINE\n";
    ChildProcess& damaged = Start({"--device", Path("dev\nice")});
    EXPECT_EQ(StatusOf(damaged), 2);
    EXPECT_TRUE(HasLines(damaged.Errors(), 2));
    EXPECT_NE(damaged.Errors().find("dev\\nice/Windows/registry.ini cannot be read"), std::string::npos);
}

TEST_F(Program, EndsInOneLineAndWithoutAWindowWhenWhatItIsToOpenCannotBeShown)
{
    const Desktop desktop;
    MapWatch windows(desktop.Display());
    MakePicture("files", kRed);
    for (const char* name : {"notes.txt", "report.pdf", "archive.zip", "two\nlines.txt"})
        std::ofstream(Path(QString("files/") + name).toStdString()) << "not a picture\n";
    const struct {
        QStringList arguments;
        std::string named;
    } cases[] = {
        {{Path("files/notes.txt")}, "notes.txt"},     // a document, which no view shows
        {{Path("files/report.pdf")}, "report.pdf"},   // likewise
        {{Path("files/archive.zip")}, "archive.zip"}, // of no type that the gallery knows
        {{":file", R"("\My Documents\missing.jpg")", ":type", "IMAGE"}, "missing.jpg"},
        {{":file", R"("\My Documents")", ":type", "IMAGE"}, "My Documents"}, // a folder, named as a file
        {{Path("files/two\nlines.txt")}, R"(two\nlines.txt)"},               // names that hold control characters
        {{":file", "\"\\My Documents\\b\x7f\u0085\x1b.jpg\"", ":type", "IMAGE"}, R"(b\x7f\x85\x1b.jpg)"},
    };
    for (const auto& [arguments, named] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const int shownBefore = windows.Count();
        ChildProcess& process = Start(arguments, desktop.Display());
        EXPECT_EQ(StatusOf(process), 1);
        const std::string complaint = process.Errors();
        EXPECT_TRUE(HasLines(complaint, 1));
        EXPECT_NE(complaint.find(named), std::string::npos) << complaint;
        EXPECT_TRUE(complaint.ends_with(": cannot be shown\n")) << complaint;
        EXPECT_EQ(windows.Count(), shownBefore);
    }

    // Handed to a running instance, a file that cannot be shown still ends that instance as before, and no start
    // reports it as its own.
    ChildProcess& running = Start({Path("files")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    EXPECT_GT(windows.Count(), 0);
    ChildProcess& second = Start({Path("files/notes.txt")}, desktop.Display());
    EXPECT_EQ(StatusOf(second), 0);
    EXPECT_EQ(StatusOf(running), 0);
    EXPECT_EQ(second.Errors() + running.Errors(), "");
}

TEST_F(Program, BrowsesAHostFolderOpensAPictureTurnsAndEndsInSilence)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    ChildProcess& process = Start({Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    const QRect window = desktop.WindowRect();
    EXPECT_EQ(window.size(), QSize(480, 800));

    const auto tap = [&](int x, int y) {
        const QPoint point = desktop.WindowRect().topLeft() + 2 * QPoint(x, y);
        desktop.Do({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    };
    desktop.Do({"windowfocus", "--sync", desktop.Windows().value(0)});
    tap(40, 85);
    EXPECT_TRUE(Shows(desktop, kRed, 400 * 400));
    desktop.Do({"key", "ctrl+r", "F1"});
    ASSERT_TRUE(Eventually([&] { return desktop.WindowRect().size() == QSize(800, 480); }));

    tap(385, 13);
    EXPECT_EQ(StatusOf(process), 0);
    EXPECT_EQ(process.Errors(), "");
    EXPECT_TRUE(QDir(Path(".local/share/lumetta/device/My Documents/My Pictures")).exists());
}

TEST_F(Program, TheWheelScrollsAndTheRightButtonHolds)
{
    const Desktop desktop;
    const QString blue = MakePicture("photos", kBlue);
    std::filesystem::last_write_time(blue.toStdString(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const QString red = MakePicture("elsewhere", kRed);
    for (int cell = 0; cell < 12; ++cell)
        QFile::copy(red, Path(QString("photos/%1.png").arg(cell)));
    Start({"--scale", "1", Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));

    const QPoint lastRow = desktop.WindowRect().topLeft() + QPoint(40, 290);
    desktop.Do({"windowfocus", "--sync", desktop.Windows().value(0)});
    desktop.Do({"mousemove", QString::number(lastRow.x()), QString::number(lastRow.y()), "click", "5"});
    ASSERT_TRUE(Shows(desktop, kBlue, 60 * 60));

    desktop.Do({"click", "3"});
    ASSERT_TRUE(Eventually([&] { return desktop.Picture().pixel(lastRow + QPoint(2, 2)) == kMenuFill; }));
    desktop.Do({"key", "Down", "Return"}); // "Delete"
    ASSERT_TRUE(Shows(desktop, kBoxFill, 100 * 100));
    desktop.Do({"key", "Return"});
    EXPECT_TRUE(Eventually([&] { return !QFile::exists(blue); }));
}

TEST_F(Program, SimultaneousStartsEndAsOneInstanceThatTakesRequestsAndIsNotMissedWhenKilled)
{
    const Desktop desktop;
    const QString red = MakePicture("card/red", kRed);
    const QString blue = MakePicture("card/blue", kBlue);
    std::vector<ChildProcess*> running;
    for (int start = 0; start < 4; ++start)
        running.push_back(&Start({"--card", Path("card"), Path("card/red")}, desktop.Display()));
    ASSERT_TRUE(Eventually([&] {
        std::erase_if(running, [](ChildProcess* process) { return process->HasEnded() && process->ExitStatus() == 0; });
        return running.size() == 1;
    }));
    EXPECT_TRUE(Shows(desktop, kRed, 100 * 100));
    EXPECT_EQ(desktop.Windows().size(), 1);

    EXPECT_EQ(StatusOf(Start({"--card", Path("card"), blue})), 0) << "a second start needs no display";
    EXPECT_TRUE(Shows(desktop, kBlue, 400 * 400));

    running[0]->Signal(SIGKILL);
    running[0]->WaitForEnd();
    Start({"--card", Path("card"), red}, desktop.Display());
    EXPECT_TRUE(Shows(desktop, kRed, 400 * 400));
}

// As when the desktop session ends, or a remote display drops.
TEST_F(Program, EndsInOneLineWhenItsDisplayGoesAndStartsAgainOnAnother)
{
    MakePicture("photos", kRed);
    constexpr std::chrono::seconds kWithinAnEnd(2);
    const struct {
        const char* name;
        bool inViewer;
        bool errorsFull; // standard error a pipe that is full and that nobody reads
    } cases[] = {
        {"in the browser", false, false},
        {"in the viewer", true, false},
        {"in the browser, into a full pipe", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FullPipe> unread;
        if (c.errorsFull)
            unread.emplace();
        std::optional<Desktop> desktop(std::in_place);
        ChildProcess& process = Start({Path("photos")}, desktop->Display(), unread ? unread->Writing() : -1);
        ASSERT_TRUE(Shows(*desktop, kRed, 100 * 100));
        if (c.inViewer) {
            const QPoint picture = desktop->WindowRect().topLeft() + QPoint(80, 170);
            desktop->Do({"mousemove", QString::number(picture.x()), QString::number(picture.y()), "click", "1"});
            ASSERT_TRUE(Shows(*desktop, kRed, 400 * 400));
        }

        desktop.reset();
        ASSERT_TRUE(process.WaitForEnd(kWithinAnEnd)) << "still running";
        EXPECT_EQ(process.ExitStatus(), 1) << "signal " << process.EndingSignal();
        if (c.errorsFull)
            continue;
        const std::string complaint = process.Errors();
        EXPECT_EQ(std::ranges::count(complaint, '\n'), 1) << complaint;
        EXPECT_NE(complaint.find("display"), std::string::npos) << complaint;
    }
    const Desktop another;
    Start({Path("photos")}, another.Display());
    EXPECT_TRUE(Shows(another, kRed, 100 * 100));
}

// However standard error is, a line on the way out neither waits for it nor ends the gallery by a signal.
TEST_F(Program, EndsInTimeAndWithItsOwnStatusWhereStandardErrorTakesNothing)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    std::ofstream(Path("photos/notes.txt").toStdString()) << "not a picture\n";
    constexpr std::chrono::seconds kWithinAnEnd(2 * kSlowdown);
    enum class End { NoDisplay, BadOption, NothingShown, WindowDestroyed };
    const struct {
        const char* name;
        End end;
        bool readerGone; // else a pipe that is full and that nobody reads
        int status;
    } cases[] = {
        {"no display, into a full pipe", End::NoDisplay, false, 2},
        {"no display, into a pipe whose reader has gone", End::NoDisplay, true, 2},
        {"a bad option, into a full pipe", End::BadOption, false, 2},
        {"a bad option, into a pipe whose reader has gone", End::BadOption, true, 2},
        {"nothing to show, into a full pipe", End::NothingShown, false, 1},
        {"nothing to show, into a pipe whose reader has gone", End::NothingShown, true, 1},
        {"its window destroyed, into a full pipe", End::WindowDestroyed, false, 1},
        {"its window destroyed, into a pipe whose reader has gone", End::WindowDestroyed, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FullPipe> full;
        platform::Descriptor readerless;
        if (c.readerGone) {
            int ends[2] = {-1, -1};
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            close(ends[0]);
            readerless = platform::Descriptor(ends[1]);
        } else {
            full.emplace();
        }
        const int errors = c.readerGone ? readerless.Get() : full->Writing();
        const QStringList arguments = c.end == End::BadOption      ? QStringList{"--wrong"}
                                      : c.end == End::NothingShown ? QStringList{Path("photos/notes.txt")}
                                                                   : QStringList{Path("photos")};
        ChildProcess& process = Start(arguments, c.end == End::NoDisplay ? QString() : desktop.Display(), errors);
        if (c.end == End::WindowDestroyed) {
            ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
            desktop.Do({"windowclose", desktop.Windows().value(0)});
        }
        if (!process.WaitForEnd(kWithinAnEnd)) {
            ADD_FAILURE() << "still running";
            process.Signal(SIGKILL);
            continue;
        }
        EXPECT_EQ(process.ExitStatus(), c.status) << "signal " << process.EndingSignal();
    }
}

// Where the display goes while the gallery starts, the line of Qt's or of a library below it that comes before the end
// is written as the gallery's own.
TEST_F(Program, EndsInTimeWhenTheDisplayGoesAsItStartsWhereStandardErrorTakesNothing)
{
    MakePicture("photos", kRed);
    constexpr std::chrono::seconds kWithinAnEnd(2 * kSlowdown);
    constexpr int kMoments = 16;
    constexpr auto kStep = std::chrono::microseconds(1500); // the moments span the first 24 ms
    for (const bool readerGone : {false, true}) {
        for (int moment = 0; moment < kMoments; ++moment) {
            SCOPED_TRACE(std::string(readerGone ? "a pipe whose reader has gone" : "a full pipe") + ", after " +
                         std::to_string(moment * kStep.count()) + " µs");
            std::optional<FullPipe> full;
            platform::Descriptor readerless;
            if (readerGone) {
                int ends[2] = {-1, -1};
                ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
                close(ends[0]);
                readerless = platform::Descriptor(ends[1]);
            } else {
                full.emplace();
            }
            std::optional<Desktop> desktop(std::in_place);
            ChildProcess& process =
                Start({Path("photos")}, desktop->Display(), readerGone ? readerless.Get() : full->Writing());
            std::this_thread::sleep_for(moment * kStep);
            desktop.reset();
            if (!process.WaitForEnd(kWithinAnEnd)) {
                ADD_FAILURE() << "still running";
                process.Signal(SIGKILL);
                continue;
            }
            EXPECT_TRUE(process.ExitStatus() == 1 || process.ExitStatus() == 2)
                << "status " << process.ExitStatus() << ", signal " << process.EndingSignal();
        }
    }
}

// Started from a script as "lumetta >&- 2>&-", the gallery's own files would take the numbers of the streams.
TEST_F(Program, OpensClosedStandardStreamsOnNothingBeforeItsOwnFiles)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    constexpr std::chrono::seconds kWithinAnEnd(2);
    ChildProcess& process = Start({Path("photos")}, desktop.Display(), -1, true);
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        const auto opened =
            std::filesystem::read_symlink(QString("/proc/%1/fd/%2").arg(process.Id()).arg(stream).toStdString());
        EXPECT_EQ(opened, "/dev/null") << "stream " << stream;
    }

    // The line of its end goes nowhere, and into none of its files.
    desktop.Do({"windowclose", desktop.Windows().value(0)});
    ASSERT_TRUE(process.WaitForEnd(kWithinAnEnd)) << "still running";
    EXPECT_EQ(process.ExitStatus(), 1) << "signal " << process.EndingSignal();
    for (const QString& name : QDir(Path("lumetta")).entryList(QDir::Files))
        EXPECT_EQ(QFileInfo(Path("lumetta/" + name)).size(), 0) << name.toStdString();
}

// As some tools and desktops do. Closed by the window manager, the gallery ends as its user says.
TEST_F(Program, EndsInOneLineWhenAnotherProgramDestroysItsWindowAndShowsItsOwnAtTheNextStart)
{
    const Desktop desktop;
    const QString red = MakePicture("photos", kRed);
    constexpr std::chrono::seconds kWithinAnEnd(2);
    ChildProcess& process = Start({Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));

    desktop.Do({"windowclose", desktop.Windows().value(0)});
    ASSERT_TRUE(process.WaitForEnd(kWithinAnEnd)) << "still running";
    EXPECT_EQ(process.ExitStatus(), 1) << "signal " << process.EndingSignal();
    EXPECT_TRUE(HasLines(process.Errors(), 1));
    EXPECT_NE(process.Errors().find("window"), std::string::npos) << process.Errors();

    ChildProcess& next = Start({red}, desktop.Display());
    EXPECT_TRUE(Shows(desktop, kRed, 400 * 400));
    EXPECT_EQ(desktop.Windows().size(), 1);
    EXPECT_FALSE(next.HasEnded());
}

// A hand-over is for the user to see, whatever another program did to the window meanwhile.
TEST_F(Program, AHandOverShowsTheWindowMappedRaisedAndActiveWhateverAnotherProgramDid)
{
    const Desktop desktop;
    OtherClient other(desktop.Display());
    const QString pictures[] = {MakePicture("card/red", kRed), MakePicture("card/blue", kBlue)};
    const QRgb colors[] = {kRed, kBlue};
    Start({"--card", Path("card"), Path("card/red")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    const QString window = desktop.Windows().value(0);
    const auto focus = [&] { return desktop.Do({"getwindowfocus"}).trimmed(); };
    const struct {
        const char* name;
        std::function<void()> meddle;
    } cases[] = {
        {"unmapped",
         [&] {
             desktop.Do({"windowunmap", "--sync", window});
         }},
        {"minimized", [&] { other.Minimize(window.toUInt()); }},
        {"covered by another window with the keyboard", [&] { other.Cover(); }},
    };
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.meddle();
        EXPECT_TRUE(Eventually([&] { return focus() != window; }));
        shown = 1 - shown;
        EXPECT_EQ(StatusOf(Start({"--card", Path("card"), pictures[shown]})), 0);
        EXPECT_TRUE(Shows(desktop, colors[shown], 400 * 400));
        EXPECT_EQ(desktop.Windows(), QStringList{window});
        EXPECT_TRUE(Eventually([&] { return focus() == window; })) << focus().toStdString();
    }
}

// The menu stays in front of the window that the hand-over raised, and what is asked comes once the user closes it.
TEST_F(Program, AHandOverUnderTheMenuLeavesItInSightAndIsCarriedOutOnceItCloses)
{
    const Desktop desktop;
    OtherClient other(desktop.Display());
    MakePicture("card/red", kRed);
    const QString blue = MakePicture("card/blue", kBlue);
    Start({"--card", Path("card"), Path("card/red")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    const QString window = desktop.Windows().value(0);
    desktop.Do({"windowfocus", "--sync", window});
    ASSERT_TRUE(Eventually([&] { return desktop.Do({"getwindowfocus"}).trimmed() == window; }));
    desktop.Do({"key", "F2"});
    ASSERT_TRUE(Eventually([&] { return other.Stacking().size() == 2; })) << "no menu";

    EXPECT_EQ(StatusOf(Start({"--card", Path("card"), blue})), 0);
    const std::vector<xcb_window_t> stacking = other.Stacking();
    ASSERT_EQ(stacking.size(), 2U) << "the menu has closed";
    EXPECT_EQ(stacking.front(), window.toUInt()) << "the menu is behind the window";

    desktop.Do({"key", "Escape"});
    EXPECT_TRUE(Shows(desktop, kBlue, 400 * 400));
}

// A second start whose running instance goes away takes its place; one whose instance falls silent says so in time.
TEST_F(Program, ASecondStartNeverSucceedsWhereTheRunningInstanceDidNotTakeItsRequest)
{
    const Desktop desktop;
    MakePicture("card/red", kRed);
    const QString blue = MakePicture("card/blue", kBlue);
    const struct {
        const char* name;
        int answered; // of hello, the raise and the request
        bool ends;    // or else it falls silent, and the second start ends at once
    } cases[] = {
        {"it ends before it answers hello", 0, true},    {"it ends after hello", 1, true},
        {"it ends when it has the request", 2, true},    {"it never answers", 0, false},
        {"it answers hello and then nothing", 1, false}, {"it answers the raise and then nothing", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess& real = Start({"--card", Path("card"), Path("card/red")}, desktop.Display());
        ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
        std::vector<char> hello = HelloAnswer();
        real.Signal(SIGKILL);
        real.WaitForEnd();
        const FakeInstance fake(SocketPath(), std::move(hello), c.answered,
                                c.ends ? FakeInstance::Then::Ends : FakeInstance::Then::FallsSilent);

        ChildProcess& second = Start({"--card", Path("card"), blue}, desktop.Display());
        if (c.ends) {
            EXPECT_TRUE(Shows(desktop, kBlue, 400 * 400));
            EXPECT_EQ(desktop.Windows().size(), 1);
            EXPECT_FALSE(second.HasEnded()) << "status " << second.ExitStatus();
            second.Signal(SIGTERM);
        } else if (!second.WaitForEnd(kWithinTheBound)) {
            ADD_FAILURE() << "still running";
            second.Signal(SIGKILL);
        } else {
            EXPECT_EQ(second.ExitStatus(), 2);
            EXPECT_TRUE(HasLines(second.Errors(), 1));
            EXPECT_NE(second.Errors().find("does not answer"), std::string::npos) << second.Errors();
        }
        second.WaitForEnd();
    }
}

// The answer to hello that a running instance gives: where the class name ends, unless elsewhere, and the class name
// and the title.
std::vector<char> HelloNaming(std::u16string_view className, std::u16string_view title,
                              std::optional<std::uint32_t> classEnd = std::nullopt)
{
    std::vector<char> packet(FakeInstance::kPacketSize);
    const std::u16string names = std::u16string(className) + std::u16string(title);
    const std::uint32_t head[] = {0, classEnd.value_or(static_cast<std::uint32_t>(className.size())),
                                  static_cast<std::uint32_t>(names.size() * sizeof(char16_t))};
    std::memcpy(packet.data(), head, sizeof head);
    std::memcpy(packet.data() + sizeof head, names.data(), names.size() * sizeof(char16_t));
    return packet;
}

// Nothing that the running instance answers, or fails to, runs the gallery in a second start, which has no display,
// or keeps it waiting longer than for an answer. The cases run side by side, as two wait out that time.
TEST_F(Program, ASecondStartEndsInOneLineInTimeWhereTheRunningInstanceGivesNothingThatItCanUse)
{
    using Then = FakeInstance::Then;
    const struct {
        const char* name;
        std::vector<char> hello;
        int answered;
        Then then;
        bool listens;
        const char* says;
        bool atOnce; // or else it may be starting or ending, and is waited for
        std::vector<char> later = std::vector<char>(FakeInstance::kPacketSize);
    } cases[] = {
        {"it names another window", HelloNaming(u"Foo", u"Bar"), 1, Then::FallsSilent, true,
         "the running instance's window (class \"Foo\", title \"Bar\") is not this program's (class \"", true},
        {"its class name ends beyond its names", HelloNaming(u"Foo", u"Bar", 1000), 1, Then::FallsSilent, true,
         "malformed", true},
        {"it answers with garbage", std::vector<char>(FakeInstance::kPacketSize, '\xA5'), 1, Then::FallsSilent, true,
         "malformed", true},
        {"it answers with a short packet", std::vector<char>(10), 1, Then::FallsSilent, true, "malformed", true},
        {"it answers the raise with a short packet", HelloNaming(LoadText(IDS_APP_CLASS), LoadText(IDS_APP_TITLE)), 2,
         Then::FallsSilent, true, "malformed", true, std::vector<char>(10)},
        {"it hangs up on each hello", std::vector<char>(), 0, Then::HangsUp, true, "hangs up without an answer", false},
        {"it holds the lock with no socket", std::vector<char>(), 0, Then::FallsSilent, false,
         "holds its lock but takes no connection", false},
    };
    std::list<FakeInstance> fakes;
    std::vector<QStringList> options;
    for (const auto& c : cases) {
        options.push_back({"--device", Path(QString("device%1").arg(options.size()))});
        const QString socket = LockFor(options.back()).replace(".lock", ".socket");
        fakes.emplace_back(socket, c.hello, c.answered, c.then, c.listens, c.later);
    }
    const auto begun = std::chrono::steady_clock::now();
    std::vector<ChildProcess*> starts;
    for (const QStringList& words : options)
        starts.push_back(&Start(words));
    auto fake = fakes.begin();
    for (std::size_t i = 0; i < std::size(cases); ++i, ++fake) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        ChildProcess& start = *starts[i];
        const auto left = begun + kWithinTheBound - std::chrono::steady_clock::now();
        if (!start.WaitForEnd(std::chrono::duration_cast<std::chrono::milliseconds>(left))) {
            ADD_FAILURE() << "still running";
            start.Signal(SIGKILL);
            start.WaitForEnd();
            continue;
        }
        const auto took = std::chrono::steady_clock::now() - begun;
        EXPECT_EQ(start.EndingSignal(), 0);
        EXPECT_EQ(start.ExitStatus(), 2);
        EXPECT_TRUE(HasLines(start.Errors(), 1));
        EXPECT_NE(start.Errors().find(c.says), std::string::npos) << start.Errors();
        if (c.atOnce) {
            EXPECT_LT(took, std::chrono::seconds(platform::Instance::kAnswerPatienceSeconds)) << "it waited in vain";
        }
        // Connecting again every few milliseconds would make about a thousand connections in that time.
        if (c.then == Then::HangsUp) {
            EXPECT_GE(fake->Connections(), 10);
            EXPECT_LE(fake->Connections(), 60);
        }
    }
}

// The number of the system call in which another process is, or -1 where it runs.
int SystemCallOf(pid_t process)
{
    QFile call(QString("/proc/%1/syscall").arg(process));
    return call.open(QFile::ReadOnly) ? call.readAll().split(' ').value(0).toInt() : -1;
}

// The real gallery, stopped while a second start waits for the answer to its hello, and then ended by a signal or left
// stopped. What comes after hello is the fake instance's.
TEST_F(Program, ASecondStartTakesThePlaceOfAGalleryEndedInTheMiddleOfItsHandOver)
{
    const Desktop desktop;
    MakePicture("card/red", kRed);
    const QString blue = MakePicture("card/blue", kBlue);
    const struct {
        const char* name;
        int signal; // or none, and it stays stopped
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"stopped", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess& running =
            Start({"--device", Path("device"), "--card", Path("card"), Path("card/red")}, desktop.Display());
        ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
        // Stopped with the registry in hand, it would keep the second start from coming to the hand-over at all.
        ASSERT_TRUE(Eventually([&] {
            const QSettings registry(Path("device/Windows/registry.ini"), QSettings::IniFormat);
            return registry.value("HKEY_CURRENT_USER/Software/Halvorn/Pelorin/Loading") == "dword:0";
        }));
        running.Signal(SIGSTOP);
        ChildProcess& second = Start({"--device", Path("device"), "--card", Path("card"), blue}, desktop.Display());
        // Its first system call that waits for the other side is the one for the answer to hello.
        ASSERT_TRUE(Eventually([&] { return SystemCallOf(second.Id()) == SYS_recvfrom; }))
            << "in system call " << SystemCallOf(second.Id()) << ": " << second.Errors();
        if (c.signal == 0) {
            EXPECT_TRUE(second.WaitForEnd(kWithinTheBound)) << "still running";
            second.Signal(SIGKILL);
            second.WaitForEnd();
            EXPECT_EQ(second.ExitStatus(), 2);
            EXPECT_TRUE(HasLines(second.Errors(), 1));
        } else {
            running.Signal(c.signal);
            running.Signal(SIGCONT); // which the waiting signal ends at once
            ASSERT_TRUE(running.WaitForEnd());
            EXPECT_TRUE(Shows(desktop, kBlue, 400 * 400));
            EXPECT_FALSE(second.HasEnded()) << "status " << second.ExitStatus();
            second.Signal(SIGTERM);
            second.WaitForEnd();
        }
        running.Signal(SIGKILL);
        running.WaitForEnd();
    }
}

// As a start that ended abruptly just before it put a change of the registry in place, or one that is making a change.
TEST_F(Program, RemovesWhatAnEndedStartLeftAsideAndNothingOfARunningOne)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    QDir().mkpath(Path("device/Windows"));
    // A change of the registry in the device's folder.
    const QString folders[] = {Path("device/Windows")};
    const QString lefts[] = {folders[0] + "/.lumetta-01234567890123456789.part"};
    std::ofstream(lefts[0].toStdString()) << "[HKEY_CURRENT_USER]\n";
    for (const bool isAnotherAtWork : {true, false}) {
        SCOPED_TRACE(isAnotherAtWork ? "while another is at work in the folders" : "with none at work");
        // As one of the gallery's writers holds them, while a file of its own is aside in each.
        std::vector<platform::Descriptor> held;
        for (const QString& folder : folders) {
            held.emplace_back(open(qPrintable(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ASSERT_EQ(flock(held.back().Get(), isAnotherAtWork ? LOCK_SH : LOCK_UN), 0);
        }
        ChildProcess& process = Start({"--device", Path("device"), Path("photos")}, desktop.Display());
        ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
        for (const QString& left : lefts)
            EXPECT_EQ(QFile::exists(left), isAnotherAtWork) << left.toStdString();
        process.Signal(SIGKILL);
        process.WaitForEnd();
    }
}

// Another user who could take the place of its socket, or who has taken the place of its folder, is named with the
// way out, rather than left to keep every start from going on.
TEST_F(Program, RefusesARuntimeFolderThatIsNotTheUsersAloneAndSaysWhichWhyAndWhatToDo)
{
    const QString elsewhere = Path("elsewhere");
    QDir().mkpath(elsewhere);
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* reason;
        bool needsSuperuser = false; // to give a folder away
    } cases[] = {
        {"another user's",
         [](const QString& folder) {
             mkdir(qPrintable(folder), S_IRWXU);
             chown(qPrintable(folder), kAnotherUser, kAnotherUser);
         },
         "belongs to another user", true},
        {"a link", [&](const QString& folder) { symlink(qPrintable(elsewhere), qPrintable(folder)); }, "is a link"},
        {"open to all",
         [](const QString& folder) {
             mkdir(qPrintable(folder), S_IRWXU);
             chmod(qPrintable(folder), ACCESSPERMS);
         },
         "is open to other users"},
        {"a file", [](const QString& folder) { std::ofstream(folder.toStdString()); }, "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSuperuser && geteuid() != 0)
            continue;
        const QString folder = Path(QString("runtime-") + c.name);
        QDir().mkpath(folder);
        c.make(folder + "/lumetta");
        runtime = folder.toStdString();
        ChildProcess& start = Start({"--device", Path("device")});
        EXPECT_EQ(StatusOf(start), 2);
        EXPECT_TRUE(HasLines(start.Errors(), 1));
        for (const std::string& part : {folder.toStdString() + "/lumetta " + c.reason, std::string("XDG_RUNTIME_DIR")})
            EXPECT_NE(start.Errors().find(part), std::string::npos) << start.Errors();
    }
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "a lock was made by way of the link";
}

// Where XDG_RUNTIME_DIR names no folder of the user's, as after a change of user, the lock is kept in the user's own
// folder in /tmp. That is the machine's, which other programs and tests use: the case is tried only where it is usable
// already, and the test takes away only its own device's lock.
TEST_F(Program, KeepsItsLockInTheTemporaryFolderWhereTheRuntimeFolderIsNoneOfTheUsers)
{
    const std::string shared = "/tmp/lumetta-" + std::to_string(geteuid());
    struct stat status {};
    if (lstat(shared.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        GTEST_SKIP() << shared << " is not there to use";
    const QStringList options{"--device", Path("device")};
    const std::string lock = shared + "/" + QFileInfo(LockFor(options)).fileName().toStdString();
    const QString theirs = Path("theirs");
    QDir().mkpath(theirs);
    const bool posesAsAnother = geteuid() == 0 && chown(qPrintable(theirs), kAnotherUser, kAnotherUser) == 0;
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"none", ""},
        {"a relative path", "run/user"},
        {"a folder that is not there", Path("missing").toStdString()},
        {"another user's", theirs.toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder == theirs.toStdString() && !posesAsAnother)
            continue;
        runtime = c.folder;
        ChildProcess& start = Start(options);
        EXPECT_EQ(StatusOf(start), 2);
        EXPECT_NE(start.Errors().find("cannot open a display"), std::string::npos) << start.Errors();
        EXPECT_TRUE(std::filesystem::exists(lock));
        std::filesystem::remove(lock);
        std::filesystem::remove(QString::fromStdString(lock).replace(".lock", ".socket").toStdString());
    }
    EXPECT_TRUE(QDir(theirs).isEmpty());
}

TEST_F(Program, WorksWhenInstalledAndMoved)
{
    // With a component named, the list of files that a real installation left in the build folder stays as it is.
    ASSERT_TRUE(
        Succeeds(LUMETTA_CMAKE, {"--install", LUMETTA_BUILD, "--component", "Unspecified", "--prefix", Path("usr")}));
    ASSERT_TRUE(QDir().rename(Path("usr"), Path("moved")));
    EXPECT_TRUE(Succeeds("desktop-file-validate", {"moved/share/applications/lumetta.desktop"}));
    EXPECT_EQ(QImage(Path("moved/share/icons/hicolor/128x128/apps/lumetta.png")).size(), QSize(128, 128));
    EXPECT_TRUE(QFile::exists(Path("moved/share/man/man1/lumetta.1")));

    std::ofstream(Path("mirror.c").toStdString()) << R"(
        #include <lumetta-frames.h>
        int main(void)
        {
            uint16_t row[2] = {1, 2}, mirrored[2] = {0, 0};
            return gMirrorImageRGB565(row, mirrored, 2, 1, FRAME_MIRROR_LEFT_RIGHT) != 0 || mirrored[0] != 2;
        })";
    const QString libraries = Path("moved/" LUMETTA_LIBDIR);
    QStringList options{"-xc",      "-std=c99",       "-pedantic-errors",        "-Imoved/include",
                        "mirror.c", "-L" + libraries, "-Wl,-rpath," + libraries, "-llumetta-frames"};
    if (const QString sanitizers = LUMETTA_SANITIZERS; !sanitizers.isEmpty())
        options << "-fsanitize=" + sanitizers;
    EXPECT_TRUE(Succeeds(LUMETTA_COMPILER, options));
    EXPECT_TRUE(Succeeds(Path("a.out")));

    QDir().mkpath(Path("card"));
    ASSERT_TRUE(WriteVideo(Path("card/red.mp4").toStdString(), {.colour = [](int, int, int) { return kRed; }}));
    const Desktop desktop;
    program = Path("moved/bin/lumetta");
    Start({"--card", Path("card"), ":path", R"("\Storage Card")", ":type", "VIDEO"}, desktop.Display());
    EXPECT_TRUE(Shows(desktop, kRed, 80 * 80)) << "the thumbnail needs the video module";
}

TEST_F(Program, InstallsOverTheListThatAnotherUserLeftAndListsWhatItInstalled)
{
    // As after "sudo cmake --install", for a user who then installs for himself.
    // The list is made aside, as another test may be installing at the same time.
    const std::string left = LUMETTA_BUILD "/install_manifest_Unspecified.txt";
    const std::string aside = left + ".aside";
    std::ofstream(aside) << "root's\n";
    constexpr uid_t kSomeoneElse = 12345;
    ASSERT_EQ(chown(aside.c_str(), kSomeoneElse, kSomeoneElse), 0);
    ASSERT_EQ(std::rename(aside.c_str(), left.c_str()), 0);
    ASSERT_TRUE(Succeeds("setpriv", {"--bounding-set=-all", "--inh-caps=-all", LUMETTA_CMAKE, "--install",
                                     LUMETTA_BUILD, "--component", "Unspecified", "--prefix", Path("home")}));

    QStringList installed;
    for (QDirIterator files(Path("home"), QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        installed << files.next();
    QFile list(Path("home/share/lumetta/installed-files.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList listed = QString(list.readAll()).split('\n', Qt::SkipEmptyParts);
    installed.sort();
    listed.sort();
    EXPECT_EQ(listed, installed);
    EXPECT_TRUE(listed.contains(Path("home/bin/lumetta")));
}

TEST_F(Program, ASenderThatDiesLeavesNothingLoading)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    Start({"--device", Path("device"), Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    const QString flag = "HKEY_CURRENT_USER/Software/Halvorn/Pelorin/Loading";
    const auto registry = [&] { return QSettings(Path("device/Windows/registry.ini"), QSettings::IniFormat); };
    const auto isIdle = [&] { return registry().value(flag) == "dword:0"; };
    ASSERT_TRUE(Eventually(isIdle));
    {
        const platform::Descriptor sender = Connect();
        registry().setValue(flag, "dword:1");
        EXPECT_FALSE(isIdle());
    }
    EXPECT_TRUE(Eventually(isIdle));
}

TEST_F(Program, ListensToNoOtherUser)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    Start({Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    EXPECT_EQ(std::filesystem::status(Path("lumetta").toStdString()).permissions(), std::filesystem::perms::owner_all);
    if (geteuid() != 0)
        return; // only the superuser can pose as another

    for (const QString& path : {Path(""), Path("lumetta"), SocketPath()})
        chmod(qPrintable(path), ACCESSPERMS);
    const platform::Descriptor own = Connect();
    ASSERT_EQ(seteuid(1), 0);
    const platform::Descriptor stranger = Connect();
    ASSERT_EQ(seteuid(0), 0);
    prctl(PR_SET_DUMPABLE, 1); // lost with the change of user, and needed by the leak checker

    const auto isHungUp = [](const platform::Descriptor& line) {
        char byte = 0;
        return recv(line.Get(), &byte, 1, 0) == 0;
    };
    EXPECT_TRUE(Eventually([&] { return isHungUp(stranger); }));
    EXPECT_FALSE(isHungUp(own));
}

TEST_F(Program, SleepsWhileNothingHappens)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    const ChildProcess& process = Start({Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));

    // The kernel's account of the UI thread changes whenever it runs.
    const auto account = [&] {
        QFile status(QString("/proc/%1/status").arg(process.Id()));
        status.open(QFile::ReadOnly);
        return QString(status.readAll()).split('\n').filter(QRegularExpression("^State|ctxt_switches")).join(' ');
    };
    EXPECT_TRUE(Eventually([&] {
        const QString before = account();
        QThread::msleep(1500);
        return before.contains("sleeping") && account() == before;
    }));
}

} // namespace
