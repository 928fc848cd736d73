// Moving the clock back or far ahead, between starts and while the game runs, never grants
// more time away than truly passed: time away counts from the latest moment the game has
// saved, so a clock set back earns nothing and cannot make the same hours count twice.
// Offline earnings are paid from this time away (SaveManager::OnReturnToGame). Daily rewards
// count calendar days from the day of that latest moment: a day earlier than it offers nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "bench/reliability/GameInvariants.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/ManualClock.h"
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

class ClockTamperTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        protocol.reset();
        session.reset();
        ProcessStatics::ResetAll();
    }
    // A headless game on a data folder of its own, its clock at kStart, past the splash.
    void StartGame(bool pastTheTutorial) {
        app::Options options;
        options.headless = true;
        options.dataDir = dir.path().string();
        options.clockStart = kStart;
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

    TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::Protocol> protocol;
};

TEST_P(ClockTamperTest, TimeAwayNeverExceedsTheTimeThatPassed) {
    double granted = 0.0;
    const eng::EventHandle h =
        SaveManager::OnReturnToGame.Subscribe([&](double away) { granted += away; });
    StartGame(false);
    for (const Move& m : GetParam().moves) {
        MoveClock(m, false);
        protocol->Execute("wait 1");
        for (const std::string& f : reliability::CheckGame(session->engine(), protocol->State()))
            ADD_FAILURE() << f;
    }
    SaveManager::OnReturnToGame.Unsubscribe(h);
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
    long long latestDay = dayOf(kStart);
    int newDays = 0, claimed = 0;
    for (const Move& m : GetParam().moves) {
        const double to = MoveClock(m, true);
        protocol->Execute("wait 3");  // past the slow tick that notices a new day
        const bool newDay = dayOf(to) > latestDay;
        if (newDay) {
            ++newDays;
            latestDay = dayOf(to);
        }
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
        Case{"ToTheEpoch",
             {{true, -1e13}, {true, 1e13}},
             eng::DateTime::kLatestEpochSeconds - kStart}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
