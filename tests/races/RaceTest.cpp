// The plain race, run where the gallery runs: on an X display of its own, through glib's loop.
#include "tests/host/Desktop.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr std::chrono::seconds kPatience(30);
const char* const kWays[] = {"thread", "qthread", "pool"};

bool ReportsTheRace(const std::string& errors)
{
    return errors.find("ThreadSanitizer: data race") != std::string::npos &&
           errors.find("Location is global '(anonymous namespace)::g_number'") != std::string::npos;
}

} // namespace

class Races : public testing::TestWithParam<const char*> {
protected:
    struct Run {
        bool ended = false;
        int status = -1;
        std::string errors;
    };

    // One run of the race, with a line more in what the sanitizer is not to report.
    Run RunRace(const char* way, const std::string& suppression = {}) const
    {
        const std::string list = m_folder.filePath("suppressions").toStdString();
        std::ofstream(list) << suppression << '\n';
        // Without this process's own environment, which might ask Qt for another platform or for no glib.
        const std::vector<std::string> environment{
            "DISPLAY=" + m_desktop.Display().toStdString(), "QT_QPA_PLATFORM=xcb",
            "XDG_RUNTIME_DIR=" + m_folder.path().toStdString(), "TSAN_OPTIONS=suppressions=" + list};
        ChildProcess race({LUMETTA_PLAIN_RACE, way}, {.environment = environment, .keepsOwnEnvironment = false});
        const bool ended = race.WaitForEnd(kPatience);
        return {ended, ended ? race.ExitStatus() : -1, race.Errors()};
    }

private:
    QTemporaryDir m_folder;
    Desktop m_desktop;
};

TEST_P(Races, ReportsAPlainRaceUnderQt)
{
    const Run run = RunRace(GetParam());
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_TRUE(ReportsTheRace(run.errors)) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(, Races, testing::ValuesIn(kWays), [](const auto& way) { return std::string(way.param); });

// So that a race: line for any library below our code would turn the test above red. The sanitizer's stacks hold our
// own frames only, each with the one that called it: libglib-2.0, libQt6XcbQpa and libQt6Gui lie below the paint but
// call none of our code, so they never show in a report of ours, and a race: line for them hides none.
TEST_F(Races, IsHiddenByARaceLineForEachLibraryThatCallsOurCode)
{
    for (const char* library : {"libc.so", "libstdc++.so", "libQt6Core.so", "libQt6Widgets.so"}) {
        SCOPED_TRACE(library);
        bool hidden = false;
        for (const char* way : kWays) {
            const Run run = RunRace(way, std::string("race:") + library);
            ASSERT_TRUE(run.ended) << way << '\n' << run.errors;
            // Ended as a race that took place, and went unreported.
            hidden = hidden || (run.status == 0 && !ReportsTheRace(run.errors));
        }
        EXPECT_TRUE(hidden);
    }
}
