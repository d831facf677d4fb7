// A library that ends the process through exit() while the gallery's windows are open, as Qt does when the display
// goes. Without a display to take away, the gallery runs in this process.
#include "platform/host/AbruptEnd.h"
#include "platform/Imaging.h"
#include "platform/files/Descriptor.h"
#include "platform/windows/MessageQueue.h"
#include "tests/host/Desktop.h"
#include "tests/support/FullPipe.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

#include <QGuiApplication>
#include <QThreadPool>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio> // before the codec's header, which needs it
#include <jpeglib.h>
#include <semaphore>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>

namespace {

constexpr int kHungStatus = 3;                             // exit() had not ended the process in the time allowed
constexpr int kDestroyedStatus = 4;                        // exit() destroyed an object in use
constexpr int kOwnStatus = 5;                              // what the caller of exit() says
constexpr SIZE kScreen{240, 400};                          // for which the program decodes a picture that it is given
constexpr auto kClockTick = std::chrono::milliseconds(50); // a file changed within a tick of its clock waits for it
constexpr auto kPatience = std::chrono::seconds(2);
constexpr DWORD kSlide = 1000; // to the next picture, whose neighbour is then decoded ahead
constexpr auto kLongestDecoding = std::chrono::seconds(10);
constexpr auto kSlowRead = std::chrono::milliseconds(500);
constexpr auto kPoll = std::chrono::milliseconds(10);

enum class Caller { None, DecodeAheadWorker, QtThread };
std::atomic<Caller> caller = Caller::None; // who calls exit() in the next decoding ahead, once

// In the time allowed, or the process ends as hung.
[[noreturn]] void ExitOn(Caller who)
{
    std::thread([] {
        std::this_thread::sleep_for(kPatience);
        std::_Exit(kHungStatus);
    }).detach();
    if (who == Caller::DecodeAheadWorker)
        std::exit(EXIT_SUCCESS);
    QThreadPool::globalInstance()->start([] { std::exit(EXIT_SUCCESS); });
    for (;;) // still decoding when the end comes
        std::this_thread::sleep_for(kPatience);
}

// As the gallery's statics that are first used after the guard is made, such as its stock pens and fonts.
struct InUse {
    ~InUse() { std::_Exit(kDestroyedStatus); }
};

// The first handler of the C library's exit(). The rest of its way, which would destroy what the test's other threads
// use, is the test process's own.
void EndAsTheCallerSaid()
{
    std::_Exit(kOwnStatus);
}

class SuddenExit : public GalleryTest {
protected:
    void MakeStaticInUse() { static const InUse inUse; }
};

// A remark that reads the display's connection, held up while it reads, and whether the guard let the connection go
// in that time.
struct SlowRead {
    std::atomic<std::thread::id> reader;
    std::binary_semaphore reading{0};
    std::atomic<bool> letGo = false;
    bool readAfterLetGo = false;
};
SlowRead slowRead;

} // namespace

// A codec that gives up, as a library may, on a thread that decodes ahead.
extern "C" boolean jpeg_start_decompress(j_decompress_ptr info)
{
    if (!platform::IsUiThread() && caller != Caller::None)
        ExitOn(caller.exchange(Caller::None));
    // The UI thread decodes on its own what no worker has begun, so it gives them the time to begin.
    const auto deadline = std::chrono::steady_clock::now() + kLongestDecoding;
    while (caller != Caller::None && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPoll);
    using Start = boolean (*)(j_decompress_ptr);
    static const auto next = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "jpeg_start_decompress"));
    return next(info);
}

// The remark's reading of the connection, in the last moment that the guard may hold it.
extern "C" int xcb_connection_has_error(xcb_connection_t* connection)
{
    if (slowRead.reader == std::this_thread::get_id()) {
        slowRead.reading.release();
        std::this_thread::sleep_for(kSlowRead);
        slowRead.readAfterLetGo = slowRead.letGo;
    }
    using HasError = int (*)(xcb_connection_t*);
    static const auto next = reinterpret_cast<HasError>(dlsym(RTLD_NEXT, "xcb_connection_has_error"));
    return next(connection);
}

