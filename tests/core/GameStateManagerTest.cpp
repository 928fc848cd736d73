/*
 * Checks the state manager's rules: the splash on first load, the queue, the base state, resumes
 * and the change of scene. The fixture adds a panel with a state mask, whose visibility shows that
 * state changes reach other objects. SetUp runs one frame, so each fixture test begins on the
 * splash screen with the load finished. From there the tests change state directly and mostly read
 * the result at once, without running a frame.
 */
#include <gtest/gtest.h>

#include "core/GameStateDependentObject.h"
#include "tests/core/CoreFixture.h"

namespace {
class StateMachineTest : public CoreFixture {
protected:
    GameStateDependentObject* panel = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        BuildScene([this](eng::Engine& e) {
            panel = e.CreateObject("Panel")->AddComponent<GameStateDependentObject>();
            panel->ActiveStates = GameState::Game | GameState::DraggingPlanet;
        });
        Frames(1);  // everything starts; the save manager loads last
    }
};
}  // namespace

// The fixture resets the process-wide state, so this counts as a first load. The log holds the
// flag's value from before the splash, the flag itself the value after it.
TEST_F(StateMachineTest, FirstLoadShowsTheSplashScreen) {
    EXPECT_EQ(gsm->CurrentState(), GameState::SplashScreen);
    EXPECT_TRUE(GameStateManager::splashShown);
    EXPECT_TRUE(eng::Log::Contains("splash shown = False"));
    EXPECT_TRUE(eng::Log::Contains("Started"));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(StateMachineTest, EmptyQueueGoesToGameAndQueuedStatesComeInOrder) {
    gsm->GetNextState();
    EXPECT_EQ(gsm->CurrentState(), GameState::Game);
    // Queued twice on purpose: duplicates are kept, so the second entry is still there after the
    // first is taken.
    gsm->QueueState(GameState::Return);
    gsm->QueueState(GameState::Return);
    EXPECT_TRUE(eng::Log::Contains("Added to queue : Return"));
    EXPECT_EQ(gsm->CurrentState(), GameState::Game);  // queueing changes nothing yet
    gsm->GetNextState();
    EXPECT_EQ(gsm->CurrentState(), GameState::Return);
    // No resume has happened, so entering Game leaves the second Return in the queue for the next
    // GetNextState.
    gsm->ChangeGameState(GameState::Game);
    gsm->GetNextState();
    EXPECT_EQ(gsm->CurrentState(), GameState::Return);
    gsm->GetNextState();
    EXPECT_EQ(gsm->CurrentState(), GameState::Game);
}

TEST_F(StateMachineTest, MaskedObjectShowsInItsStatesOnly) {
    struct Case {
        GameState state;
        bool visible;
    };
    // The last row comes back from Shop, where the panel was inactive: a hidden object must still
    // hear state changes or it would never show again.
    for (Case c : {Case{GameState::Game, true}, Case{GameState::DraggingPlanet, true},
                   Case{GameState::Shop, false}, Case{GameState::Game, true}}) {
        gsm->ChangeGameState(c.state);
        EXPECT_EQ(panel->gameObject()->activeSelf(), c.visible) << GameStateName(c.state);
    }
}

TEST_F(StateMachineTest, IntegerOverloadLogsTheName) {
    gsm->ChangeGameState(static_cast<int>(GameState::Shop));
    EXPECT_TRUE(eng::Log::Contains("Shop"));
    EXPECT_EQ(gsm->CurrentState(), GameState::Shop);
}

TEST_F(StateMachineTest, BaseStateIsWhereBackReturnsTo) {
    gsm->SetBaseState(static_cast<int>(GameState::SpinningPlanet));
    EXPECT_EQ(gsm->CurrentState(), GameState::SpinningPlanet);
    // Bonus opens over the base without replacing it, so the return lands on SpinningPlanet and
    // not on Game.
    gsm->ChangeGameState(GameState::Bonus);
    gsm->ReturnToBaseState();
    EXPECT_EQ(gsm->CurrentState(), GameState::SpinningPlanet);
}

TEST_F(StateMachineTest, EnteringTheSameStateRaisesTheEventAgain) {
    int raised = 0;
    // Subscribed after the first frame, so the changes made while loading aren't counted. The
    // three are the entry from the splash, the repeated entry and the refresh.
    gsm->OnStateChange.SubscribeForever([&](GameState) { ++raised; });
    gsm->ChangeGameState(GameState::Game);
    gsm->ChangeGameState(GameState::Game);
    gsm->RefreshState();
    EXPECT_EQ(raised, 3);
}

// A resume restores what was showing; an offer queued meanwhile shows at once over plain play,
// else when the game is back at its base state.
TEST_F(StateMachineTest, ResumeKeepsWhatShowedAndAQueuedOfferWaitsForTheBaseState) {
    // The clock stands still between the two calls, so the time away is zero, under the fixture's
    // 120 seconds. The Return offers below are therefore queued by hand.
    const auto resume = [this] {
        engine->SetApplicationPaused(true);
        engine->SetApplicationPaused(false);
    };
    gsm->ChangeGameState(GameState::Return);
    resume();
    EXPECT_EQ(gsm->CurrentState(), GameState::Return);

    gsm->ChangeGameState(GameState::Shop);
    resume();
    EXPECT_EQ(gsm->CurrentState(), GameState::Shop);

    // Shop isn't the base state, so the offer outlasts the resume in the queue. Closing the shop
    // reaches the base state, and the offer shows within that same call.
    gsm->QueueState(GameState::Return);
    resume();
    EXPECT_EQ(gsm->CurrentState(), GameState::Shop);
    gsm->ChangeGameState(GameState::Game);  // the shop closes
    EXPECT_EQ(gsm->CurrentState(), GameState::Return);
    EXPECT_TRUE(gsm->stateQueue().empty());
    gsm->ReturnToBaseState();
    EXPECT_EQ(gsm->CurrentState(), GameState::Game);

    // At the base state (the spinner's too) it shows at once, and its close comes back there.
    gsm->SetBaseState(static_cast<int>(GameState::SpinningPlanet));
    gsm->QueueState(GameState::Return);
    resume();
    EXPECT_EQ(gsm->CurrentState(), GameState::Return);
    gsm->ReturnToBaseState();
    EXPECT_EQ(gsm->CurrentState(), GameState::SpinningPlanet);
    // The queue is empty by now, so another resume must not bring the offer back.
    resume();
    EXPECT_EQ(gsm->CurrentState(), GameState::SpinningPlanet);
}

TEST_F(StateMachineTest, ObjectActivatedLaterAgreesWithTheCurrentState) {
    gsm->ChangeGameState(GameState::Shop);
    // The panel's mask lacks Shop, so it switches itself off again during this call; no frame runs
    // before the check.
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(StateMachineTest, SecondSceneLoadPlaysTheFlyInNotTheSplash) {
    gsm->GetNextState();
    GameManager::Instance()->ChangeScene(1);
    Frames(1);  // the new scene is built and starts; its load ends
    ASSERT_NE(GameStateManager::Instance(), nullptr);
    // The new scene has its own state manager, so the instance is fetched again after the change.
    GameStateManager* second = GameStateManager::Instance();
    EXPECT_EQ(second->CurrentState(), GameState::Blackhole);
    EXPECT_TRUE(eng::Log::Contains("Show transition"));
    // The two runs bracket the end of the fly-in: 80 frames at 1/60 s stay short of 1.5 s, and 20
    // more make 1.67 s.
    Frames(80);  // 1.33 s
    EXPECT_EQ(second->CurrentState(), GameState::Blackhole);
    Frames(20);  // past 1.5 s
    EXPECT_EQ(second->CurrentState(), GameState::Game);
}

TEST(GameStateNames, NamesAndParsing) {
    EXPECT_EQ(GameStateName(GameState::UpgradeSummary), "UpgradeSummary");
    EXPECT_EQ(GameStateName(GameState::Game | GameState::Shop), "Game, Shop");
    // Has no value until a parse succeeds, hence the ASSERT before it is read.
    GameState s;
    ASSERT_TRUE(ParseGameState("Game|DraggingPlanet", s));
    EXPECT_EQ(s, GameState::Game | GameState::DraggingPlanet);
    EXPECT_FALSE(ParseGameState("Nope", s));
}
