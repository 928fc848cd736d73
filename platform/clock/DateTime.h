#pragma once

#include <compare>

namespace eng {

// A local date and time, to the second.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The span the game clock keeps, in seconds since 1970: every instant in it is a date of
    // years 1..9999 in any time zone, so a time stamp taken from it always loads again.
    static constexpr double kEarliestEpochSeconds = 0.0;           // 1970-01-01 00:00 UTC
    static constexpr double kLatestEpochSeconds = 253370764800.0;  // 9999-01-01 00:00 UTC

    // A real calendar date (years 1..9999) and a time of day.
    static bool IsValid(int y, int mo, int d, int h, int mi, int s);
    bool Valid() const { return IsValid(year, month, day, hour, minute, second); }

    // Local time zone (the browser's on the page). Our own 64-bit calendar arithmetic: every
    // year to 9999 on every front.
    static DateTime FromEpochSeconds(long long t);
    // Local time zone; a time the clocks skip (daylight saving starts) reads with the offset
    // before the change, as the C library reads it; one that comes twice is the earlier.
    long long ToEpochSeconds() const;

    // to - from, in seconds.
    friend double SecondsBetween(const DateTime& from, const DateTime& to);

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace eng
