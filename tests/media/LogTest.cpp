/*
 * Checks the exact text that the logger sends to the debug output. Each test writes through the
 * global logger and compares the whole output, so text from an earlier step has to be cleared or
 * counted in.
 */
#include "media/common/Log.h"

#include "tests/support/DeviceTest.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class Log : public DeviceTest {
protected:
    static std::string Prefix(const char* level)
    {
        return ToUtf8(Format(u"[%s] Thread Id=[%x] ", level, GetCurrentThreadId()));
    }
};

TEST_F(Log, WritesTheLevelsThatPassItsThreshold)
{
    const std::vector<const char*> levels = {"DEBUG", "TRACE", "INFO", "ERROR"};
    // Each pair is a threshold and the number of levels it silences. 3 and 4 both leave ERROR
    // alone, and 5 silences that too.
    for (const auto& [threshold, dropped] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}}) {
        ClearDebugOutput();
        g_ptLogger->SetLogLevel(threshold);
        // The argument holds a %s of its own, which must come out unchanged: a finished message
        // may not be formatted twice.
        g_ptLogger->Debug(u"%s", u"100%s");
        g_ptLogger->Trace(u"%s", u"100%s");
        g_ptLogger->Info(u"%s", u"100%s");
        g_ptLogger->Error(u"%s", u"100%s");
        std::string expected;
        for (std::size_t level = dropped; level < levels.size(); ++level)
            expected += Prefix(levels[level]) + "100%s\r\n";
        EXPECT_EQ(DebugOutput(), expected);
    }
}

TEST_F(Log, ALineThatIsTooLongOrBadlyFormedGivesTheFailureText)
{
    // The limit of 256 characters includes the prefix but not the line end. The full stop added
    // below is one too many.
    const std::string fitting(256 - Prefix("INFO").size(), 'x');
    g_ptLogger->Info(u"%s", fitting);
    EXPECT_EQ(DebugOutput(), Prefix("INFO") + fitting + "\r\n");

    ClearDebugOutput();
    g_ptLogger->Info(u"%s.", fitting);
    const std::string failure = DebugOutput();
    EXPECT_THAT(failure, HasSubstr("Not process log information"));
    g_ptLogger->Info(u"%s", 1);
    EXPECT_EQ(DebugOutput(), failure + failure);
}

} // namespace