namespace {

TEST_F(SuddenExit, WhileTheViewerIsOpenEndsTheGalleryAtOnceInOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the UI thread is to be there
    Write(u"\\P\\red.jpg", JpegFile(FlatPicture({320, 240}, kRed)));
    BrowseAll(u"\\P");
    Press(VK_RETURN);
    ASSERT_EQ(FrontWindowClass(), u"IMAGEMEDIAVIEW");

    // The status is the program's own: whatever the library says, this is no success.
    EXPECT_EXIT(OnUi([] {
                    const platform::AbruptEnd end;
                    std::exit(EXIT_SUCCESS);
                }),
                testing::ExitedWithCode(1), "^lumetta: [^\n]+\n$");
}

TEST_F(SuddenExit, FromAnotherThreadEndsTheGalleryAtOnceInOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char16_t*, COLORREF> pictures[]{
        {u"\\P\\red.jpg", kRed}, {u"\\P\\green.jpg", kGreen}, {u"\\P\\blue.jpg", kBlue}, {u"\\P\\white.jpg", kWhite}};
    for (const auto& [path, color] : pictures)
        Write(path, JpegFile(FlatPicture({320, 240}, color)));

    // The windows are open while the guard is. A picture named on the command line is decoded before, and a worker
    // may still be at it after.
    enum class Moment { Thumbnails, Viewer, BeforeTheWindows, AfterTheWindows };
    struct Case {
        const char* name;
        Caller caller;
        Moment moment;
        bool errorsFull = false; // standard error a pipe that is full and that nobody reads
    };
    constexpr Case kCases[]{
        {"a decode-ahead worker, while thumbnails load", Caller::DecodeAheadWorker, Moment::Thumbnails},
        {"a thread of Qt's, while thumbnails load", Caller::QtThread, Moment::Thumbnails},
        {"a decode-ahead worker, in the viewer", Caller::DecodeAheadWorker, Moment::Viewer},
        {"a thread of Qt's, in the viewer", Caller::QtThread, Moment::Viewer},
        {"a decode-ahead worker, before the windows", Caller::DecodeAheadWorker, Moment::BeforeTheWindows},
        {"a thread of Qt's, before the windows", Caller::QtThread, Moment::BeforeTheWindows},
        {"a decode-ahead worker, after the windows", Caller::DecodeAheadWorker, Moment::AfterTheWindows},
        {"a thread of Qt's, after the windows", Caller::QtThread, Moment::AfterTheWindows},
        {"a decode-ahead worker, in the viewer, into a full pipe", Caller::DecodeAheadWorker, Moment::Viewer, true},
        {"a decode-ahead worker, before the windows, into a full pipe", Caller::DecodeAheadWorker,
         Moment::BeforeTheWindows, true},
    };
    const auto run = [this](const Case& c) {
        std::optional<FullPipe> unread;
        if (c.errorsFull) {
            unread.emplace();
            dup2(unread->Writing(), STDERR_FILENO);
        }
        std::optional<platform::AbruptEnd> end; // as the program makes it, before the gallery starts
        if (c.moment != Moment::BeforeTheWindows)
            end.emplace();
        MakeStaticInUse();
        if (c.moment == Moment::Viewer) {
            BrowseAll(u"\\P");
            Press(VK_RETURN);
            caller = c.caller;
            Press(VK_RIGHT);
            Wait(kSlide);
        } else if (c.moment == Moment::Thumbnails) {
            caller = c.caller;
            BrowseAll(u"\\P");
        } else {
            if (c.moment == Moment::AfterTheWindows)
                end.reset();
            caller = c.caller;
            // As the program names the picture on its command line.
            const std::u16string named = u"\\P\\red.jpg";
            std::this_thread::sleep_for(kClockTick);
            DecodeAhead(DecodeFor::Viewing, {&named, 1}, kScreen);
        }
        // The workers decode on their own time. The case fails when none has come to exit() by then.
        std::this_thread::sleep_for(kLongestDecoding);
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(run(c), testing::ExitedWithCode(1), c.errorsFull ? "^$" : "^lumetta: [^\n]+\n$");
    }
}

TEST_F(SuddenExit, OnTheMainThreadOutsideTheWindowsIsTheLibrarysOwn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OnUi([] {
                    std::atexit(EndAsTheCallerSaid);
                    std::exit(kOwnStatus);
                }),
                testing::ExitedWithCode(kOwnStatus), "^$");
}

// As a library may start a program of its own; the child ends before it comes to run it. Its handlers of exit() are
// the gallery's, and would wait for threads that are not in the child.
TEST_F(SuddenExit, LeavesAChildForkedFromTheGalleryItsOwnEnd)
{
    for (const bool windowsOpen : {true, false}) {
        SCOPED_TRACE(windowsOpen ? "while the windows are open" : "outside their life");
        std::optional<platform::AbruptEnd> end;
        if (windowsOpen)
            end.emplace();
        const platform::Descriptor errors(memfd_create("errors", MFD_CLOEXEC));
        const pid_t child = fork();
        if (child == 0) {
            dup2(errors.Get(), STDERR_FILENO);
            std::exit(kOwnStatus);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kPoll);
        if (kill(child, SIGKILL) == 0)
            waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kOwnStatus) << "status " << status;
        char written = 0;
        EXPECT_EQ(pread(errors.Get(), &written, 1, 0), 0) << "a line on the gallery's standard error";
    }
}

// Run by the next test in a process of its own, whose QApplication is on an X display.
TEST(SuddenExitOnADisplay, DISABLED_LetsTheConnectionGoWhenNoRemarkReadsIt)
{
    ASSERT_NE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(), nullptr);
    std::optional<platform::AbruptEnd> end(std::in_place);
    std::jthread remark([] {
        slowRead.reader = std::this_thread::get_id();
        platform::AbruptEnd::OnRemark();
    });
    slowRead.reading.acquire();
    end.reset(); // the QApplication may free the connection from now on
    slowRead.letGo = true;
    remark.join();
    EXPECT_FALSE(slowRead.readAfterLetGo);
}

// As when a remark comes from another thread while the program ends.
TEST(SuddenExitOnADisplay, NoRemarkReadsTheConnectionOnceTheGuardHasLetItGo)
{
    const Desktop desktop;
    ChildProcess process({std::filesystem::read_symlink("/proc/self/exe"),
                          "--gtest_filter=*.DISABLED_LetsTheConnectionGoWhenNoRemarkReadsIt",
                          "--gtest_also_run_disabled_tests", "-platform", "xcb"},
                         {.environment = {"DISPLAY=" + desktop.Display().toStdString()}, .mergesErrors = true});
    ASSERT_TRUE(process.WaitForEnd());
    EXPECT_EQ(process.ExitStatus(), 0) << process.Output();
    EXPECT_NE(process.Output().find("[       OK ]"), std::string::npos) << process.Output(); // it ran
}

} // namespace
