// Balance checks of the shipped content, played by the pace players through the protocol. They
// fail when a tuning edit makes the first minutes or the second run slow again.
#include <gtest/gtest.h>

#include "bench/pace/Player.h"
#include "bench/pace/Report.h"
#include "platform/Content.h"

TEST(ShippedContentBalanceTest, AGreedyPlayerLevelsTheSunWithinThreeMinutesAndAgainAFewLater) {
    eng::Content::ClearOverrides();
    app::Options options;
    options.seed = 1;
    options.clockStart = 1'700'000'000.0;
    pace::PlayOptions play;
    play.targetLevel = 2;
    play.maxClockSeconds = 600.0;
    pace::PlayResult r = pace::PlayFreshGame(options, play);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    std::vector<pace::RunSummary> runs = pace::Summarise(r.rows);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<double>& levels = runs.front().levelUpSeconds;
    ASSERT_FALSE(levels.empty()) << "no level-up in " << r.endClockSeconds << " s of game time";
    EXPECT_LE(levels.front(), 180.0);
    // Steady progress after: the next level a few minutes later, not ten.
    ASSERT_EQ(levels.size(), 2u) << "one level-up in " << r.endClockSeconds << " s of game time";
    EXPECT_LE(levels[1] - levels[0], 300.0);
    // It got there by playing: bought, merged and filled the ring.
    EXPECT_GT(r.purchases, 0);
    EXPECT_GT(r.merges, 0);
    EXPECT_GT(r.placements, 0);
}

// The whole loop on the shipped content, played by the player who taps the bonuses and spins:
// the first Blackhole within 25 to 40 minutes of game time with no wait over three minutes
// for the next move, one or two solar levels from its Antimatter, the second run at most 0.7
// times the first, and the spinner a few percent of the first ten minutes of each run (it paid
// nothing worth a swipe once the rings had grown).
TEST(ShippedContentBalanceTest, ABonusTappingPlayersSecondRunIsMuchShorterThanItsFirst) {
    eng::Content::ClearOverrides();
    app::Options options;
    options.seed = 1;
    options.clockStart = 1'700'000'000.0;
    pace::PlayOptions play;
    ASSERT_TRUE(pace::ModelByName("bonus", play.model));
    play.runs = 2;
    play.maxClockSeconds = 3.0 * 3600.0;
    pace::PlayResult r = pace::PlayFreshGame(options, play);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_EQ(r.stalled, "");
    std::vector<pace::RunSummary> runs = pace::Summarise(r.rows);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_GE(runs[0].blackholeSeconds, 25.0 * 60.0);
    EXPECT_LE(runs[0].blackholeSeconds, 40.0 * 60.0);
    EXPECT_LE(runs[0].longestWait, 180.0) << "at " << runs[0].longestWaitAt << " s";
    EXPECT_GE(runs[0].solarLevelsGained, 1);
    EXPECT_LE(runs[0].solarLevelsGained, 2);
    ASSERT_GT(runs[1].blackholeSeconds, 0.0) << "no second Blackhole";
    EXPECT_LE(runs[1].blackholeSeconds, 0.7 * runs[0].blackholeSeconds);
    for (std::size_t i = 0; i < 2; ++i) {
        const pace::RunSummary& run = runs[i];
        const double made = run.spunFirstTen + run.producedFirstTen;
        ASSERT_GT(made, 0.0) << "run " << run.run;
        EXPECT_GE(run.spunFirstTen / made, 0.04) << "run " << run.run;
    }
}
