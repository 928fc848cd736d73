// Balance checks of the shipped content, played by the greedy player through the protocol. They
// fail when a tuning edit makes the first minutes slow again.
#include <gtest/gtest.h>

#include "bench/pace/GreedyPlayer.h"
#include "platform/Content.h"

TEST(ShippedContentBalanceTest, AGreedyPlayerLevelsTheSunWithinThreeMinutesAndAgainAFewLater) {
    eng::Content::ClearOverrides();
    app::Options options;
    options.seed = 1;
    options.clockStart = 1'700'000'000.0;
    pace::GreedyOptions greedy;
    greedy.targetLevel = 2;
    greedy.maxGameSeconds = 600.0;
    pace::GreedyResult r = pace::PlayFreshGame(options, greedy);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_FALSE(r.levelUps.empty()) << "no level-up in " << r.endSeconds << " s of game time";
    EXPECT_EQ(r.levelUps.front().level, 1);
    EXPECT_LE(r.levelUps.front().gameSeconds, 180.0);
    // Steady progress after: the next level a few minutes later, not ten.
    ASSERT_EQ(r.levelUps.size(), 2u) << "one level-up in " << r.endSeconds << " s of game time";
    EXPECT_LE(r.levelUps[1].gameSeconds - r.levelUps[0].gameSeconds, 300.0);
    // It got there by playing: bought, merged and filled the ring.
    EXPECT_GT(r.purchases, 0);
    EXPECT_GT(r.merges, 0);
    EXPECT_GT(r.placements, 0);
}
