/*
 * Checks formatting, comparison without case, the conversion between UTF-8 and UTF-16, and the
 * calendar, each against values worked out beforehand. The tests share nothing but the process's
 * time zone, which the last one sets and then removes.
 */
#include "platform/Text.h"

#include "platform/Errors.h"
#include "platform/Time.h"
#include "platform/base/HostTime.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(Text, FormatsAsPrintfDoes)
{
    // Precision counts UTF-16 units but does not split a pair: in the last case two units would
    // end inside the emoji, so "a" alone is left. The value 1 << 36 keeps its 64 bits under a
    // plain %x.
    const std::pair<std::u16string, std::u16string_view> cases[] = {
        {Format(u"%s|%.3s|%-4s|%4s", u"50%d", std::u16string(u"abcdef"), std::u16string_view(u"ab"), "é"),
         u"50%d|abc|ab  |   é"},
        {Format(u"%d %2.2d %04d %3d %+d%%", -7, 5, -42, WORD{9}, 3), u"-7 05 -042   9 +3%"},
        {Format(u"%lx %08X %x", DWORD{0xBEEF}, E_ABORT, std::uint64_t{1} << 36), u"beef 80004004 1000000000"},
        {Format(u"%0.2f %.1f %f", 1.505859375, -0.25F, 2.0), u"1.51 -0.2 2.000000"},
        {Format(u"%.2s.", u"a\U0001F600"), u"a."},
    };
    for (const auto& [formatted, expected] : cases)
        EXPECT_EQ(formatted, expected);
}

TEST(Text, RefusesAFormatThatDoesNotSuitItsArguments)
{
    std::u16string text;
    for (const auto* format : {u"%s", u"%f", u"%d %d", u"%n", u"%"})
        EXPECT_FALSE(AppendFormat(text, format, {1})) << ToUtf8(format);
    EXPECT_FALSE(AppendFormat(text, u"%d", {u"text"}));
}

TEST(Text, ComparesInLowerCase)
{
    EXPECT_TRUE(EqualsNoCase(u"Ärger.JPG", u"äRGER.jpg"));
    EXPECT_LT(CompareNoCase(u"a", u"B"), 0);
    // The underscore is 0x5F, between A (0x41) and a (0x61), so it sorts before A only if both
    // sides are lowered.
    EXPECT_LT(CompareNoCase(u"_", u"A"), 0);
    EXPECT_GT(CompareNoCase(u"ab", u"A"), 0);
    EXPECT_FALSE(EndsWithNoCase(u"g", u".JPG"));
}

TEST(Text, AnyBytesSurviveTheWayThroughUtf16)
{
    EXPECT_EQ(FromUtf8("aé€\U0001F600"), u"aé€\U0001F600");
    // Lead bytes, continuation bytes and values at the edges of their ranges, so that the random
    // strings are often cut short, overlong or otherwise invalid UTF-8. The default seed makes
    // each run the same.
    const std::string_view alphabet = "a\x80\x8F\x90\xA0\xB2\xBF\xC0\xC3\xE0\xED\xF0\xF4\xFF";
    std::minstd_rand random;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(1 + random() % 8, ' ');
        for (char& byte : bytes)
            byte = alphabet[random() % alphabet.size()];
        ASSERT_EQ(ToUtf8(FromUtf8(bytes)), bytes);
    }
}

TEST(Time, KnowsTheCalendarAndTheZone)
{
    const FILETIME leapDay = platform::ToFileTime({1709210096, 789'000'000});
    const SYSTEMTIME expected{2024, 2, 4, 29, 12, 34, 56, 789};
    EXPECT_EQ(FileTimeToSystemTime(leapDay), expected);
    // A tick is 100 ns, so 100 ns after the Unix epoch is one tick more than the distance from
    // 1601 to 1970.
    EXPECT_EQ(platform::ToFileTime({0, 100}).Ticks(), 116'444'736'000'000'001U);
    EXPECT_NE(platform::ToFileTime({std::numeric_limits<std::time_t>::min(), 0}), FILETIME{});

    // POSIX counts zones westwards, so WIN-1 is one hour ahead of UTC, and two in summer: 12:34 in
    // February becomes 13:34, noon in July 14:00.
    setenv("TZ", "WIN-1SUM,M3.5.0,M10.5.0", 1);
    tzset();
    EXPECT_EQ(FileTimeToSystemTime(FileTimeToLocalFileTime(leapDay)).wHour, 13);
    const FILETIME summerNoon = platform::ToFileTime({1719835200, 0});
    EXPECT_EQ(FileTimeToSystemTime(FileTimeToLocalFileTime(summerNoon)).wHour, 14);
    unsetenv("TZ");
    tzset();
}

} // namespace
