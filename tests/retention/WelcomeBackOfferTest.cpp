// The Welcome Back offer, through the protocol: away and restart move the clock, the panel's
// buttons are pressed through pointer events.
#include <gtest/gtest.h>

#include "bonuses/BonusDisplay.h"
#include "core/NumberFormat.h"
#include "economy/ResourceManager.h"
#include "platform/Content.h"
#include "retention/WelcomeBackOffer.h"
#include "tests/bonuses/BonusFixture.h"

namespace {

class WelcomeBack : public BonusFixture {
protected:
    // The two-hour cap and the tenth claimed are the rule under test, whatever the shipped
    // content counts and pays.
    void SetUp() override {
        nlohmann::json bonuses = eng::Content::Get("bonuses");
        bonuses["idleGenerationTime"] = 7200;
        bonuses["welcomeBackShare"] = 0.1;
        eng::Content::Override("bonuses", bonuses);
        BonusFixture::SetUp();
        HandAdsInPanel();
    }
    void TearDown() override {
        BonusFixture::TearDown();
        eng::Content::ClearOverrides();
    }
    void HandAdsInPanel() {
        WelcomeBackOffer* h = WelcomeBackOffer::Instance();
        ASSERT_NE(h, nullptr);
        ASSERT_NE(h->returnToGameScreen, nullptr);
        h->returnToGameScreen->ads = ads.Access();
    }
    // 10 Matter a second with every multiplier at 1.
    void TenPerSecond() {
        ResourceManager* rm = ResourceManager::Instance();
        rm->resourceGenerationRate = 10.0;
        ASSERT_FLOAT_EQ(rm->resourceGenerationMultiplier, 1.0f);
        ASSERT_FLOAT_EQ(rm->prestigeMultiplier, 1.0f);
    }
    double Matter() { return Run("state")["resources"]["matter"].get<double>(); }
    bool Shows(const std::string& text) {
        const nlohmann::json ui = Run("ui");
        for (auto& c : ui)
            if (c["text"] == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(WelcomeBack, AnHourAwayShowsAndPaysItsShareOfTheHour) {
    struct Case {
        const char* name;
        double away;
        bool advert;
        double paid;
    } cases[] = {
        // 36,000 made in the hour: 1,800 shown, twice that claimed, four times with an advert.
        {"claim", 3600.0, false, 36000.0 * static_cast<double>(0.1f)},
        {"advert", 3600.0, true, 36000.0 * static_cast<double>(0.2f)},
        // Five hours count as the two of idleGenerationTime.
        {"claim after five hours", 18000.0, false, 72000.0 * static_cast<double>(0.1f)},
    };
    for (const Case& c : cases) {
        TenPerSecond();
        const double before = Matter();
        Run("away " + std::to_string(c.away));
        ASSERT_EQ(Run("state")["state"], "Return") << c.name;
        EXPECT_TRUE(Shows("Welcome Back")) << c.name;
        const double shown = (c.away < 7200.0 ? 36000.0 : 72000.0) * static_cast<double>(0.05f);
        EXPECT_TRUE(Shows("While you were away your planets generated :\n\n" +
                          NumberFormat::CurrencyToString(shown)))
            << c.name;
        if (c.advert) {
            ASSERT_EQ(Run("press HUD/WelcomeBack/Panel/Advert")["ok"], true);
            ads.Deliver(AdResult::Success, ads.shown.size() - 1);
            Run("step 1");
        } else {
            ASSERT_EQ(Run("press Claim")["ok"], true);
        }
        EXPECT_EQ(Run("state")["state"], "Game") << c.name;
        EXPECT_DOUBLE_EQ(Matter() - before, c.paid) << c.name;
    }
    // The single-precision factors, widened: a hair above the round figures.
    EXPECT_GT(36000.0 * static_cast<double>(0.1f), 3600.00005);
    EXPECT_LT(36000.0 * static_cast<double>(0.1f), 3600.0001);
}

TEST_F(WelcomeBack, AHundredSecondsAwayOffersNothing) {
    TenPerSecond();
    Run("away 100");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], "Game");
    EXPECT_TRUE(s["stateQueue"].empty());
    EXPECT_FALSE(Shows("Welcome Back"));
}

TEST_F(WelcomeBack, NothingMadeMeansNoOffer) {
    Run("away 3600");
    EXPECT_EQ(Run("state")["state"], "Game");
}

TEST_F(WelcomeBack, ASkippedAdvertKeepsTheOfferAndTheClaimPaysOnce) {
    TenPerSecond();
    const double before = Matter();
    Run("away 3600");
    ASSERT_EQ(Run("press HUD/WelcomeBack/Panel/Advert")["ok"], true);
    ASSERT_EQ(ads.shown.size(), 1u);
    ads.Deliver(AdResult::Skip);
    Run("step 1");
    EXPECT_EQ(Run("state")["state"], "Return");
    EXPECT_EQ(Matter(), before);
    ASSERT_EQ(Run("press Claim")["ok"], true);
    const double claimed = 36000.0 * static_cast<double>(0.1f);
    EXPECT_DOUBLE_EQ(Matter() - before, claimed);
    ads.Deliver(AdResult::Success);
    Run("step 1");
    EXPECT_DOUBLE_EQ(Matter() - before, claimed);
    EXPECT_EQ(Run("state")["state"], "Game");
}

TEST_F(WelcomeBack, ARestartAfterAnHourOffersWhatTheRingsMade) {
    Run("press HUD/QuickBuy");
    Run("step 60");
    nlohmann::json s = Run("state");
    int planet = -1;
    for (auto& [id, n] : s["nodes"].items())
        if (n["level"].get<int>() >= 0) planet = std::stoi(id);
    ASSERT_GE(planet, 0);
    Run("drag node:" + std::to_string(planet) + " orbit:0");
    Run("step 10");
    ASSERT_GT(Run("state")["rate"].get<double>(), 0.0);

    Run("restart 3600");
    Run("wait 4");  // the fly-in
    // The offer waits for the load to rebuild the rings' rate, then shows after the fly-in.
    ASSERT_EQ(Run("state")["state"], "Return");
    const double made = ResourceManager::Instance()->GetOutputForSeconds(3600.0);
    ASSERT_GT(made, 0.0);
    const double before = Matter();
    ASSERT_EQ(Run("press Claim")["ok"], true);
    // The planet keeps paying while the claim is pressed: at least the claim, less than a turn
    // more.
    EXPECT_GE(Matter() - before, made * static_cast<double>(0.1f));
    EXPECT_EQ(Run("state")["state"], "Game");
}
