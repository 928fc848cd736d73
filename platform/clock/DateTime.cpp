#include "platform/clock/DateTime.h"

#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

bool IsLeapYear(int y) {
    // 2000 is a leap year, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int mo) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mo == 2 && IsLeapYear(y) ? 29 : kDays[mo - 1];
}

}  // namespace

bool DateTime::IsValid(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12) return false;
    // Must follow the month check, since the month indexes the day table.
    if (d < 1 || d > DaysInMonth(y, mo)) return false;
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date, and back: our own 64-bit arithmetic
// (the page's time_t is 32 bits and would read 2100 as 1963).
long long DaysFromCivil(long long y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Seconds the local zone is ahead of UTC at an instant: the browser's zone on the page, the C
// library's (TZ) elsewhere.
long long LocalOffsetAt(long long t) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    return static_cast<long long>(
        EM_ASM_DOUBLE({ return -new Date($0 * 1000).getTimezoneOffset() * 60; },
                      static_cast<double>(t)));
    // clang-format on
#else
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (::localtime_r(&tt, &tm) == nullptr) return 0;
    return static_cast<long long>(tm.tm_gmtoff);
#endif
}

}  // namespace

DateTime DateTime::FromEpochSeconds(long long t) {
    const long long local = t + LocalOffsetAt(t);
    const long long days = FloorDiv(local, 86400);
    const long long secs = local - days * 86400;
    long long y = 0;
    int m = 1, d = 1;
    CivilFromDays(days, y, m, d);
    return DateTime{static_cast<int>(y),
                    m,
                    d,
                    static_cast<int>(secs / 3600),
                    static_cast<int>(secs / 60 % 60),
                    static_cast<int>(secs % 60)};
}

long long DateTime::ToEpochSeconds() const {
    const long long local =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second;
    // The offsets in force a day before and a day after (zones change at most once a day): a
    // time valid under both (the hour that comes twice) reads as the earlier, one valid under
    // neither (the hour the clocks skip) with the offset before the change, as the C library
    // reads them.
    const long long before = LocalOffsetAt(local - 86400), after = LocalOffsetAt(local + 86400);
    const long long t1 = local - before, t2 = local - after;
    const bool ok1 = LocalOffsetAt(t1) == before, ok2 = LocalOffsetAt(t2) == after;
    if (ok1 && ok2) return t1 < t2 ? t1 : t2;
    if (ok2) return t2;
    return t1;
}

double SecondsBetween(const DateTime& from, const DateTime& to) {
    return static_cast<double>(to.ToEpochSeconds() - from.ToEpochSeconds());
}

}  // namespace eng
