/*
 * Checks which game events the play scene announces, how often and with what contents. A log of
 * the listed event types is attached to each engine through the fixture's beforeScene hook, ahead
 * of the scene, so it also hears what happens while the scene is built or restored. Tests act
 * through the fixture's drags and clicks, then compare the count for one type with the total,
 * which shows that no other listed event slipped in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "spinner/Spinner.h"
#include "tests/core/EventLog.h"
#include "tests/solar/SolarFixture.h"

namespace {

using PlayLog = EventLog<PlanetSpawned, PlanetsMerged, PlanetEnteredOrbit, PlanetRecalled,
                         PlanetPaidOut, SpinnerOpened, SpinnerClosed, SpinnerSwiped, RewardChosen>;

class SolarEventsTest : public SolarFixture {
protected:
    // The log listens from before the scene is built, on every engine the test starts.
    void SetUp() override {
        SolarFixture::SetUp();
        // Each launch replaces the log, so after Restart the counts start from zero and cover the
        // new engine only.
        beforeScene = [this](eng::Engine& e) { log = std::make_unique<PlayLog>(e); };
    }
    void TearDown() override {
        log.reset();
        SolarFixture::TearDown();
    }
    // Returns the first button with exactly this name. A function that returns a value cannot use
    // ASSERT, so a miss is recorded as a failure and the null is left for Click to stop on.
    eng::Button* ButtonNamed(const std::string& name) const {
        for (eng::Button* b : engine->FindObjectsOfType<eng::Button>())
            if (b->gameObject()->name == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    std::unique_ptr<PlayLog> log;
};

}  // namespace

TEST_F(SolarEventsTest, StartingAndRestoringTheGameAnnounceNothing) {
    Start();
    PlanetBehaviour* p = Spawn(1);
    // Puts the planet in the ring directly, without a drop, and so must not be announced as an
    // entry.
    solar->AddPlanetToOrbit(p, 0);
    p->transform().localPosition = eng::vec3(0.0f);
    Frames(1);
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // log.
    EXPECT_EQ(log->Total(), 0u) << log->Order().front();
    Restart();
    ASSERT_EQ(grid->GetNumberOfPlanets(), 1);
    EXPECT_NE(grid->GetFirstPlanet()->GetCurrentOrbit(), nullptr);
    EXPECT_EQ(log->Total(), 0u) << log->Order().front();
}

TEST_F(SolarEventsTest, ADropIntoARingAnnouncesTheEntryOnceAndARefusedDropNothing) {
    // A capacity of 1 lets a single planet fill the first ring.
    Start({.rings = {{1, 10.0f}, {3, 20.0f}}});
    PlanetBehaviour* first = Spawn(2);
    PlanetBehaviour* second = Spawn(0);
    DropInRing(first, 0);
    ASSERT_EQ(first->GetCurrentOrbit(), &solar->orbits[0]);
    ASSERT_EQ(log->Of<PlanetEnteredOrbit>().size(), 1u);
    EXPECT_EQ(log->Total(), 1u);
    const PlanetEnteredOrbit& e = log->Of<PlanetEnteredOrbit>()[0];
    EXPECT_EQ(e.planet, first);
    EXPECT_EQ(e.orbit, &solar->orbits[0]);
    EXPECT_EQ(e.orbitID, 0);
    EXPECT_EQ(e.level, 2);

    // The ring is full: the second planet goes home unannounced.
    DropInRing(second, 0);
    EXPECT_EQ(second->GetCurrentOrbit(), nullptr);
    EXPECT_EQ(log->Total(), 1u);
}

TEST_F(SolarEventsTest, APlanetInARingAnnouncesEachPayment) {
    // A speed of 0.5 is half a turn per second, so the 480 frames run below give four full turns.
    Start({.rings = {{3, 10.0f, 0.5f}, {3, 20.0f}}});
    PlanetBehaviour* p = Spawn(3);
    solar->AddPlanetToOrbit(p, 0);
    p->transform().localPosition = eng::vec3(0.0f);
    // Two seconds a turn: four turns, four payments.
    Seconds(8.0f);
    ASSERT_EQ(log->Of<PlanetPaidOut>().size(), 4u);
    for (const PlanetPaidOut& e : log->Of<PlanetPaidOut>()) {
        EXPECT_EQ(e.planet, p);
        EXPECT_EQ(e.level, 3);
    }
}

TEST_F(SolarEventsTest, TheSpinnerScreenAnnouncesOpeningSwipesAndClosing) {
    Start();
    Click(ButtonNamed("OpenSpinner"));
    Frames(2);
    ASSERT_EQ(states->CurrentState(), GameState::SpinningPlanet);
    EXPECT_EQ(log->Of<SpinnerOpened>().size(), 1u);

    Spinner* spinner = Spinner::Instance();
    ASSERT_NE(spinner, nullptr);
    float speedAtRelease = 0.0f;
    GameEvents::Subscription sub;
    // Notes the speed at the moment of the event, because DragVia runs another frame after queuing
    // the release and the speed may have changed by the time it returns.
    GameEvents::Of(*engine).Subscribe<SpinnerSwiped>(
        sub, [&](const SpinnerSwiped&) { speedAtRelease = spinner->speed; });
    const eng::vec2 at = spinner->SwipeScreenPosition();
    DragVia(at, {at - eng::vec2(300.0f, 0.0f)});
    ASSERT_EQ(log->Of<SpinnerSwiped>().size(), 1u);
    EXPECT_EQ(log->Of<SpinnerSwiped>()[0].speed, speedAtRelease);
    EXPECT_GT(log->Of<SpinnerSwiped>()[0].speed, 0.0f);  // a swipe to the left turns it this way

    Click(ButtonNamed("BackToGame"));
    Frames(2);
    ASSERT_EQ(states->CurrentState(), GameState::Game);
    EXPECT_EQ(log->Of<SpinnerClosed>().size(), 1u);
    // One opening, one swipe and one closing, and nothing else.
    EXPECT_EQ(log->Total(), 3u);
}
