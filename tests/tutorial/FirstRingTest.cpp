// The first ring belongs to the tutorial: its first step gives it, once, in a new game and
// again on every load; a game saved before the tutorial existed keeps its ring and its planets
// in it, and counts as past the tutorial.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "tests/solar/SolarFixture.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/HighlightFog.h"

namespace {

class FirstRingTest : public SolarFixture {
protected:
    void BuyOne() {
        eng::GameObject* quick = engine->FindByPath("HUD/QuickBuy");
        ASSERT_NE(quick, nullptr);
        Click(quick->GetComponent<eng::Button>());
        Seconds(1.0f);
    }
    std::vector<bool> Locked() const {
        std::vector<bool> out;
        for (const Orbit& o : solar->orbits)
            out.push_back(o.IsLocked());
        return out;
    }
    TutorialManager* Tutorial() const { return TutorialManager::Instance(); }
};

TEST_F(FirstRingTest, ANewGameGetsTheFirstRingFromTheFirstStepOnceAndKeepsItAfterARestart) {
    Start({.unlockFirst = false});
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->currentStep(), 0);
    EXPECT_EQ(Locked(), (std::vector<bool>{true, true}));
    BuyOne();
    EXPECT_EQ(Tutorial()->currentStep(), 1);
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
    BuyOne();  // later spawns give nothing more
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
    Restart();
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Tutorial()->currentStep(), 1);
}

TEST_F(FirstRingTest, WhenTheContentOpensTheFirstRingTheTutorialDoesNotOpenASecond) {
    Start({.unlockFirst = true});
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
    BuyOne();
    EXPECT_EQ(Tutorial()->currentStep(), 1);
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
}

TEST_F(FirstRingTest, AGameSavedBeforeTheTutorialKeepsItsRingAndPlanetsAndIsPastTheTutorial) {
    // The game as it was: the first ring open from the start, a planet in it.
    Start({.unlockFirst = true});
    PlanetBehaviour* p = Spawn(1);
    DropInRing(p, 0);
    ASSERT_EQ(solar->orbits[0].GetPlanets().size(), 1u);
    SaveManager::Instance()->Save();
    engine.reset();
    eng::TaggedStore store;
    ASSERT_NE(saveFile->Load(store).source, eng::SaveLoadResult::Source::None);
    ASSERT_TRUE(store.Remove(TutorialManager::kSaveTag));
    ASSERT_TRUE(saveFile->Commit(store));
    // Now the tutorial gives the first ring.
    setup.unlockFirst = false;
    eng::Content::Override("orbits", OrbitContent(setup));
    Launch();
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
    EXPECT_EQ(solar->orbits[0].GetPlanets().size(), 1u);
    EXPECT_FALSE(Tutorial()->IsTutorialActive());
    EXPECT_EQ(Tutorial()->currentStep(), -1);
    for (const TutorialStep& step : Tutorial()->tutorialSteps)
        EXPECT_TRUE(step.Completed);
    // Nothing to point at: the highlight fog stays off rather than closing on a default hole.
    ASSERT_NE(Tutorial()->fog, nullptr);
    Seconds(5.0f);
    EXPECT_FALSE(Tutorial()->fog->ShouldDraw());
}

}  // namespace
