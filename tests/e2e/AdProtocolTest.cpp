// Adverts through the program: the `ad` commands decide how loads and showings end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Content.h"
#include "scenes/AdCardSettings.h"
#include "services/AdHub.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class AdProtocolTest : public ProtocolFixture {
protected:
    void SetUp() override { StartGame(1'750'000'000.0, 2); }
    nlohmann::json Ads() { return Run("state")["ads"]; }
    // Shows an advert as an offer would and returns what its callback heard within a second.
    std::vector<AdResult> Watch() {
        std::vector<AdResult> heard;
        EXPECT_TRUE(AdHub::Ready());
        AdHub::Instance()->ShowAd([&heard](AdResult r) { heard.push_back(r); });
        Run("step 60");
        return heard;
    }
};

}  // namespace

TEST_F(AdProtocolTest, LoadsAndShowingsEndAsTheCommandsSay) {
    EXPECT_EQ(Run("ad load fail")["ok"], true);
    Run("wait 3.5");
    EXPECT_EQ(Ads()["ready"], false) << "the first load failed";
    Run("wait 3.5");
    nlohmann::json ads = Ads();
    EXPECT_EQ(ads["ready"], true) << "retried three seconds later";
    EXPECT_EQ(ads["loads"], 2);

    // Without an instruction a showing is watched to the end.
    EXPECT_EQ(Watch(), std::vector<AdResult>{AdResult::Success});
    EXPECT_EQ(Run("ad show skip")["ok"], true);
    EXPECT_EQ(Watch(), std::vector<AdResult>{AdResult::Skip});
    EXPECT_EQ(Run("ad show skip-then-reward")["ok"], true);
    EXPECT_EQ(Watch(), (std::vector<AdResult>{AdResult::Skip, AdResult::Success}));
    EXPECT_EQ(Run("ad show none")["ok"], true);
    EXPECT_TRUE(Watch().empty());
    EXPECT_EQ(Ads()["state"], "Ready");

    for (const char* bad : {"ad show later", "ad load maybe", "ad play reward"})
        EXPECT_EQ(Run(bad)["ok"], false) << bad;
}

// A showing that never starts counts as failed once its time to start (content/adverts.json
// showStartSeconds) is out, and a new advert loads: the next showing is watched to the end.
TEST_F(AdProtocolTest, AShowingThatNeverStartsFailsInTimeAndANewAdvertLoads) {
    const float limit =
        scenes::ReadAdCardSettings(eng::ContentNode::File("adverts")).showStartSeconds;
    Run("wait 3.5");
    ASSERT_EQ(Ads()["ready"], true);
    const int loads = Ads()["loads"].get<int>();
    std::vector<AdResult> heard;
    EXPECT_EQ(Run("ad show none")["ok"], true);
    AdHub::Instance()->ShowAd([&heard](AdResult r) { heard.push_back(r); });
    Run("wait " + std::to_string(limit - 0.5f));
    EXPECT_TRUE(heard.empty()) << "still within its time to start";
    Run("wait 1");
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Fail});
    Run("wait 1");
    const nlohmann::json ads = Ads();
    EXPECT_EQ(ads["loads"], loads + 1);
    EXPECT_EQ(ads["state"], "Ready");
    EXPECT_EQ(Watch(), std::vector<AdResult>{AdResult::Success});
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Fail}) << "the old showing tells nothing more";
}
