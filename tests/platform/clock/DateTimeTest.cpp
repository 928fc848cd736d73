#include "platform/clock/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock/ManualClock.h"

namespace eng {
namespace {

// Runs each test in a fixed time zone and puts the previous one back afterwards.
class DateTimeZoneTest : public ::testing::Test {
protected:
    void UseZone(const char* tz) {
        // Saves on the first call only. A second call in the same test would otherwise record the
        // test's own zone as the one to restore.
        if (!saved) {
            const char* old = std::getenv("TZ");
            // The value is copied, because the pointer from getenv may not survive the setenv
            // below.
            saved = old ? std::optional<std::string>(old) : std::optional<std::string>("");
            hadTz = old != nullptr;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    void TearDown() override {
        if (saved) {
            // An unset TZ and an empty one are different states, so a variable that did not exist
            // is removed again.
            if (hadTz) {
                ::setenv("TZ", saved->c_str(), 1);
            } else {
                ::unsetenv("TZ");
            }
            ::tzset();
        }
    }
    std::optional<std::string> saved;
    bool hadTz = false;
};

TEST(DateTimeValid, CalendarRules) {
    struct Case {
        int y, mo, d, h, mi, s;
        bool valid;
    };
    // 2000 is a leap year because 400 divides it; 1900 is not. Years run from 1 to 9999, and a
    // leap second of 60 is refused.
    const Case cases[] = {
        {2024, 3, 7, 9, 5, 12, true},     {2024, 2, 29, 0, 0, 0, true},
        {2023, 2, 29, 0, 0, 0, false},    {2000, 2, 29, 0, 0, 0, true},
        {1900, 2, 29, 0, 0, 0, false},    {2024, 4, 31, 0, 0, 0, false},
        {2024, 12, 31, 23, 59, 59, true}, {2024, 13, 1, 0, 0, 0, false},
        {2024, 0, 1, 0, 0, 0, false},     {2024, 1, 0, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, false},    {2024, 1, 1, 0, 60, 0, false},
        {2024, 1, 1, 0, 0, 60, false},    {2024, 1, 1, -1, 0, 0, false},
        {0, 1, 1, 0, 0, 0, false},        {10000, 1, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::IsValid(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
}

TEST_F(DateTimeZoneTest, ConvertsToAndFromEpochInTheLocalZone) {
    UseZone("UTC0");
    EXPECT_EQ(DateTime::FromEpochSeconds(0), (DateTime{1970, 1, 1, 0, 0, 0}));
    EXPECT_EQ(DateTime::FromEpochSeconds(1709802312), (DateTime{2024, 3, 7, 9, 5, 12}));
    EXPECT_EQ((DateTime{2024, 2, 29, 23, 59, 59}).ToEpochSeconds(), 1709251199);

    // The sign in a TZ rule is reversed, so CET-1 is one hour ahead of UTC. 7 March is before
    // summer time, hence 10:05 for 09:05 UTC.
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(DateTime::FromEpochSeconds(1709802312), (DateTime{2024, 3, 7, 10, 5, 12}));
    // Summer time starts at 02:00 on 31 March 2024: midnight to 04:00 is three real hours.
    const DateTime midnight{2024, 3, 31, 0, 0, 0};
    const DateTime four{2024, 3, 31, 4, 0, 0};
    // The clock jumps from 02:00 to 03:00, so four hours on its face are 10800 real seconds.
    EXPECT_EQ(SecondsBetween(midnight, four), 3 * 3600.0);
    EXPECT_EQ(SecondsBetween(four, midnight), -3 * 3600.0);
    EXPECT_EQ(DateTime::FromEpochSeconds(four.ToEpochSeconds()), four);
}

TEST(DateTimeOrder, ComparesFieldByFieldFromTheYearDown) {
    const DateTime a{2024, 3, 7, 9, 5, 12};
    EXPECT_LT(a, (DateTime{2024, 3, 7, 9, 5, 13}));
    // Later because of its month, although its day and time are smaller.
    EXPECT_LT(a, (DateTime{2024, 4, 1, 0, 0, 0}));
    EXPECT_GT(a, (DateTime{2023, 12, 31, 23, 59, 59}));
    EXPECT_EQ(a, (DateTime{2024, 3, 7, 9, 5, 12}));
}

TEST_F(DateTimeZoneTest, ManualClockMovesOnlyWhenTold) {
    UseZone("UTC0");
    ManualClock clock(1709802312.75);
    // The fraction is dropped, not rounded: 12.75 s shows as 12.
    EXPECT_EQ(clock.Now(), (DateTime{2024, 3, 7, 9, 5, 12}));
    clock.Advance(60.5);
    // Quarters and halves are exact in binary, so the sum can be compared for equality.
    EXPECT_EQ(clock.NowEpochSeconds(), 1709802373.25);
    EXPECT_EQ(clock.Now(), (DateTime{2024, 3, 7, 9, 6, 13}));
    // Set may also move the clock back.
    clock.Set(0.0);
    EXPECT_EQ(clock.Now(), (DateTime{1970, 1, 1, 0, 0, 0}));
}

// Our own calendar arithmetic reads every instant as the C library does (its 64-bit time_t
// here), and goes past 2038 and to the last years the game allows, where a 32-bit time_t fails.
TEST_F(DateTimeZoneTest, AgreesWithTheCLibraryAndReachesTheLastYears) {
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NZST-12NZDT,M9.5.0,M4.1.0/3",
                             "EST5EDT,M3.2.0,M11.1.0", "IST-5:30"}) {
        UseZone(zone);
        for (long long t = 1700000000; t < 1700000000 + 2 * 366 * 86400LL; t += 37 * 60 + 11) {
            std::time_t tt = static_cast<std::time_t>(t);
            std::tm tm{};
            ASSERT_NE(::localtime_r(&tt, &tm), nullptr);
            const DateTime want{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                tm.tm_hour,        tm.tm_min,     tm.tm_sec};
            ASSERT_EQ(DateTime::FromEpochSeconds(t), want) << zone << " at " << t;
            // A local time that comes twice (the clocks going back) is the earlier instant; the
            // C library's answer there depends on what it was asked before.
            const bool twice = DateTime::FromEpochSeconds(t - 3600) == want ||
                               DateTime::FromEpochSeconds(t + 3600) == want;
            if (twice) {
                const long long earlier =
                    DateTime::FromEpochSeconds(t - 3600) == want ? t - 3600 : t;
                ASSERT_EQ(want.ToEpochSeconds(), earlier) << zone << " at " << t;
                continue;
            }
            tm.tm_isdst = -1;  // as the game asks: a local time, its offset not known
            ASSERT_EQ(want.ToEpochSeconds(), static_cast<long long>(std::mktime(&tm)))
                << zone << " at " << t;
        }
    }
    UseZone("UTC0");
    struct Case {
        long long t;
        DateTime when;
    };
    const Case cases[] = {{4102444800LL, {2100, 1, 1, 0, 0, 0}},
                          {2147483648LL, {2038, 1, 19, 3, 14, 8}},
                          {253370764799LL, {9998, 12, 31, 23, 59, 59}},
                          {951782400LL, {2000, 2, 29, 0, 0, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::FromEpochSeconds(c.t), c.when) << c.t;
        EXPECT_EQ(c.when.ToEpochSeconds(), c.t) << c.t;
    }
    // The hour the clocks skip reads as the C library reads it (02:30 is 03:30).
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const DateTime& d : {DateTime{2024, 3, 31, 2, 30, 0}}) {
        std::tm tm{};
        tm.tm_year = d.year - 1900;
        tm.tm_mon = d.month - 1;
        tm.tm_mday = d.day;
        tm.tm_hour = d.hour;
        tm.tm_min = d.minute;
        tm.tm_isdst = -1;
        EXPECT_EQ(d.ToEpochSeconds(), static_cast<long long>(std::mktime(&tm))) << d.month;
    }
}

}  // namespace
}  // namespace eng
