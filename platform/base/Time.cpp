/*
 * Converts the host's times to file times, which count 100-nanosecond ticks from 1601, and file
 * times to local time and to calendar fields. The conversions meet in sys_time<Ticks>, which
 * counts from 1970, with ToMoment and FromMoment as the ways in and out.
 */
#include "platform/Time.h"

#include "platform/base/HostTime.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr sys_days kFirstDay = 1601y / January / 1;
// A signed 64-bit count of these ticks spans about 29,227 years, so this day fits whether counted
// from 1970 or from 1601.
constexpr sys_days kLastDay = 30000y / January / 1;

sys_time<Ticks> ToMoment(FILETIME time)
{
    return kFirstDay + Ticks(time.Ticks());
}

FILETIME FromMoment(sys_time<Ticks> moment)
{
    // A moment at or before the start of 1601 becomes one tick, which keeps the result from being
    // zero or negative.
    return FILETIME::Of(std::max(moment - kFirstDay, Ticks(1)).count());
}

} // namespace

FILETIME platform::ToFileTime(const timespec& time)
{
    // Limited while still in seconds, since a far-off time would overflow once turned into ticks.
    const auto second = std::clamp<sys_seconds>(sys_seconds(seconds(time.tv_sec)), kFirstDay, kLastDay);
    return FromMoment(second + duration_cast<Ticks>(nanoseconds(time.tv_nsec)));
}

FILETIME FileTimeToLocalFileTime(FILETIME utc)
{
    const sys_time<Ticks> moment = ToMoment(utc);
    // Rounds down even before 1970, where cutting off the fraction would give the next second.
    const std::time_t second = floor<seconds>(moment).time_since_epoch().count();
    std::tm local{};
    // The offset is the one in force at that moment, summer time included: two hours east of UTC
    // adds 7200 seconds. If the host cannot tell, the time stays in UTC.
    return localtime_r(&second, &local) ? FromMoment(moment + seconds(local.tm_gmtoff)) : utc;
}

SYSTEMTIME FileTimeToSystemTime(FILETIME time)
{
    const sys_time<Ticks> moment = ToMoment(time);
    const sys_days midnight = floor<days>(moment);
    const year_month_day date(midnight);
    const hh_mm_ss clock(floor<milliseconds>(moment - midnight));
    return {.wYear = static_cast<WORD>(static_cast<int>(date.year())),
            .wMonth = static_cast<WORD>(static_cast<unsigned>(date.month())),
            .wDayOfWeek = static_cast<WORD>(weekday(midnight).c_encoding()),
            .wDay = static_cast<WORD>(static_cast<unsigned>(date.day())),
            .wHour = static_cast<WORD>(clock.hours().count()),
            .wMinute = static_cast<WORD>(clock.minutes().count()),
            .wSecond = static_cast<WORD>(clock.seconds().count()),
            .wMilliseconds = static_cast<WORD>(clock.subseconds().count())};
}

SYSTEMTIME GetLocalTime()
{
    return FileTimeToSystemTime(FileTimeToLocalFileTime(FromMoment(floor<Ticks>(system_clock::now()))));
}
