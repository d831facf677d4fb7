// File times and calendar times.
#pragma once

#include "platform/Types.h"

// Steps of 100 nanoseconds since the start of 1601.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;

    static constexpr FILETIME Of(std::uint64_t ticks)
    {
        return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    }
    constexpr std::uint64_t Ticks() const { return std::uint64_t{dwHighDateTime} << 32 | dwLowDateTime; }
    bool operator==(const FILETIME&) const = default;
};

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;     // 1 is January
    WORD wDayOfWeek = 0; // 0 is Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
    bool operator==(const SYSTEMTIME&) const = default;
};

// Shifts by the host's time zone as it was at that moment.
FILETIME FileTimeToLocalFileTime(FILETIME utc);
SYSTEMTIME FileTimeToSystemTime(FILETIME time);
SYSTEMTIME GetLocalTime();
