// Objects that follow both the game state and the tutorial's current stage.
#include <gtest/gtest.h>

#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialDependentObjects.h"

namespace {

using S = TutorialStage;

class TutorialDependentObjectsTest : public TutorialFixture {};

// The game state is a precondition: outside ActiveStates the object is hidden whatever the
// tutorial does. Inside it, a showing step decides by its stage alone, and defaultActive counts
// just when no step shows.
TEST_F(TutorialDependentObjectsTest, ShownByStateAndStageOrByDefaultOutsideASteps) {
    struct Case {
        const char* what;
        bool defaultActive;
        S stages;
        GameState state;
        int step;  // -1: no step showing
        bool shown;
    };
    // Steps index the list built below: 0 is Spawning, 1 is Merging. In "another stage showing"
    // step 0 is not in the Merging mask, so the object hides although its default is on.
    const std::vector<Case> cases{
        {"no step, default on", true, S::None, GameState::Game, -1, true},
        {"no step, default off", false, S::Merging, GameState::Game, -1, false},
        {"its stage showing", false, S::Merging, GameState::Game, 1, true},
        {"its stage in a mask", false, S::Merging | S::Mass, GameState::Game, 1, true},
        {"another stage showing", true, S::Merging, GameState::Game, 0, false},
        {"its stage, but a state outside the mask", false, S::Merging, GameState::Shop, 1, false},
        {"no step, state outside the mask", true, S::None, GameState::Shop, -1, false},
    };
    for (const Case& c : cases) {
        TutorialDependentObjects* dependent = nullptr;
        // A fresh engine per case, so no follower or step carries over from the case before.
        Build({{S::Spawning, -1}, {S::Merging, -1}});
        engine->Build([&] {
            eng::GameObject* go = engine->CreateObject("Follower");
            dependent = go->AddComponent<TutorialDependentObjects>();
            dependent->ActiveStates = GameState::Game | GameState::DraggingPlanet;
            dependent->defaultActive = c.defaultActive;
            dependent->TutorialStages = c.stages;
            dependent->SubscribeTo(*states);
        });
        tutorial->SetCurrentTutorialStep(c.step);
        // Build has already entered Game, so just the Shop cases move to a different state here.
        states->ChangeGameState(c.state);
        EXPECT_EQ(dependent->gameObject()->activeSelf(), c.shown) << c.what;
    }
}

TEST_F(TutorialDependentObjectsTest, FollowsTheStepAsItChangesWithoutAStateChange) {
    TutorialDependentObjects* dependent = nullptr;
    // Spawning leads on to step 1, and Merging ends the tutorial.
    Build({{S::Spawning, 1}, {S::Merging, -1}});
    engine->Build([&] {
        dependent = engine->CreateObject("Merge hint")->AddComponent<TutorialDependentObjects>();
        dependent->ActiveStates = GameState::Game;
        dependent->defaultActive = false;
        dependent->TutorialStages = S::Merging;
        dependent->SubscribeTo(*states);
    });
    tutorial->LoadDefault();
    EXPECT_FALSE(dependent->gameObject()->activeSelf());
    Raise(PlanetSpawned{nullptr, nullptr, 0});
    EXPECT_TRUE(dependent->gameObject()->activeSelf());
    // No step follows, so the object falls back to its default, which is off. The state has been
    // Game throughout.
    Raise(PlanetsMerged{nullptr, nullptr, 1});
    EXPECT_FALSE(dependent->gameObject()->activeSelf());
}

}  // namespace
