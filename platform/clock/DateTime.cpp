/*
 * Checks calendar dates and converts between epoch seconds and local date fields through the C
 * library, so results depend on the process's time zone.
 */
#include "platform/clock/DateTime.h"

#include <ctime>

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

DateTime DateTime::FromEpochSeconds(long long t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // A time that cannot be converted becomes the default date, 1970-01-01 00:00:00.
    if (::localtime_r(&tt, &tm) == nullptr) return DateTime{};
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

long long DateTime::ToEpochSeconds() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies; 0 would declare standard time.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

double SecondsBetween(const DateTime& from, const DateTime& to) {
    return static_cast<double>(to.ToEpochSeconds() - from.ToEpochSeconds());
}

}  // namespace eng
