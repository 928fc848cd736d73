/*
 * Drives the level-up choice through its buttons in a running scene and checks what a pick does to
 * the orbits, the shop, the ledger and the sun's level. The choice tests call Start, OpenChoice
 * and Pick in that order, then read the panel and the objects the rewards touch. Where two picks
 * are wanted, IncreaseMaxSelected comes before OpenChoice, so the choice opens with the raised
 * count. The save tests feed the panel's stored text back in, either through a store or through
 * the save file and a new launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/NumberFormat.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/solar/SolarFixture.h"

namespace {

class LevelUpRewardPanelTest : public SolarFixture {
protected:
    // Fills the sun to its threshold and opens the choice with the level-up button.
    void OpenChoice(int planetLevel = 5) {
        // At the default level 5 the planet weighs 160, since the masses double from 5 at level 0,
        // which is 60 more than the threshold. Moving it to the local origin drops it into the
        // sun, and the frame after that lets the sun take it in before the button is clicked.
        PlanetBehaviour* p = Spawn(planetLevel);
        solar->AddPlanetToOrbit(p, 0);
        p->transform().localPosition = eng::vec3(0.0f);
        Frames(1);
        Click(sun->levelUpButton);
        Frames(1);
    }
    // The kind must be among the panel's rewards. A wrong kind fails the test without stopping it,
    // so a reference still has to be returned and the first reward serves; the list must not be
    // empty.
    LevelUpReward& Reward(UpgradeType t) {
        for (LevelUpReward& r : panel->levelUpRewards)
            if (r.Type == t) return r;
        ADD_FAILURE() << "no reward of kind " << static_cast<int>(t);
        return panel->levelUpRewards.front();
    }
    void Pick(UpgradeType t) { Click(Reward(t).RewardButton->Button); }
    bool Shown(UpgradeType t) { return Reward(t).RewardButton->gameObject()->activeInHierarchy(); }
    eng::vec4 Tint(UpgradeType t) { return Reward(t).RewardButton->Button->targetGraphic->color; }
    std::string Caption(UpgradeType t) { return Reward(t).RewardButton->DescriptionText->text(); }
};

}  // namespace

TEST_F(LevelUpRewardPanelTest, TheChoiceShowsTheLevelsRewardsWithTheirCaptionsAndTheMultiplier) {
    SolarSetup s;
    s.levels = {{"UnlockOrbit", "Discount"}, {}};
    Start(s);
    OpenChoice();
    EXPECT_EQ(states->CurrentState(), GameState::Upgrading);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(UpgradeType::UnlockOrbit));
    EXPECT_FALSE(Shown(UpgradeType::ImproveOrbitSpeed));
    EXPECT_TRUE(Shown(UpgradeType::Discount));
    EXPECT_EQ(Caption(UpgradeType::UnlockOrbit), "+1 Orbit");
    // Captions are filled in for a hidden reward as well, so this one can be read though its
    // button is not shown.
    EXPECT_EQ(Caption(UpgradeType::ImproveOrbitSpeed), "+25% Orbit Speed");
    EXPECT_EQ(Caption(UpgradeType::Discount), "+5% Planet Discount");
    EXPECT_EQ(panel->choiceText->text(), "Choose 1 Upgrade:");
    // A star level adds 0.5 to the multiplier before any reward improves it, so the first one
    // raises 100% to 150%.
    EXPECT_EQ(panel->multiplierText->text(), "Multiplier Increased : 150%");
    EXPECT_EQ(panel->CurrentlyDisplayed(), 2);
}

TEST_F(LevelUpRewardPanelTest, WithOneRewardPerChoiceOneClickClaimsItTheRefundAndTheLevel) {
    Start();
    OpenChoice(5);  // 160 mass: 60 above the threshold
    // Read before the pick, because the pick closes the choice and pays the refund out.
    const double refund = panel->CurrentRefundAmount();
    EXPECT_DOUBLE_EQ(refund, shop->GetPriceForLevel(4));  // the lightest planet of at least 60 mass
    EXPECT_EQ(panel->resourceRefundText->text(), NumberFormat::CurrencyToString(refund));
    const double matter = ledger->GetResourceAmount(Resource::Matter);
    Pick(UpgradeType::UnlockOrbit);
    EXPECT_FALSE(solar->orbits[1].IsLocked());
    EXPECT_EQ(sun->CurrentLevel(), 1);
    EXPECT_EQ(panel->SelectedCount(), 0);
    EXPECT_EQ(states->CurrentState(), GameState::Game);
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Matter), matter + refund);
    ASSERT_EQ(panel->CollectedRewards().size(), 1u);
    EXPECT_EQ(panel->CollectedRewards()[0], UpgradeType::UnlockOrbit);
}

TEST_F(LevelUpRewardPanelTest, WithTwoPerChoiceTheFirstClickOnlySelectsAndTheSecondCompletes) {
    Start();
    panel->IncreaseMaxSelected();
    EXPECT_TRUE(eng::Log::Contains("Max Selected = 2"));
    OpenChoice();
    EXPECT_EQ(panel->choiceText->text(), "Choose 2 Upgrades:");
    Pick(UpgradeType::UnlockOrbit);
    EXPECT_EQ(states->CurrentState(), GameState::Upgrading);
    EXPECT_EQ(panel->SelectedCount(), 1);
    EXPECT_EQ(Tint(UpgradeType::UnlockOrbit), eng::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // Clicking it again deselects it.
    Pick(UpgradeType::UnlockOrbit);
    EXPECT_EQ(panel->SelectedCount(), 0);
    EXPECT_EQ(Tint(UpgradeType::UnlockOrbit), eng::vec4(1.0f));
    // Deselecting clears the reward's flag, so nothing is left over to be claimed with the later
    // picks.
    EXPECT_EQ(panel->CurrentlySelected(), UpgradeType::None);

    const float speed = solar->GetOrbitSpeedModifier();
    const float discount = shop->discountPercentage;
    Pick(UpgradeType::ImproveOrbitSpeed);
    // The level is gained with the completing pick, so it is still 0 after the first of two.
    EXPECT_EQ(sun->CurrentLevel(), 0);
    Pick(UpgradeType::Discount);
    EXPECT_EQ(sun->CurrentLevel(), 1);
    EXPECT_EQ(states->CurrentState(), GameState::Game);
    // A choice is stored as one entry with its flags joined, here 2 | 4 = 6, rather than as one
    // entry for each reward picked.
    ASSERT_EQ(panel->CollectedRewards().size(), 1u);
    EXPECT_EQ(panel->CollectedRewards()[0], UpgradeType::ImproveOrbitSpeed | UpgradeType::Discount);
    EXPECT_FLOAT_EQ(solar->GetOrbitSpeedModifier(), speed + 0.25f);
    EXPECT_FLOAT_EQ(shop->discountPercentage, discount - 0.05f);
    // UnlockOrbit was selected and then deselected, so its ring must still be locked.
    EXPECT_TRUE(solar->orbits[1].IsLocked());
    EXPECT_EQ(panel->SelectedCount(), 0);
    EXPECT_EQ(Tint(UpgradeType::Discount), eng::vec4(1.0f));
}

TEST_F(LevelUpRewardPanelTest, WithTwoPerChoiceButOneRewardShownOneClickCompletes) {
    SolarSetup s;
    s.levels = {{"Discount"}, {}};
    Start(s);
    panel->IncreaseMaxSelected();
    OpenChoice();
    // The number of picks needed is capped by the rewards on show: two are allowed but one is
    // offered, so one is enough. Without the cap the choice could not be completed.
    EXPECT_EQ(panel->choiceText->text(), "Choose 1 Upgrade:");
    Pick(UpgradeType::Discount);
    EXPECT_EQ(sun->CurrentLevel(), 1);
    EXPECT_EQ(panel->CollectedRewards().back(), UpgradeType::Discount);
}

TEST_F(LevelUpRewardPanelTest, WithEveryRingOpenTheRingRewardIsNotOffered) {
    // One ring, opened at the start: no ring is left to unlock.
    Start({.rings = {{3, 10.0f, 0.1f}}, .levels = {{"UnlockOrbit", "Discount"}, {}}});
    OpenChoice();
    EXPECT_FALSE(Shown(UpgradeType::UnlockOrbit));
    EXPECT_TRUE(Shown(UpgradeType::Discount));
    EXPECT_FALSE(Shown(UpgradeType::ImproveOrbitSpeed));
    EXPECT_EQ(panel->CurrentlyDisplayed(), 1);
}

TEST_F(LevelUpRewardPanelTest, ALevelOfferingOnlyARingWithNoneLeftOffersThePanelsOtherRewards) {
    Start({.rings = {{3, 10.0f, 0.1f}}, .levels = {{"UnlockOrbit"}, {}}});
    OpenChoice();
    // With its one entry ruled out the level would leave nothing to click, so the panel falls back
    // to rewards the level did not name.
    EXPECT_FALSE(Shown(UpgradeType::UnlockOrbit));
    EXPECT_TRUE(Shown(UpgradeType::ImproveOrbitSpeed));
    EXPECT_TRUE(Shown(UpgradeType::Discount));
    Pick(UpgradeType::Discount);
    EXPECT_EQ(sun->CurrentLevel(), 1);
    EXPECT_EQ(panel->CollectedRewards().back(), UpgradeType::Discount);
}

TEST_F(LevelUpRewardPanelTest, TheRefundIsThePriceOfTheLightestPlanetCoveringTheSurplus) {
    Start();
    // An overflow of 5 is covered exactly by level 0, while 6 needs level 1 with its mass of 10.
    // The last case shows the lower bound: 30 would fit level 3, but with starting level 4 the
    // price is that of level 4.
    struct Case {
        double overflow;
        int startingLevel;
        int pricedLevel;
    };
    // Masses 5, 10, 20, 40, 80, ...
    for (Case c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{6, 0, 1}, Case{30, 0, 3}, Case{40, 0, 3},
                   Case{30, 4, 4}}) {
        // The loop can raise the starting level but not lower it, so the cases have to stay in
        // rising order of startingLevel.
        while (persistent->StartingPlanetLevel() < c.startingLevel)
            persistent->IncreaseStartingLevel();
        EXPECT_DOUBLE_EQ(panel->RefundFor(c.overflow), shop->GetPriceForLevel(c.pricedLevel))
            << c.overflow;
        EXPECT_GT(panel->RefundFor(c.overflow), 0.0);
    }
}

TEST_F(LevelUpRewardPanelTest, CollectedRewardsAreSavedAsTheirValuesAndReappliedAtLoad) {
    Start({.rings = {{3, 10.0f}, {3, 20.0f}, {3, 30.0f}}});
    eng::TaggedStore store;
    SaveDataWrapper save(store);
    panel->Save(save);
    // Having no rewards is saved as an empty text, not as a missing key, which would read back as
    // "?".
    EXPECT_EQ(store.Get<std::string>("levelRewards", "?"), "");

    OpenChoice();
    Pick(UpgradeType::UnlockOrbit);
    Seconds(5.0f);
    panel->Save(save);
    EXPECT_EQ(store.Get<std::string>("levelRewards", "?"), "1");

    // Entry 3 is an orbit together with orbit speed.
    SaveManager::Instance()->Save();
    eng::TaggedStore file;
    saveFile->Load(file);
    file.Set("levelRewards", std::string("1,4,3"));
    ASSERT_TRUE(saveFile->Commit(file));
    // Saving is blocked before the engine goes down, so the run being closed cannot write its own
    // rewards over the edited file.
    SaveManager::Instance()->preventSave = true;
    engine.reset();
    Launch();
    // One ring open from the start, one from entry 1 and one from entry 3 make 3. The speed flag
    // occurs once, inside entry 3, hence 1 + 0.25 below.
    EXPECT_EQ(solar->UnlockedOrbitCount(), 3);
    EXPECT_FLOAT_EQ(solar->GetOrbitSpeedModifier(), 1.25f);
    ASSERT_EQ(panel->CollectedRewards().size(), 3u);
    EXPECT_EQ(panel->CollectedRewards()[2],
              UpgradeType::UnlockOrbit | UpgradeType::ImproveOrbitSpeed);
    // A new run forgets them.
    panel->Reset();
    EXPECT_TRUE(panel->CollectedRewards().empty());
}

TEST_F(LevelUpRewardPanelTest, ABadSavedRewardIsSkippedAndTheOthersAreApplied) {
    // Damaged parts, "All", none, and kinds beyond the known flags.
    for (const char* bad : {"x", "-1", "0", "256", "1.5", "1e1", "2147483648"}) {
        SCOPED_TRACE(bad);
        // A new start for each value keeps the orbits and speed of the previous pass from adding
        // to this one.
        Start({.rings = {{3, 10.0f}, {3, 20.0f}, {3, 30.0f}}});
        eng::Log::Clear();
        eng::TaggedStore store;
        store.Set("levelRewards", std::string("1,") + bad + ",2");
        panel->Load(LoadDataWrapper(store));
        EXPECT_EQ(solar->UnlockedOrbitCount(), 2);
        EXPECT_FLOAT_EQ(solar->GetOrbitSpeedModifier(), 1.25f);
        EXPECT_EQ(
            panel->CollectedRewards(),
            (std::vector<UpgradeType>{UpgradeType::UnlockOrbit, UpgradeType::ImproveOrbitSpeed}));
        EXPECT_TRUE(eng::Log::Contains(std::string("Saved levelRewards value \"") + bad +
                                       "\" is not valid; that entry was skipped."));
        SaveDataWrapper save(store);
        panel->Save(save);
        // The skipped entry is gone from the next save too.
        EXPECT_EQ(store.Get<std::string>("levelRewards", "?"), "1,2");
    }
}
TEST_F(LevelUpRewardPanelTest, ACompletedChoiceIsAnnouncedOnceAfterItsRewardsAndRefund) {
    Start();
    panel->IncreaseMaxSelected();
    OpenChoice();
    const double refund = panel->CurrentRefundAmount();
    const double matter = ledger->GetResourceAmount(Resource::Matter);
    const float discount = shop->discountPercentage;
    std::vector<RewardChosen> heard;
    bool appliedWhenHeard = false;
    GameEvents::Subscription sub;
    // The listener looks at the state at the moment of the event, since checks made after the pick
    // could not tell whether the event came before or after the rewards and the refund.
    GameEvents::Of(*engine).Subscribe<RewardChosen>(sub, [&](const RewardChosen& e) {
        heard.push_back(e);
        appliedWhenHeard = !solar->orbits[1].IsLocked() && shop->discountPercentage < discount &&
                           ledger->GetResourceAmount(Resource::Matter) == matter + refund;
    });
    Pick(UpgradeType::UnlockOrbit);
    EXPECT_TRUE(heard.empty());
    Pick(UpgradeType::Discount);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rewards, UpgradeType::UnlockOrbit | UpgradeType::Discount);
    EXPECT_DOUBLE_EQ(heard[0].refund, refund);
    EXPECT_TRUE(appliedWhenHeard);

    // Rewards reapplied from the save were chosen in an earlier session: nothing is announced.
    int heardAtLoad = 0;
    GameEvents::Subscription atLoad;
    // The hook subscribes before the saved rewards are reapplied; a subscription made after
    // Restart would miss an event sent during loading.
    beforeScene = [&](eng::Engine& e) {
        GameEvents::Of(e).Subscribe<RewardChosen>(atLoad,
                                                  [&](const RewardChosen&) { ++heardAtLoad; });
    };
    Restart();
    ASSERT_EQ(panel->CollectedRewards().size(), 1u);
    EXPECT_FALSE(solar->orbits[1].IsLocked());
    EXPECT_EQ(heardAtLoad, 0);
    // Proves that the hook ran and subscribed; otherwise a count of 0 would say nothing.
    EXPECT_TRUE(atLoad.active());
}
