/*
 * Applies upgrades to a running scene and measures what they change, both as level rewards with
 * fixed amounts and as milestones with amounts of their own. The tests read the touched values
 * before and after a call and compare the differences, so cases can follow one another in the same
 * scene. Saved milestones go through persistent's Load, which parses, records and applies them and
 * updates the display. Further tests cover the appliers registered by kind, the display's totals,
 * and the static accessors through which the scene's run state, rings and income are found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/RunState.h"
#include "economy/IncomeSource.h"
#include "planets/PlanetRings.h"
#include "planets/ProgressionData.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Text.h"
#include "progression/IconData.h"
#include "progression/RewardIcon.h"
#include "progression/UpgradeTotalsPanel.h"
#include "spinner/Spinner.h"
#include "tests/solar/SolarFixture.h"

namespace {

// What one applied upgrade changes, read before and after.
struct Effects {
    // Fields left out of an initializer stay 0, so a case that names one change also demands that
    // the other six values do not move.
    int orbits = 0;
    float orbitSpeed = 0.0f;
    // Goes down when a discount is applied, so the expected change is negative.
    float discount = 0.0f;
    float spinner = 0.0f;
    int maxSelected = 0;
    int starters = 0;
    float starMultiplier = 0.0f;
};

class UpgradeManagerTest : public SolarFixture {
protected:
    void SetUp() override {
        SolarFixture::SetUp();
        // One ring is open at the start, which leaves three to unlock; no test here unlocks more
        // than two in one scene.
        Start({.rings = {{3, 10.0f}, {3, 14.0f}, {3, 18.0f}, {3, 22.0f}}});
        spinner = Spinner::Instance();
        // Read dereferences both pointers, so a scene without them has to fail here, before the
        // test body runs.
        ASSERT_NE(spinner, nullptr);
        ASSERT_NE(shop, nullptr);
    }
    Effects Read() const {
        // The values are matched to Effects by position, so their order has to follow the order of
        // its fields.
        return {solar->UnlockedOrbitCount(), solar->GetOrbitSpeedModifier(),
                shop->discountPercentage,    spinner->maxSpeedMultiplier,
                panel->maxSelected,          grid->starterPlanetNum,
                sun->levelUpMultiplier};
    }
    // Takes the state before, the state after and the expected difference. Counts must match
    // exactly, while the float differences get a tolerance because repeated additions round.
    static void ExpectChange(const Effects& a, const Effects& b, const Effects& d,
                             const std::string& what) {
        EXPECT_EQ(b.orbits - a.orbits, d.orbits) << what;
        EXPECT_NEAR(b.orbitSpeed - a.orbitSpeed, d.orbitSpeed, 1e-6f) << what;
        EXPECT_NEAR(b.discount - a.discount, d.discount, 1e-6f) << what;
        EXPECT_NEAR(b.spinner - a.spinner, d.spinner, 1e-6f) << what;
        EXPECT_EQ(b.maxSelected - a.maxSelected, d.maxSelected) << what;
        EXPECT_EQ(b.starters - a.starters, d.starters) << what;
        EXPECT_NEAR(b.starMultiplier - a.starMultiplier, d.starMultiplier, 1e-6f) << what;
    }
    // A display with its lines, as a scene would give one.
    UpgradeTotalsPanel* MakeDisplay() {
        UpgradeTotalsPanel* display = nullptr;
        // The template, the content parent and the icon data are set inside Build, so the panel
        // has them before the frame that follows.
        engine->Build([&] {
            eng::GameObject* line = engine->CreateTemplate("Line");
            auto* icon = line->AddComponent<RewardIcon>();
            icon->Label = line->AddComponent<eng::Text>();
            eng::GameObject* go = engine->CreateObject("UpgradeDisplay");
            display = go->AddComponent<UpgradeTotalsPanel>();
            display->displayTemplate = icon;
            display->content = &go->transform();
            display->iconData = std::make_shared<IconData>();
        });
        Frames(1);
        return display;
    }
    static std::string Label(UpgradeTotalsPanel* d, UpgradeType t) {
        return d->Line(t)->Label->text();
    }

    Spinner* spinner = nullptr;
};

}  // namespace

TEST_F(UpgradeManagerTest, LevelRewardsApplyTheirFixedAmountOncePerFlag) {
    struct Case {
        UpgradeType type;
        Effects change;
    };
    const Case cases[] = {
        {UpgradeType::UnlockOrbit, {.orbits = 1}},
        {UpgradeType::ImproveOrbitSpeed, {.orbitSpeed = 0.25f}},
        {UpgradeType::Discount, {.discount = -0.05f}},
        {UpgradeType::SpinnerSpeed, {.spinner = 0.5f}},
        {UpgradeType::MultiSelect, {.maxSelected = 1}},
        {UpgradeType::StarterPlanets, {.starters = 1}},
        {UpgradeType::ImprovedStarMultipliers, {.starMultiplier = 0.1f}},
        {UpgradeType::UnlockOrbit | UpgradeType::ImproveOrbitSpeed,
         {.orbits = 1, .orbitSpeed = 0.25f}},
        {UpgradeType::Discount | UpgradeType::SpinnerSpeed | UpgradeType::MultiSelect,
         {.discount = -0.05f, .spinner = 0.5f, .maxSelected = 1}},
        {UpgradeType::None, {}},
    };
    // The upgrades pile up in one scene, so each case reads its own starting point. The argument
    // true means loading, which opens a ring without its camera move, so the later ring case does
    // not meet a move still under way.
    for (const Case& c : cases) {
        Effects before = Read();
        upgrades->ApplyUpgrades(c.type, true);
        ExpectChange(before, Read(), c.change, "type " + std::to_string(static_cast<int>(c.type)));
    }
}

TEST_F(UpgradeManagerTest, AnOrbitRewardUnlocksWithItsCameraMoveUnlessLoading) {
    eng::Transform& cam = engine->mainCamera()->transform();
    // Not loading, so the unlock starts a move and the camera still stands at its place for one
    // ring.
    upgrades->ApplyUpgrades(UpgradeType::UnlockOrbit, false);
    EXPECT_TRUE(solar->Unlocking());
    EXPECT_LT(glm::distance(cam.position(), solar->CameraPositionFor(1)), 1e-3f);
    // Long enough for the move to end at the place for two rings.
    Seconds(4.6f);
    EXPECT_LT(glm::distance(cam.position(), solar->CameraPositionFor(2)), 1e-3f);
    // When loading, the camera goes straight to the place for three rings, with no frame in
    // between.
    upgrades->ApplyUpgrades(UpgradeType::UnlockOrbit, true);
    EXPECT_FALSE(solar->Unlocking());
    EXPECT_LT(glm::distance(cam.position(), solar->CameraPositionFor(3)), 1e-3f);
}

TEST_F(UpgradeManagerTest, MilestoneUpgradesCarryTheirOwnAmount) {
    struct Case {
        UpgradeType type;
        float value;
        Effects change;
    };
    // The value does not count for every kind. A ring or a choice is one more whatever it says, so
    // 7 and 3 both give 1. Starter planets round it to a whole number with halves going to the
    // even one: 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {UpgradeType::UnlockOrbit, 7.0f, {.orbits = 1}},
        {UpgradeType::ImproveOrbitSpeed, 0.1f, {.orbitSpeed = 0.1f}},
        {UpgradeType::Discount, 0.1f, {.discount = -0.1f}},
        {UpgradeType::MultiSelect, 3.0f, {.maxSelected = 1}},
        {UpgradeType::StarterPlanets, 2.5f, {.starters = 2}},
        {UpgradeType::StarterPlanets, 3.5f, {.starters = 4}},
        {UpgradeType::ImprovedStarMultipliers, 0.2f, {.starMultiplier = 0.2f}},
    };
    for (const Case& c : cases) {
        Effects before = Read();
        upgrades->ApplyUpgrades(c.type, c.value, true);
        ExpectChange(before, Read(), c.change, "type " + std::to_string(static_cast<int>(c.type)));
    }
}

TEST_F(UpgradeManagerTest, SavedMilestonesAreRecordedAppliedAndShown) {
    UpgradeTotalsPanel* display = MakeDisplay();
    persistent->upgradeDisplay = display;
    eng::TaggedStore store;
    // Entries are separated by colons and hold a kind and an amount. Kind 2 is ImproveOrbitSpeed,
    // given twice to show that equal entries add up instead of replacing one another: 100% + 10% +
    // 10% is the 120% on the display.
    store.Set("persistentUpgrades", std::string("2,0.1:2,0.1"));
    const float speed = solar->GetOrbitSpeedModifier();
    persistent->Load(LoadDataWrapper(store));
    EXPECT_NEAR(solar->GetOrbitSpeedModifier(), speed + 0.2f, 1e-6f);
    ASSERT_EQ(persistent->UpgradesUnlocked().size(), 2u);
    EXPECT_EQ(Label(display, UpgradeType::ImproveOrbitSpeed), "Orbit Speed : 120%");
    EXPECT_TRUE(display->Line(UpgradeType::ImproveOrbitSpeed)->gameObject()->activeSelf());
    EXPECT_FALSE(display->Line(UpgradeType::Discount)->gameObject()->activeSelf());

    SaveDataWrapper save(store);
    persistent->Save(save);
    // The two entries are written back separately, not merged into one of 0.2.
    EXPECT_EQ(store.Get<std::string>("persistentUpgrades", "?"), "2,0.1:2,0.1");
    EXPECT_EQ(store.Get<int32_t>("startingPlanetLevel", -1), 0);
}

TEST_F(UpgradeManagerTest, ABadMilestoneEntryIsSkippedAndEveryOtherEntryLoads) {
    // Damaged entries, kinds the milestones never carry, and amounts no milestone has.
    for (const char* bad : {"1,oops", "8,NaN", "8,-1", "8,Infinity", "8,-Infinity", "3,0.1", "0,1",
                            "-1,1", "256,1", "4", "4,0.1,2", "64,1e9", "x,1"}) {
        SCOPED_TRACE(bad);
        // Clears the milestones recorded in the pass before; otherwise they would turn up in the
        // text saved below.
        persistent->LoadDefault();
        eng::Log::Clear();
        eng::TaggedStore store;
        // Good entries stand on both sides of the bad one, so a load that stopped at the first
        // error would be caught. Bad ones include a joined kind such as 3, which levelRewards does
        // accept, a missing amount as in "4", and one part too many as in "4,0.1,2".
        store.Set("persistentUpgrades", std::string("4,0.1:") + bad + ":2,0.5");
        store.Set("startingPlanetLevel", int32_t{2});
        // Read just before Load, so the expected changes do not depend on what earlier passes left
        // behind.
        const float discount = shop->discountPercentage;
        const float speed = solar->GetOrbitSpeedModifier();
        const Effects before = Read();
        persistent->Load(LoadDataWrapper(store));
        EXPECT_NEAR(shop->discountPercentage, discount - 0.1f, 1e-6f);
        EXPECT_NEAR(solar->GetOrbitSpeedModifier(), speed + 0.5f, 1e-6f);
        const Effects after = Read();
        // Compared exactly, since a rejected amount must not touch these values at all.
        EXPECT_EQ(after.spinner, before.spinner);
        EXPECT_EQ(after.starters, before.starters);
        EXPECT_EQ(persistent->StartingPlanetLevel(), 2);
        EXPECT_TRUE(eng::Log::Contains(std::string("Saved persistentUpgrades value \"") + bad +
                                       "\" is not valid; that entry was skipped."));
        SaveDataWrapper save(store);
        persistent->Save(save);
        EXPECT_EQ(store.Get<std::string>("persistentUpgrades", "?"), "4,0.1:2,0.5");
    }
}

TEST_F(UpgradeManagerTest, AStartingLevelOutOfRangeCostsItselfAndIsLogged) {
    const int highest = persistent->HighestStartingLevel();
    // If the highest level were 0, loading it could not be told from the fallback to 0.
    ASSERT_GT(highest, 0);
    ASSERT_LE(highest, MilestoneUpgradeManager::kMaxStartingPlanetLevel);
    struct Case {
        eng::SaveValue saved;
        int level;
        bool logged;
    };
    // 31 once made 2^s wrap negative; 26 ran the shop window past the 40 planets. Out of range
    // is a bad value: it loads as a fresh game's 0, never as the best level.
    const Case cases[] = {{int32_t{highest}, highest, false},
                          {int32_t{1}, 1, false},
                          {int32_t{-1}, 0, true},
                          {int32_t{highest + 1}, 0, true},
                          {int32_t{31}, 0, true},
                          {int32_t{INT32_MAX}, 0, true},
                          {int32_t{INT32_MIN}, 0, true},
                          {std::string("3"), 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        eng::Log::Clear();
        eng::TaggedStore store;
        store.Set("startingPlanetLevel", c.saved);
        StatTracking* stats = StatTracking::Instance();
        ASSERT_NE(stats, nullptr);
        // Loading raises this statistic, so it is put back to 0 first; otherwise the highest level
        // from the first case would still show in the later ones.
        stats->SetStat("MaxPlanetLevel", 0);
        persistent->Load(LoadDataWrapper(store));
        EXPECT_EQ(persistent->StartingPlanetLevel(), c.level);
        // Nothing of a bad value spreads into the statistics.
        EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), c.level);
        const std::string shown = std::holds_alternative<int32_t>(c.saved)
                                      ? std::to_string(std::get<int32_t>(c.saved))
                                      : "(not a whole number)";
        // Compared with logged rather than expected to be true, because a good value must load
        // without this message.
        EXPECT_EQ(eng::Log::Contains("Saved startingPlanetLevel value \"" + shown +
                                     "\" is not valid; the starting planet level is " +
                                     std::to_string(c.level) + "."),
                  c.logged);
        if (c.level > 0) {
            // The multiplier is 1 + 0.5 * 2^level, so level 3 gives 1 + 4 = 5. Level 0 is left out
            // because it has a plain 1, not the 1.5 the formula would give.
            EXPECT_FLOAT_EQ(ledger->prestigeMultiplier, 1.0f + std::ldexp(0.5f, c.level));
        }
        EXPECT_GE(ledger->prestigeMultiplier, 1.0f);
        // The range of planets on offer must end inside the planet table, even at the highest
        // starting level.
        EXPECT_LE(persistent->MaxPlanetLevel(),
                  PlanetBehaviour::PlanetProgressionData->GetNumberOfLevels());
    }
}

TEST_F(UpgradeManagerTest, TheStartingLevelSetsThePrestigeMultiplierAndTheFirstRun) {
    EXPECT_FLOAT_EQ(ledger->prestigeMultiplier, 1.0f);
    const double start = ledger->startingResources[0];
    persistent->IncreaseStartingLevel();
    EXPECT_EQ(persistent->StartingPlanetLevel(), 1);
    EXPECT_FLOAT_EQ(ledger->prestigeMultiplier, 2.0f);
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Matter), start * 5.0);
    for (auto [level, multiplier] : {std::pair{2, 3.0f}, std::pair{3, 5.0f}, std::pair{4, 9.0f}})
        EXPECT_FLOAT_EQ(MilestoneUpgradeManager::PrestigeMultiplierFor(level), multiplier);
    EXPECT_EQ(persistent->MaxPlanetLevel(), 1 + persistent->planetRange);

    // Loading a level keeps the Matter, rebuilds the multiplier and lifts the shop's statistic.
    eng::TaggedStore store;
    store.Set("startingPlanetLevel", int32_t{3});
    // Moves the Matter off the amount a new run starts with, so a load that reset it would be
    // noticed.
    ledger->AddResource(1.0, Resource::Matter);
    const double matter = ledger->GetResourceAmount(Resource::Matter);
    persistent->Load(LoadDataWrapper(store));
    EXPECT_EQ(persistent->StartingPlanetLevel(), 3);
    EXPECT_FLOAT_EQ(ledger->prestigeMultiplier, 5.0f);
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Matter), matter);
    EXPECT_GE(StatTracking::Instance()->GetStat("MaxPlanetLevel"), 3.0);
}

TEST_F(UpgradeManagerTest, TheDisplayTotalsStartAtOneForOrbitsAndChoicesAndAddUp) {
    UpgradeTotalsPanel* display = MakeDisplay();
    upgrades->upgradeDisplay = display;
    upgrades->ApplyUpgrades(UpgradeType::ImproveOrbitSpeed, true);
    upgrades->ApplyUpgrades(UpgradeType::ImproveOrbitSpeed, true);
    EXPECT_EQ(Label(display, UpgradeType::ImproveOrbitSpeed), "Orbit Speed : 150%");
    upgrades->ApplyUpgrades(UpgradeType::UnlockOrbit | UpgradeType::MultiSelect, true);
    // One ring is open and one choice allowed from the start, so a single upgrade brings either
    // total to 2.
    EXPECT_EQ(Label(display, UpgradeType::UnlockOrbit), "Orbits Unlocked : 2");
    EXPECT_EQ(Label(display, UpgradeType::MultiSelect), "Upgrades per level : 2");
    upgrades->ApplyUpgrades(UpgradeType::Discount, true);
    EXPECT_EQ(Label(display, UpgradeType::Discount), "Discount : 5%");
    upgrades->ApplyUpgrades(UpgradeType::ImprovedStarMultipliers, true);
    // A star level adds 50% to begin with, and the reward puts 10 points on top.
    EXPECT_EQ(Label(display, UpgradeType::ImprovedStarMultipliers), "Each star level adds 60%");
}

TEST_F(UpgradeManagerTest, EachKindGoesToItsRegisteredApplierWithItsAmountAndTheLoadingFlag) {
    struct Heard {
        float amount;
        bool loading;
    };
    std::vector<Heard> speed, bonus;
    upgrades->SetApplier(UpgradeType::ImproveOrbitSpeed, [&](float a, bool loading) {
        speed.push_back({a, loading});
    });
    upgrades->SetApplier(UpgradeType::BetterBonuses, [&](float a, bool loading) {
        bonus.push_back({a, loading});
    });
    const float before = solar->GetOrbitSpeedModifier();
    // The first call carries two kinds at their fixed reward amounts and the second carries one
    // kind with its own amount, which is why speed hears two calls and bonus one.
    upgrades->ApplyUpgrades(UpgradeType::ImproveOrbitSpeed | UpgradeType::BetterBonuses, false);
    upgrades->ApplyUpgrades(UpgradeType::ImproveOrbitSpeed, 0.4f, true);
    // The later applier replaced the ring's own.
    EXPECT_EQ(solar->GetOrbitSpeedModifier(), before);
    ASSERT_EQ(speed.size(), 2u);
    EXPECT_FLOAT_EQ(speed[0].amount, UpgradeManager::kOrbitSpeedReward);
    EXPECT_FALSE(speed[0].loading);
    EXPECT_FLOAT_EQ(speed[1].amount, 0.4f);
    EXPECT_TRUE(speed[1].loading);
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_FLOAT_EQ(bonus[0].amount, UpgradeManager::kBonusReward);
}

TEST_F(UpgradeManagerTest, AKindNothingAppliesIsLoggedShownAndTheRestStillApply) {
    UpgradeTotalsPanel* display = MakeDisplay();
    upgrades->upgradeDisplay = display;
    // The bonuses register theirs; take it away so nothing applies the kind.
    upgrades->SetApplier(UpgradeType::BetterBonuses, nullptr);
    ASSERT_FALSE(upgrades->HasApplier(UpgradeType::BetterBonuses));
    eng::Log::Clear();
    const Effects before = Read();
    upgrades->ApplyUpgrades(
        UpgradeType::Discount | UpgradeType::BetterBonuses | UpgradeType::ImprovedStarMultipliers,
        true);
    // Two of the three kinds in the call have an applier, and the missing one must not hold them
    // up or change any other value.
    ExpectChange(before, Read(), {.discount = -0.05f, .starMultiplier = 0.1f}, "with bonuses");
    EXPECT_TRUE(eng::Log::Contains("Nothing applies upgrade 32 (BetterBonuses)"));
    // The display counts the kind even though nothing applied it.
    EXPECT_TRUE(display->Line(UpgradeType::BetterBonuses)->gameObject()->activeSelf());

    // Only single kinds have appliers.
    for (UpgradeType bad :
         {UpgradeType::None, UpgradeType::All, UpgradeType::Discount | UpgradeType::SpinnerSpeed}) {
        upgrades->SetApplier(bad, [](float, bool) {});
        EXPECT_TRUE(eng::Log::Contains("An upgrade applier was given for " +
                                       std::to_string(static_cast<int>(bad)) +
                                       ", which is not a single kind"));
    }
    // An applier given for All must not be spread over single kinds, or BetterBonuses would have
    // one now.
    EXPECT_FALSE(upgrades->HasApplier(UpgradeType::BetterBonuses));
}

// The scene's handler is the run state the lower folders read, and the solar system their rings
// and income; a duplicate handler takes neither over, and a scene torn down leaves none behind.
TEST_F(UpgradeManagerTest, TheSceneHandlerIsTheRunStateTheSolarSystemTheRingsAndIncome) {
    EXPECT_EQ(RunState::Current(), persistent);
    // Raised to 1 so that this handler can be told from the duplicate added below, since a new one
    // starts at 0.
    persistent->IncreaseStartingLevel();
    EXPECT_EQ(RunState::CurrentStartingPlanetLevel(), 1);
    // Checked first, because two null pointers would compare equal in the lines below.
    ASSERT_NE(SolarSystemManager::Instance(), nullptr);
    EXPECT_EQ(PlanetRings::Current(), SolarSystemManager::Instance());
    EXPECT_EQ(IncomeSource::Current(), SolarSystemManager::Instance());

    engine->CreateObject("Duplicate")->AddComponent<MilestoneUpgradeManager>();
    Frames(1);
    EXPECT_EQ(RunState::Current(), persistent);
    EXPECT_EQ(RunState::CurrentStartingPlanetLevel(), 1);

    // The scene owned what persistent points to, so that pointer must not be used from here on.
    // The accessors have to give null rather than the address of a destroyed object.
    engine.reset();
    EXPECT_EQ(RunState::Current(), nullptr);
    EXPECT_EQ(PlanetRings::Current(), nullptr);
    EXPECT_EQ(IncomeSource::Current(), nullptr);
}
