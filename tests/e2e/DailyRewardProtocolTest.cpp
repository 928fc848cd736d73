// Daily rewards through the program: restarts a day or two later, the HUD button, the claim.
#include <gtest/gtest.h>

#include "platform/clock/DateTime.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class DailyRewardProtocolTest : public ProtocolFixture {
protected:
    void SetUp() override {
        StartGame(static_cast<double>(eng::DateTime{2026, 3, 10, 12, 0, 0}.ToEpochSeconds()), 4);
        Run("wait 4");
    }
    bool OpenButtonShown() {
        for (const auto& c : Run("ui"))
            if (c["id"] == "HUD/DailyHud/OpenDaily") return true;
        return false;
    }
    nlohmann::json Daily() { return Run("state")["daily"]; }
};

}  // namespace

TEST_F(DailyRewardProtocolTest, FirstStartThenADayLaterThenTwoDaysLater) {
    EXPECT_EQ(Daily()["waiting"], false);
    EXPECT_FALSE(OpenButtonShown());

    ASSERT_EQ(Run("restart 86400")["ok"], true);
    Run("wait 4");
    nlohmann::json d = Daily();
    EXPECT_EQ(d["waiting"], true);
    EXPECT_EQ(d["consecutiveDays"], 1);
    EXPECT_EQ(d["next"]["type"], "Resources");
    ASSERT_TRUE(OpenButtonShown());

    ASSERT_EQ(Run("press HUD/DailyHud/OpenDaily")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "DailyReward");
    ASSERT_EQ(Run("press \"Claim\"")["ok"], true);
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], "Game");
    EXPECT_EQ(s["daily"]["rewardLevel"], 1);
    EXPECT_EQ(s["daily"]["waiting"], false);
    EXPECT_FALSE(OpenButtonShown());

    // The same day again: handled.
    ASSERT_EQ(Run("restart 60")["ok"], true);
    Run("wait 4");
    EXPECT_EQ(Daily()["waiting"], false);

    // Two days at once: more than one `restart` may move the clock.
    session->Restart(2 * 86400.0);
    Run("wait 4");
    d = Daily();
    EXPECT_EQ(d["waiting"], true);
    EXPECT_EQ(d["consecutiveDays"], 0);
    EXPECT_EQ(d["rewardLevel"], 1);
}
