// The tutorial's queue, trigger, completion by index, the game events that drive it, and its
// saved progress.
#include <gtest/gtest.h>

#include "tests/tutorial/TutorialFixture.h"

namespace {

using S = TutorialStage;

// In a Build list each entry gives a step's stage, its successor's index and, where present, the
// wait flag; -1 means no successor. Showing() is -1 when no step shows, and finished counts the
// runs of each step's finishing actions.
class TutorialManagerTest : public TutorialFixture {};

TEST_F(TutorialManagerTest, TheFirstSpawnMovesOnAndTheBoxTakesTheNextStepsPlaceAndText) {
    Build({{S::Spawning, 1}, {S::Merging, -1}});
    tutorial->LoadDefault();
    ASSERT_EQ(Showing(), 0);
    EXPECT_EQ(display->text(), "Step 0");
    Raise(PlanetsMerged{nullptr, nullptr, 1});  // not this step's stage
    EXPECT_EQ(Showing(), 0);
    // The spawn fits step 0, and step 1 shows at once because completion clears the active flag
    // before moving on.
    Raise(PlanetSpawned{nullptr, nullptr, 0});
    EXPECT_EQ(Showing(), 1);
    EXPECT_EQ(display->text(), "Step 1");
    EXPECT_EQ(boxRect->anchoredPosition, eng::vec2(0.0f, 100.0f));
    EXPECT_EQ(finished, (std::vector<int>{1, 0}));
    Raise(PlanetSpawned{nullptr, nullptr, 0});  // a Merging step ignores spawns
    EXPECT_EQ(Showing(), 1);
}

TEST_F(TutorialManagerTest, BonusStepsAskedForDuringAnotherStepWaitInTheQueue) {
    Build({{S::Merging, -1}, {S::Wormhole, -1}, {S::Wormhole, -1}, {S::Spaceship, -1}});
    tutorial->SetCurrentTutorialStep(0);
    // One spawn asks for each wormhole step, so 1 and 2 both queue behind step 0.
    Raise(BonusSpawned{BonusCarrier::Wormhole, 0});
    Raise(BonusSpawned{BonusCarrier::Wormhole, 0});  // already queued: not twice
    EXPECT_EQ(Showing(), 0);
    EXPECT_EQ(tutorial->bufferedSteps(), (std::deque<int>{1, 2}));
    // Step 0 has no successor, so the queue decides: 1 comes out first and 2 stays.
    Raise(PlanetsMerged{nullptr, nullptr, 1});
    EXPECT_EQ(Showing(), 1);
    EXPECT_EQ(display->text(), "Step 1");
    // Tapping the other carrier does not complete a wormhole step.
    Raise(BonusTapped{BonusCarrier::Spaceship, 0});
    EXPECT_EQ(Showing(), 1);
    Raise(BonusTapped{BonusCarrier::Wormhole, 0});
    EXPECT_EQ(Showing(), 2);
    Raise(BonusTapped{BonusCarrier::Wormhole, 0});
    EXPECT_EQ(Showing(), -1);
    EXPECT_EQ(tutorial->currentStep(), -1);
    EXPECT_FALSE(holder->activeSelf());
    // A shooting star asks for nothing.
    Raise(BonusSpawned{BonusCarrier::ShootingStar, 0});
    EXPECT_EQ(Showing(), -1);
    // With no step active a requested one shows directly, without waiting in the queue.
    Raise(BonusSpawned{BonusCarrier::Spaceship, 0});
    EXPECT_EQ(Showing(), 3);
}

TEST_F(TutorialManagerTest, AnOrbitStepThatWaitsStaysCurrentUntilTheFirstMatterYield) {
    Build({{S::AddingToOrbit, 1, true}, {S::Mass, -1}});
    tutorial->LoadDefault();
    Raise(PlanetPaidOut{nullptr, 0});  // not completed yet: the trigger does nothing
    EXPECT_EQ(Showing(), 0);
    // Entering the orbit completes the step, hides its objects and runs its actions, but the wait
    // flag keeps the index and the active flag in place.
    Raise(PlanetEnteredOrbit{nullptr, nullptr, 0, 0});
    EXPECT_TRUE(tutorial->IsTutorialActive());
    EXPECT_EQ(tutorial->currentStep(), 0);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_EQ(finished[0], 1);
    // Completing it again while it waits changes nothing that shows.
    tutorial->CompleteTutorialStep();
    EXPECT_EQ(tutorial->currentStep(), 0);
    EXPECT_TRUE(tutorial->IsTutorialActive());
    EXPECT_FALSE(objects[1]->activeSelf());
    Raise(PlanetPaidOut{nullptr, 0});
    EXPECT_EQ(Showing(), 1);
    EXPECT_EQ(finished[0], 2);  // the trigger runs no finishing actions of its own
}

TEST_F(TutorialManagerTest, CompletingByIndexMovesOnWhetherTheStepIsCurrentOrNot) {
    Build({{S::Mass, 2, true}, {S::SpinnerOpen, -1}, {S::ReturnFromOrbit, -1}});
    tutorial->LoadDefault();
    // By index the trigger flag is ignored.
    tutorial->CompleteTutorialStep(0);
    EXPECT_EQ(Showing(), 2);
    // A step that is not current is completed; with no successor and no queue, step 2 stays.
    tutorial->CompleteTutorialStep(1);
    EXPECT_TRUE(tutorial->tutorialSteps[1].Completed);
    EXPECT_EQ(Showing(), 2);
    Raise(PlanetRecalled{nullptr, nullptr, 0});
    EXPECT_EQ(Showing(), -1);
    // Each step ran its actions once, step 1 included, although it was never shown.
    EXPECT_EQ(finished, (std::vector<int>{1, 1, 1}));
    tutorial->CompleteTutorialStep(7);  // outside the list: nothing
    EXPECT_EQ(Showing(), -1);
}

// Crosses eight events with nine stages, 72 pairs in all, which catches a handler that completes a
// foreign step as well as one that misses its own.
TEST_F(TutorialManagerTest, EachGameEventCompletesOnlyAStepOfItsOwnStage) {
    struct Case {
        S stage;
        std::function<void(eng::Engine&)> raise;
    };
    const std::vector<Case> cases{
        {S::Spawning,
         [](eng::Engine& e) {
             GameEvents::Raise(e, PlanetSpawned{nullptr, nullptr, 0});
         }},
        {S::Merging,
         [](eng::Engine& e) {
             // Level 1, since level 2 would also ask for a SpinnerOpen step.
             GameEvents::Raise(e, PlanetsMerged{nullptr, nullptr, 1});
         }},
        {S::AddingToOrbit,
         [](eng::Engine& e) {
             GameEvents::Raise(e, PlanetEnteredOrbit{nullptr, nullptr, 0, 0});
         }},
        {S::ReturnFromOrbit,
         [](eng::Engine& e) {
             GameEvents::Raise(e, PlanetRecalled{nullptr, nullptr, 0});
         }},
        {S::SpinnerSpin, [](eng::Engine& e) { GameEvents::Raise(e, SpinnerSwiped{120.0f}); }},
        {S::SpinnerSpin, [](eng::Engine& e) { GameEvents::Raise(e, SpinnerClosed{}); }},
        {S::Spaceship,
         [](eng::Engine& e) {
             GameEvents::Raise(e, BonusTapped{BonusCarrier::Spaceship, 2});
         }},
        {S::Wormhole,
         [](eng::Engine& e) {
             GameEvents::Raise(e, BonusTapped{BonusCarrier::Wormhole, 1});
         }},
    };
    // Mass and SpinnerOpen have no case of their own, so each event must leave them open.
    const std::vector<S> all{S::Spawning,    S::Merging,         S::AddingToOrbit,
                             S::Mass,        S::Spaceship,       S::Wormhole,
                             S::SpinnerOpen, S::ReturnFromOrbit, S::SpinnerSpin};
    for (const Case& c : cases)
        for (S shown : all) {
            // Rebuilt for each pair, because a completed step would carry over to the next event.
            Build({{shown, -1}});
            tutorial->LoadDefault();
            c.raise(*engine);
            const bool completes = shown == c.stage;
            EXPECT_EQ(tutorial->tutorialSteps[0].Completed, completes)
                << TutorialStageName(c.stage) << " event on a " << TutorialStageName(shown)
                << " step";
        }
}

TEST_F(TutorialManagerTest, ALevelTwoMergeAsksForTheSpinnerSteps) {
    Build({{S::Merging, -1}, {S::SpinnerOpen, 2}, {S::SpinnerSpin, -1}});
    tutorial->LoadDefault();
    Raise(PlanetsMerged{nullptr, nullptr, 1});
    EXPECT_EQ(Showing(), -1);
    tutorial->SetCurrentTutorialStep(0);  // already completed: no successor, nothing changes
    EXPECT_EQ(Showing(), -1);
    // The Merging step is done, so this merge completes nothing and only asks for SpinnerOpen.
    // Step 2 is not requested; it follows later as the successor of step 1.
    Raise(PlanetsMerged{nullptr, nullptr, 2});
    EXPECT_EQ(Showing(), 1);
}

TEST_F(TutorialManagerTest, SavedTextNamesTheStepToResumeAndTheCompletedOnes) {
    struct Case {
        S current;
        std::string expected;
    };
    // The stage of step 2 decides the part before the colon: Wormhole, Spaceship and SpinnerSpin
    // give -1, the others their index. The completed part is the same in each case.
    const std::vector<Case> cases{
        {S::Merging, "2:0,1"},   {S::Mass, "2:0,1"},         {S::Spaceship, "-1:0,1"},
        {S::Wormhole, "-1:0,1"}, {S::SpinnerSpin, "-1:0,1"}, {S::SpinnerOpen, "2:0,1"},
    };
    for (const Case& c : cases) {
        Build({{S::Spawning, 1}, {S::Merging, 2}, {c.current, -1}});
        tutorial->LoadDefault();
        EXPECT_EQ(Saved(), "0:");
        Raise(PlanetSpawned{nullptr, nullptr, 0});
        // Where step 2 is a Merging step too, this one event completes step 1 only: the stage is
        // tested once per merge, so step 2 stays open.
        Raise(PlanetsMerged{nullptr, nullptr, 1});
        ASSERT_EQ(Showing(), 2);
        EXPECT_EQ(Saved(), c.expected) << TutorialStageName(c.current);
    }
    // Acts on the tutorial left by the last case, whose step 2 is SpinnerOpen. Completing it ends
    // the tutorial, so there is nothing to resume.
    tutorial->CompleteTutorialStep();
    EXPECT_EQ(Saved(), "-1:0,1,2");
}

TEST_F(TutorialManagerTest, LoadingMarksCompletedStepsRunsTheirActionsAndResumes) {
    struct Case {
        std::string text;
        int showing;
        std::vector<int> finished;
    };
    // The number before the colon picks the step to show, and each valid index after it runs that
    // step's actions once. The 12 is a readable number beyond the four steps, which ends the
    // tutorial just as -1 does.
    const std::vector<Case> cases{
        {"2:0,1", 2, {1, 1, 0, 0}},
        // The step to resume is itself completed: along its chain to the first open one.
        {"1:0,1", 2, {1, 1, 0, 0}},
        {"-1:0,1,2", -1, {1, 1, 1, 0}},
        {"3:", 3, {0, 0, 0, 0}},
        // A bad entry costs itself alone.
        {"2:0,x,1,99", 2, {1, 1, 0, 0}},
        {"?:0", -1, {1, 0, 0, 0}},
        {"12:0", -1, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The links run 0 to 1 to 2 to 3, so with 0 and 1 completed a resume at 1 lands on 2.
        Build({{S::Spawning, 1}, {S::Merging, 2}, {S::AddingToOrbit, 3}, {S::Mass, -1}});
        LoadText(c.text);
        EXPECT_EQ(Showing(), c.showing) << c.text;
        EXPECT_EQ(finished, c.finished) << c.text;
    }
}

TEST_F(TutorialManagerTest, ASaveFromBeforeTheTutorialCountsAsPastIt) {
    Build({{S::Spawning, 1}, {S::Merging, -1}, {S::Wormhole, -1}});
    eng::TaggedStore store;
    // Some other tag stands in the store while the tutorial's own is absent, and that absence is
    // what Load tests.
    store.Set("PlanetInformation", "1,0,0");
    tutorial->Load(LoadDataWrapper(store));
    EXPECT_EQ(Showing(), -1);
    EXPECT_EQ(finished, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Saved(), "-1:0,1,2");
    // Nothing of it comes back by stage either.
    Raise(BonusSpawned{BonusCarrier::Wormhole, 0});
    EXPECT_EQ(Showing(), -1);
}

TEST_F(TutorialManagerTest, ASpaceshipStepIsNotResumedButItsCompletedStepsActAgain) {
    Build({{S::Spawning, -1}, {S::Spaceship, -1}});
    tutorial->LoadDefault();
    Raise(PlanetSpawned{nullptr, nullptr, 0});
    Raise(BonusSpawned{BonusCarrier::Spaceship, 0});
    ASSERT_EQ(Showing(), 1);
    const std::string text = Saved();
    EXPECT_EQ(text, "-1:0");
    // A fresh build starts with no step completed, so the single run counted for step 0 below
    // comes from loading alone.
    Build({{S::Spawning, -1}, {S::Spaceship, -1}});
    LoadText(text);
    EXPECT_EQ(Showing(), -1);
    EXPECT_EQ(finished, (std::vector<int>{1, 0}));
}

}  // namespace
