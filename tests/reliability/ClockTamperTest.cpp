// Moving the clock back or far ahead, between starts and while the game runs, never grants
// more time away than truly passed: time away counts from the latest moment the game has
// saved, so a clock set back earns nothing and cannot make the same hours count twice.
// Offline earnings are paid from this time away (SaveManager::OnReturnToGame). Daily rewards
// count calendar days from the day of that latest moment: a day earlier than it offers nothing.
// A saved moment further ahead of the clock than content/clock.json's aheadLimit is not
// believed, so a clock once set far ahead costs nothing once it is right again. Time away is
// absolute: a change of time zone or of daylight saving time is no time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "bench/reliability/GameInvariants.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/ManualClock.h"
#include "platform/Content.h"
#include "scenes/ClockSettings.h"
#include "tests/TempDir.h"
#include "tests/tutorial/PastTutorial.h"

namespace {

constexpr double kStart = 1'750'000'000.0;
constexpr double kDay = 86400.0;

// One clock move: between starts (the game quits, the clock moves, it starts again) or while
// it runs (it loses focus, the clock moves, it comes back).
struct Move {
    bool restart;
    double seconds;
};

struct Case {
    const char* name;
    std::vector<Move> moves;
    // The time away all the moves together grant: what truly passed, give or take the frames
    // between the moves.
    double passed;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

double AheadLimit() {
    return scenes::ReadClockSettings(eng::ContentNode::File("clock")).aheadLimit;
}

// The time zone of the process (TZ), put back when the test ends.
class ZoneOfTheProcess {
public:
    ~ZoneOfTheProcess() {
        if (!saved_) return;
        if (*saved_)
            ::setenv("TZ", (*saved_)->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    void Use(const char* tz) {
        if (!saved_) {
            const char* old = std::getenv("TZ");
            saved_.emplace(old ? std::optional<std::string>(old) : std::nullopt);
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::optional<std::string>> saved_;
};

template <class Param>
class ClockGame : public ::testing::TestWithParam<Param> {
protected:
    void TearDown() override {
        protocol.reset();
        session.reset();
        ProcessStatics::ResetAll();
    }
    // A headless game on a data folder of its own, its clock at `start`, past the splash.
    void StartGame(bool pastTheTutorial, double start = kStart) {
        app::Options options;
        options.headless = true;
        options.dataDir = dir.path().string();
        options.clockStart = start;
        options.seed = 3;
        session = std::make_unique<app::GameSession>(options, true);
        session->Start();
        if (pastTheTutorial) {
            ASSERT_TRUE(LoadPastTheTutorial());
        }
        protocol = std::make_unique<app::Protocol>(*session, out, err);
        protocol->Execute("press \"SplashCanvas/Splash\"");
        protocol->Execute("wait 1");
    }
    // Makes the move: the clock is set while the game is away (restarted) or paused. Returns
    // the time it was set to.
    double MoveClock(const Move& m, bool skipSplashOnRestart) {
        eng::ManualClock* clock = session->manualClock();
        const double to = std::clamp(clock->NowEpochSeconds() + m.seconds, 0.0,
                                     eng::DateTime::kLatestEpochSeconds);
        if (m.restart) {
            protocol.reset();
            session->Stop();
            clock->Set(to);
            session->Start();
            protocol = std::make_unique<app::Protocol>(*session, out, err);
            if (skipSplashOnRestart) protocol->Execute("press \"SplashCanvas/Splash\"");
        } else {
            protocol->Execute("pause");
            clock->Set(to);
            protocol->Execute("resume");
        }
        return to;
    }

    // As MoveClock, and the process moves to time zone `tz` while the game is away.
    double MoveClockAndZone(const Move& m, const char* tz) {
        eng::ManualClock* clock = session->manualClock();
        const double to = clock->NowEpochSeconds() + m.seconds;
        if (m.restart) {
            protocol.reset();
            session->Stop();
            zone.Use(tz);
            clock->Set(to);
            session->Start();
            protocol = std::make_unique<app::Protocol>(*session, out, err);
            protocol->Execute("press \"SplashCanvas/Splash\"");
        } else {
            protocol->Execute("pause");
            zone.Use(tz);
            clock->Set(to);
            protocol->Execute("resume");
        }
        return to;
    }

    ZoneOfTheProcess zone;
    TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::Protocol> protocol;
};

class ClockTamperTest : public ClockGame<Case> {};

TEST_P(ClockTamperTest, TimeAwayNeverExceedsTheTimeThatPassed) {
    double granted = 0.0;
    eng::Connection h =
        SaveManager::OnReturnToGame.Subscribe([&](double away) { granted += away; });
    StartGame(false);
    for (const Move& m : GetParam().moves) {
        MoveClock(m, false);
        protocol->Execute("wait 1");
        for (const std::string& f : reliability::CheckGame(session->engine(), protocol->State()))
            ADD_FAILURE() << f;
    }
    h.Reset();
    // Time away is only counted above two minutes, and a few frames pass between the moves.
    EXPECT_LE(granted, GetParam().passed + 10.0);
    EXPECT_GE(granted, GetParam().passed - 130.0);
}

// The daily reward is offered once for each new calendar day the clock reaches past the latest
// day ever saved, however the clock is moved; each offer is claimed as a player would.
TEST_P(ClockTamperTest, DailyRewardsNeverExceedTheNewDaysReached) {
    StartGame(true);
    if (HasFatalFailure()) return;
    const auto dayOf = [](double t) { return static_cast<long long>(std::floor(t / kDay)); };
    const double limit = AheadLimit();
    // The latest moment saved, dropped for the clock's when it lies too far ahead of it.
    double latest = kStart;
    int newDays = 0, claimed = 0;
    for (const Move& m : GetParam().moves) {
        const double to = MoveClock(m, true);
        protocol->Execute("wait 3");  // past the slow tick that notices a new day
        const bool believed = latest - to <= limit || !m.restart;
        const bool newDay = dayOf(to) > dayOf(believed ? latest : to);
        if (newDay) ++newDays;
        latest = believed ? std::max(latest, to) : to;
        const bool offered = protocol->State()["daily"]["waiting"].get<bool>();
        if (m.restart && newDay) {
            EXPECT_TRUE(offered) << "a start on a new day offers the reward";
        }
        if (offered) {
            ASSERT_TRUE(protocol->Execute("press HUD/DailyHud/OpenDaily"));
            ASSERT_TRUE(protocol->Execute("press \"HUD/DailyPanel/Panel/ClaimDaily\""));
            EXPECT_FALSE(protocol->State()["daily"]["waiting"].get<bool>());
            ++claimed;
        }
    }
    EXPECT_EQ(protocol->State()["daily"]["rewardLevel"].get<int>(), claimed);
    // While running only the next day is noticed; a restart notices any later one.
    EXPECT_LE(claimed, newDays);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ClockTamperTest,
    ::testing::Values(
        Case{"AheadWhileRunning", {{false, 3600}}, 3600.0},
        Case{"BackBetweenStarts", {{true, -kDay}}, 0.0},
        Case{"BackWhileRunning", {{false, -kDay}}, 0.0},
        // Back a day, then forward to an hour after the start: one hour passed.
        Case{"BackThenForwardBetweenStarts", {{true, -kDay}, {true, kDay + 3600}}, 3600.0},
        Case{"BackThenForwardWhileRunning", {{false, -kDay}, {false, kDay + 3600}}, 3600.0},
        Case{"BackWhileRunningForwardBetweenStarts", {{false, -kDay}, {true, kDay + 3600}}, 3600.0},
        Case{"BackAndForthRepeatedly",
             {{true, -kDay},
              {true, kDay},
              {false, -kDay},
              {false, kDay},
              {true, -kDay},
              {true, kDay}},
             0.0},
        // Far ahead is granted as it is measured (capping it is the payer's rule), and the
        // clock stops at the last date a save holds.
        Case{"FarAheadBetweenStarts", {{true, 50 * 365 * kDay}}, 50 * 365 * kDay},
        Case{"PastTheLastDate",
             {{true, 1e13}, {false, 1e13}},
             eng::DateTime::kLatestEpochSeconds - kStart},
        // A start at 1970 finds the latest save decades ahead: a wrong clock, not believed.
        // Time away then counts from 1970.
        Case{"ToTheEpoch", {{true, -1e13}, {true, 1e13}}, eng::DateTime::kLatestEpochSeconds},
        // One start with the clock at 9999 (or a save that says so): once the clock is right
        // again, time away and new days count as before.
        Case{"FarAheadThenRightAgain",
             {{true, 1e13}, {true, -(eng::DateTime::kLatestEpochSeconds - kStart)}, {true, kDay}},
             eng::DateTime::kLatestEpochSeconds - kStart + kDay},
        Case{"FarAheadWhileRunningThenRightAgain",
             {{false, 1e13}, {false, -(eng::DateTime::kLatestEpochSeconds - kStart)}, {true, kDay}},
             eng::DateTime::kLatestEpochSeconds - kStart + kDay}),
    [](const auto& info) { return std::string(info.param.name); });

// A change of time zone or of the local clock's offset (daylight saving time) is no time away
// and no new day: only the time that truly passed counts.
struct ZoneCase {
    const char* name;
    const char* before;  // the process's time zone while the game is saved
    const char* after;   // and when it comes back
    double start;        // seconds since 1970 (UTC)
    Move move;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneChangeTest : public ClockGame<ZoneCase> {};

TEST_P(ZoneChangeTest, OnlyTheTimeThatPassedCounts) {
    const ZoneCase& c = GetParam();
    double granted = 0.0;
    eng::Connection h =
        SaveManager::OnReturnToGame.Subscribe([&](double away) { granted += away; });
    zone.Use(c.before);
    StartGame(true, c.start);
    if (HasFatalFailure()) return;
    protocol->Execute("wait 3");
    const double saved = session->manualClock()->NowEpochSeconds();
    const double to = MoveClockAndZone(c.move, c.after);
    protocol->Execute("wait 3");
    h.Reset();
    const double passed = to - saved;
    // Time away is only counted above two minutes.
    if (passed > 120.0) {
        EXPECT_NEAR(granted, passed, 2.0);
    } else {
        EXPECT_EQ(granted, 0.0);
    }
    // The local day of the moment saved, in the zone the player is in now.
    const auto dayIn = [](double t) {
        return eng::DateTime::FromEpochSeconds(static_cast<long long>(t));
    };
    const eng::DateTime a = dayIn(saved), b = dayIn(to);
    const bool newDay = std::tie(a.year, a.month, a.day) != std::tie(b.year, b.month, b.day);
    EXPECT_EQ(protocol->State()["daily"]["waiting"].get<bool>(), newDay && c.move.restart);
}

// 2025-06-16 00:00 UTC is 20:00 in New York and 02:00 the next day in Berlin; the autumn
// changes: Berlin 2025-10-26 01:00 UTC (03:00 CEST to 02:00 CET), New York 2025-11-02 06:00
// UTC (02:00 EDT to 01:00 EST), Lord Howe 2026-04-04 15:00 UTC (02:00 +11 to 01:30 +10:30).
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneChangeTest,
    ::testing::Values(
        ZoneCase{
            "EastAcrossMidnight", "America/New_York", "Europe/Berlin", 1750032000.0, {true, 30}},
        ZoneCase{
            "EastWhileRunning", "America/New_York", "Europe/Berlin", 1750032000.0, {false, 30}},
        ZoneCase{"West", "Europe/Berlin", "America/New_York", 1750010400.0, {true, 3 * 3600}},
        ZoneCase{"WestWhileRunning",
                 "Europe/Berlin",
                 "America/New_York",
                 1750010400.0,
                 {false, 3 * 3600}},
        ZoneCase{"AutumnBerlin", "Europe/Berlin", "Europe/Berlin", 1761437400.0, {true, 3000}},
        ZoneCase{
            "AutumnNewYork", "America/New_York", "America/New_York", 1762060200.0, {true, 3000}},
        ZoneCase{"AutumnLordHowe",
                 "Australia/Lord_Howe",
                 "Australia/Lord_Howe",
                 1775313000.0,
                 {true, 3000}},
        ZoneCase{"AutumnBerlinWhileRunning",
                 "Europe/Berlin",
                 "Europe/Berlin",
                 1761437400.0,
                 {false, 3000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
