/*
 * Drives the sun through a whole running scene and checks that mass, level, buttons, multiplier
 * and saved values stay in step. A test starts the scene with a SolarSetup, then feeds the sun
 * either real planets in a ring or direct changes through UpdateProgress and SetLevel. Results are
 * read back from the widgets as well as from the sun. Saving is checked both by restarting the
 * game and by loading small hand-made stores, where a bad tag must fall back without spoiling its
 * neighbours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/SaveDataWrapper.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/solar/SolarFixture.h"

namespace {

class SunBehaviourTest : public SolarFixture {
protected:
    // The first three levels offer one reward each, so a single click completes a choice. The
    // fourth offers none and is the last level, the one where the black hole button takes over
    // from level-up.
    SolarSetup FourLevels() {
        SolarSetup s;
        s.levels = {{"UnlockOrbit"}, {"UnlockOrbit"}, {"Discount"}, {}};
        return s;
    }
    bool LevelUpShown() const { return sun->levelUpButton->gameObject()->activeSelf(); }
    bool BlackholeShown() const { return sun->blackholeButton->gameObject()->activeSelf(); }
    // Zeroing the local position after the planet joins the ring puts it at its parent's origin at
    // once, without waiting for frames to pass.
    void PutInRing(int level, int ring = 0) {
        PlanetBehaviour* p = Spawn(level);
        solar->AddPlanetToOrbit(p, ring);
        p->transform().localPosition = eng::vec3(0.0f);
    }
};

}  // namespace

TEST_F(SunBehaviourTest, ThresholdsRiseLinearlyAfterTheFirstAndScaleWithTheStartingLevel) {
    SolarSetup s = FourLevels();
    s.levels = {{}, {}, {}, {}, {}};
    Start(s);
    // The first threshold is 100 and the k-th after it is 400 * k, so the step from 100 to 400 is
    // shorter than the later ones.
    const double base[] = {100, 400, 800, 1200, 1600};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(sun->levels[static_cast<std::size_t>(k)].Threshold, base[k]);
    persistent->IncreaseStartingLevel();
    persistent->IncreaseStartingLevel();
    sun->CalculateThresholds();
    // Each starting level doubles every threshold. Two increases give a factor of 4, so 100
    // becomes 400 and 1600 becomes 6400.
    const double doubled[] = {400, 1600, 3200, 4800, 6400};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(sun->levels[static_cast<std::size_t>(k)].Threshold, doubled[k]);
}

TEST_F(SunBehaviourTest, PlanetsInOrbitFillTheMassBar) {
    Start(FourLevels());
    // A planet weighs 5 * 2^level: 5 for level 0 and 40 for level 3, which makes the 45 read
    // below.
    PutInRing(0);
    PutInRing(3);
    EXPECT_EQ(sun->progressText->text(), "45 / 100");
    EXPECT_FLOAT_EQ(sun->progressBar->fillAmount(), 0.45f);
    EXPECT_FALSE(LevelUpShown());
    // Taking a planet out takes its mass away; the mass never goes below 0.
    solar->RemoveFromSystem(solar->orbits[0].GetPlanets()[1]);
    EXPECT_EQ(sun->progressText->text(), "5 / 100");
    // The argument is a change, not a new total: 5 - 50 would be -45, which is clamped to 0.
    sun->UpdateProgress(-50.0);
    EXPECT_DOUBLE_EQ(sun->Progress(), 0.0);
}

TEST_F(SunBehaviourTest, TheButtonsFollowTheMassAndTheLevel) {
    Start(FourLevels());
    struct Case {
        int level;
        double mass;
        bool levelUp, blackhole;
    };
    // Thresholds 100, 400, 800, 1200; level 3 is the last.
    const Case cases[] = {{0, 99, false, false},   {0, 100, true, false},  {1, 400, true, false},
                          {3, 1199, false, false}, {3, 1200, false, true}, {3, 5000, false, true}};
    // The rows sit just below and exactly on a threshold, showing that reaching it is enough. At
    // the last level the level-up button stays hidden however large the mass is.
    for (const Case& c : cases) {
        sun->SetLevel(c.level);
        // Taking off the current mass first makes the result exactly c.mass, so a row does not
        // depend on the one before it.
        sun->UpdateProgress(-sun->Progress() + c.mass);
        EXPECT_EQ(LevelUpShown(), c.levelUp) << c.level << " " << c.mass;
        EXPECT_EQ(BlackholeShown(), c.blackhole) << c.level << " " << c.mass;
    }
    // While the level-up plays neither shows.
    sun->SetLevel(0);
    sun->SetPlayingLevelUp(true);
    // The mass is still 5000 from the last row, far over level 0's 100, so the playing flag alone
    // keeps the level-up button hidden. Adding 0 runs the update without altering the mass.
    sun->UpdateProgress(0.0);
    EXPECT_FALSE(LevelUpShown());
    EXPECT_FALSE(BlackholeShown());
}

TEST_F(SunBehaviourTest, LevellingUpSwallowsThePlanetsAndRaisesTheMultiplier) {
    Start(FourLevels());
    const float multiplier = ledger->GetMultiplier();
    PutInRing(5);  // 160 mass
    PutInRing(1);
    // Weak pointers to the life tokens show later whether the planets were destroyed, without
    // touching the planets themselves. They must be gathered now, because claiming the reward
    // empties the ring.
    std::vector<std::weak_ptr<eng::LifeToken>> lives;
    for (PlanetBehaviour* p : solar->orbits[0].GetPlanets())
        lives.push_back(p->Life());
    ASSERT_TRUE(LevelUpShown());
    Click(sun->levelUpButton);
    EXPECT_EQ(states->CurrentState(), GameState::Upgrading);
    Frames(1);
    ASSERT_TRUE(panel->levelUpRewards[0].RewardButton->gameObject()->activeInHierarchy());
    Click(panel->levelUpRewards[0].RewardButton->Button);

    EXPECT_EQ(sun->CurrentLevel(), 1);
    EXPECT_EQ(states->CurrentState(), GameState::Game);
    // The 70 mass above the threshold of 100 is not carried into the next level.
    EXPECT_DOUBLE_EQ(sun->Progress(), 0.0);
    EXPECT_NEAR(ledger->GetMultiplier(), multiplier + 0.5f, 1e-5f);
    EXPECT_TRUE(sun->PlayingLevelUp());
    EXPECT_FALSE(LevelUpShown());
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 0);
    EXPECT_DOUBLE_EQ(ledger->GetGenerationRate(), 0.0);
    // The ring empties at once, but the level-up goes on playing; the planets' end and the new
    // look are checked after it has finished.
    Seconds(3.0f);
    EXPECT_FALSE(sun->PlayingLevelUp());
    for (auto& life : lives)
        EXPECT_TRUE(life.expired());
    EXPECT_FALSE(sun->levels[0].ObjectForLevel->activeSelf());
    EXPECT_TRUE(sun->levels[1].ObjectForLevel->activeSelf());
    EXPECT_EQ(sun->progressText->text(), "0 / 400");
}

TEST_F(SunBehaviourTest, TheLevelAndTheMatterTotalAreSavedAndTheMultiplierRebuilt) {
    Start(FourLevels());
    const float multiplier = ledger->GetMultiplier();
    sun->SetLevel(3);
    ledger->AddResource(250.0, Resource::Matter);
    ledger->AddResource(7.0, Resource::Antimatter);
    const double total = sun->TotalGenerated();
    // Antimatter does not count towards the total, which is 250 and not 257.
    EXPECT_DOUBLE_EQ(total, 250.0);
    Restart();
    EXPECT_EQ(sun->CurrentLevel(), 3);
    EXPECT_DOUBLE_EQ(sun->TotalGenerated(), total);
    // Each level is worth 0.5, so level 3 gives 3 * 0.5 = 1.5 over the fresh multiplier.
    EXPECT_NEAR(ledger->GetMultiplier(), multiplier + 1.5f, 1e-5f);
    EXPECT_TRUE(sun->levels[3].ObjectForLevel->activeSelf());
    EXPECT_FALSE(sun->levels[0].ObjectForLevel->activeSelf());
    // A new run keeps the total.
    sun->Reset();
    EXPECT_EQ(sun->CurrentLevel(), 0);
    EXPECT_DOUBLE_EQ(sun->TotalGenerated(), total);
}

TEST_F(SunBehaviourTest, ASavedLevelTheSunCannotHaveGivesLevelZero) {
    Start(FourLevels());
    struct Case {
        const char* text;
        int level;
    };
    for (Case c : {Case{"2", 2}, Case{"3", 3}, Case{"abc", 0}, Case{"4", 0}, Case{"9", 0},
                   Case{"-4", 0}, Case{"1.5", 0}}) {
        // Starting from level 1 proves that a result of 0 was set by the load and not left over.
        // With four levels the valid range is 0 to 3, so "4" is the first one past the end.
        sun->SetLevel(1);
        eng::Log::Clear();
        eng::TaggedStore store;
        store.Set("sunData", std::string(c.text));
        sun->Load(LoadDataWrapper(store));
        EXPECT_EQ(sun->CurrentLevel(), c.level) << c.text;
        EXPECT_TRUE(sun->levels[static_cast<std::size_t>(c.level)].ObjectForLevel->activeSelf())
            << c.text;
        // The message is expected exactly when the level is 0. This works because no row saves a
        // valid "0"; such a row would need its own flag.
        EXPECT_EQ(eng::Log::Contains(std::string("Saved sunData value \"") + c.text +
                                     "\" is not valid; the sun starts at level 0."),
                  c.level == 0)
            << c.text;
    }
    // A missing tag leaves the sun at level 0, showing level 0's look.
    sun->SetLevel(2);
    eng::TaggedStore empty;
    sun->Load(LoadDataWrapper(empty));
    EXPECT_EQ(sun->CurrentLevel(), 0);
    EXPECT_TRUE(sun->levels[0].ObjectForLevel->activeSelf());
    EXPECT_FALSE(sun->levels[2].ObjectForLevel->activeSelf());
}

TEST_F(SunBehaviourTest, ASavedTotalTheGameCannotReachKeepsTheTotalAndTheLevelLoads) {
    Start(FourLevels());
    const eng::SaveValue bad[] = {
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -5.0, std::string("12")};
    for (const eng::SaveValue& total : bad) {
        eng::TaggedStore good;
        good.Set("totalGenerated", 1234.5);
        // This load has no sunData tag and so puts the level at 0, which means the level 2 seen
        // below must come from the second load.
        sun->Load(LoadDataWrapper(good));
        ASSERT_EQ(sun->TotalGenerated(), 1234.5);
        eng::TaggedStore store;
        store.Set("sunData", std::string("2"));
        store.Set("totalGenerated", total);
        sun->Load(LoadDataWrapper(store));
        EXPECT_EQ(sun->TotalGenerated(), 1234.5);
        EXPECT_EQ(sun->CurrentLevel(), 2);
    }
    // Minus zero is zero, and is written back as such.
    eng::TaggedStore store;
    store.Set("totalGenerated", -0.0);
    sun->Load(LoadDataWrapper(store));
    SaveDataWrapper save(store);
    sun->Save(save);
    // -0.0 compares equal to 0.0, so the sign bit has to be looked at. The store still holds the
    // -0.0 from above, and the fallback of -1.0 is negative too, so the check fails if Save writes
    // nothing.
    EXPECT_FALSE(std::signbit(store.Get<double>("totalGenerated", -1.0)));
}
