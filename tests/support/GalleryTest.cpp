/*
 * Runs the program's WinMain on the UI thread, once for each Run, and checks afterwards for leaks.
 * Start makes a new Run or, while one is active, launches a second process on the same device;
 * Quit closes the window and destroys the Run. The ended flag, set as Main's last step, tells the
 * test which case applies.
 */
#include "tests/support/GalleryTest.h"

#include "platform/Text.h"
#include "platform/base/KernelObject.h"
#include "platform/graphics/Surfaces.h"
#include "platform/host/Instance.h"
#include "platform/windows/Window.h"
#include "tests/support/ChildProcess.h"

using namespace platform;

// One life of the program.
struct GalleryTest::Run {
    Instance instance;
    Module module;
    // Taken before WinMain starts, as the mark that the count at its end must not exceed.
    int handles = OpenHandleCount();
    int drawingObjects = DrawingObjectCount();
    std::atomic<bool> ended = false;

    void Main(std::u16string_view commandLine)
    {
        {
            const std::unique_ptr<QObject> server = instance.Serve();
            WinMain(&module, commandLine);
        }
        for (const WindowPtr& window : AllWindows())
            EXPECT_FALSE(window->shown && !window->IsChild()) << ToUtf8(window->kind.name) << " is still open";
        ForgetProgram();
        EXPECT_LE(OpenHandleCount(), handles) << "a handle has leaked";
        EXPECT_LE(DrawingObjectCount(), drawingObjects) << "a drawing object has leaked";
        ended = true;
    }
};

GalleryTest::GalleryTest() = default;

GalleryTest::~GalleryTest()
{
    AfterEachSleep({});
    Quit();
}

void GalleryTest::Start(std::u16string_view commandLine)
{
    if (IsRunning()) {
        std::vector<std::string> words{LUMETTA_PROGRAM, "--device", DeviceFolder(), "--card", CardFolder()};
        if (!commandLine.empty())
            words.push_back((commandLine.starts_with(u':') ? "" : ": ") + ToUtf8(commandLine));
        EXPECT_TRUE(RunsToSuccess(words));
        StartOnUi([] {});
        return;
    }
    // make_unique alone would build the new Instance while the old one still exists.
    m_run.reset();
    m_run = std::make_unique<Run>();
    ASSERT_EQ(m_run->instance.GetRole(), Instance::Role::First);
    StartOnUi([this, line = std::u16string(commandLine)] { m_run->Main(line); });
}

void GalleryTest::Browse(std::u16string_view folder, std::u16string_view type)
{
    Start(Format(u":path \"%s\" :type %s", folder, type));
}

void GalleryTest::OpenFile(std::u16string_view path, std::u16string_view type)
{
    Start(Format(u":file \"%s\" :type %s", path, type));
}

void GalleryTest::BrowseAll(std::u16string_view folder)
{
    Browse(folder);
    // The first of the five tabs along the window's bottom edge.
    const RECT window = FrontWindowRect();
    // A tenth of the width is the middle of the first fifth: 48 in a window 480 wide.
    Tap({window.Width() / 10, window.bottom - 20});
}

bool GalleryTest::IsRunning() const
{
    return m_run && !m_run->ended;
}

void GalleryTest::Quit()
{
    if (IsRunning())
        CloseHostWindow();
    if (IsRunning()) {
        ADD_FAILURE() << "closing the window did not end the program";
        // Main may still be using the Run on the UI thread, so it cannot be destroyed here.
        std::abort();
    }
    m_run.reset(); // another process may start on the device now
}
