// Balance checks of the shipped content, played by the greedy player through the protocol. They
// fail when a tuning edit makes the first minutes slow again.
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
