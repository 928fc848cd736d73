/*
 * Covers the rings from the lookup under a point, through unlocking, drops, circling and payments,
 * to what a reload restores. Each test starts its own scene with small rings, lets simulated time
 * pass and then reads positions, line colours, planet counts, the sun's progress and the
 * generation rate. These values have to agree with each other: a planet adds to the sun and to the
 * rate while it is in a ring, and not while it rests on its node. The reload tests compare values
 * from before and after a restart, or load a crafted save text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Time.h"
#include "tests/solar/SolarFixture.h"

namespace {

class SolarSystemManagerTest : public SolarFixture {
protected:
    // The planet's angle around the sun in the ring's plane, as the orbit measures it.
    static float AngleOf(const PlanetBehaviour* p) {
        eng::vec3 l = p->transform().localPosition;
        // With x as the first argument, angle zero lies on the positive z axis and a quarter turn
        // on positive x: the point (10, 0, 0) gives half of pi.
        return std::atan2(l.x, l.z);
    }
    // Brings a difference of two angles into the range from -pi to pi. A step from 3.1 to -3.1
    // gives -6.2, which becomes about 0.08, the short way across the seam.
    static float Wrap(float a) {
        while (a > 3.14159265f)
            a -= 6.2831853f;
        while (a < -3.14159265f)
            a += 6.2831853f;
        return a;
    }
};

}  // namespace

// The cases stand just inside and just outside the limit: 7.01 is 2.99 from the ring at 10 and
// hits it, 6.99 is 3.01 away and misses, and 15 is five units from both rings. The radii follow
// the system's scale: at scale 2 the rings lie at 20 and 40, so distance 21 belongs to ring 0
// although it is nearer to ring 1 unscaled.
TEST_F(SolarSystemManagerTest, TheRingUnderAPointIsTheNearestWithinThreeUnitsInnerFirstOnTies) {
    Start();
    struct Case {
        float distance;
        float scale;
        int ring;  // -1 = none
    };
    // Rings of radius 10 and 20 around the sun.
    const Case cases[] = {{12.0f, 1.0f, 0},  {15.0f, 1.0f, -1}, {10.0f, 1.0f, 0}, {7.01f, 1.0f, 0},
                          {6.99f, 1.0f, -1}, {18.0f, 1.0f, 1},  {22.9f, 1.0f, 1}, {23.1f, 1.0f, -1},
                          {21.0f, 2.0f, 0},  {38.0f, 2.0f, 1}};
    for (const Case& c : cases) {
        solar->transform().localScale = eng::vec3(c.scale);
        // Three directions per distance show that only the distance from the sun matters.
        for (float angle : {0.0f, 2.0f, 4.0f}) {
            eng::vec3 at(std::sin(angle) * c.distance, 0.0f, std::cos(angle) * c.distance);
            Orbit* found = solar->CheckForOrbit(at);
            // When no ring is near enough, GetOrbitID turns the result of the lookup into -1.
            EXPECT_EQ(solar->GetOrbitID(found), c.ring)
                << "distance " << c.distance << " scale " << c.scale;
        }
    }
    solar->transform().localScale = eng::vec3(1.0f);
    // Exactly between two rings the inner one wins.
    solar->orbits[1].Radius = 15.0f;
    // The point is 2.5 away from both the ring at 10 and the one now at 15, so the order of the
    // rings decides.
    EXPECT_EQ(solar->GetOrbitID(solar->CheckForOrbit(eng::vec3(12.5f, 0.0f, 0.0f))), 0);
}

TEST_F(SolarSystemManagerTest, ANewGameStartsWithTheFirstRingUnlockedAndTheCameraOneStepBack) {
    // Five rings give four camera steps, because the unlock of the last ring no longer moves the
    // camera.
    Start({.rings = {{3, 10.0f}, {3, 14.0f}, {3, 18.0f}, {3, 22.0f}, {3, 26.0f}}});
    EXPECT_FALSE(solar->orbits[0].IsLocked());
    for (int k = 1; k < 5; ++k)
        EXPECT_TRUE(solar->orbits[static_cast<std::size_t>(k)].IsLocked());
    EXPECT_EQ(solar->UnlockedOrbitCount(), 1);
    // With five rings the camera is a quarter of the way out after one unlock.
    eng::vec3 expected = solar->cameraStart + (solar->cameraEnd - solar->cameraStart) * 0.25f;
    EXPECT_LT(glm::distance(engine->mainCamera()->transform().position(), expected), 1e-3f);
    EXPECT_EQ(LineColour(0), solar->orbits[0].defaultColor);
    // A locked ring's line is fully transparent, not removed.
    EXPECT_EQ(LineColour(1), eng::vec4(0.0f));
    // One point per degree, plus a last one that repeats the first and closes the circle. Point 90
    // is a quarter turn along, on the x axis, where x equals the radius.
    EXPECT_EQ(solar->orbits[0].OrbitLine->positionCount(), 361);
    EXPECT_TRUE(eng::Equal(solar->orbits[0].OrbitLine->GetPosition(0),
                           solar->orbits[0].OrbitLine->GetPosition(360)));
    EXPECT_NEAR(solar->orbits[0].OrbitLine->GetPosition(90).x, 10.0f, 1e-4f);
}

TEST_F(SolarSystemManagerTest, UnlockMovesRunOneAfterTheOtherAndEndAtTheLastCameraPosition) {
    Start({.rings = {{3, 10.0f}, {3, 14.0f}, {3, 18.0f}, {3, 22.0f}, {3, 26.0f}},
           .unlockFirst = false});
    eng::Transform& cam = engine->mainCamera()->transform();
    EXPECT_LT(glm::distance(cam.position(), solar->cameraStart), 1e-3f);
    // Two unlocks with no frame between them, so the second is asked for before the first move has
    // begun.
    solar->UnlockOrbit(false);
    solar->UnlockOrbit(false);
    // Both rings take planets at once; the moves are serialised.
    EXPECT_FALSE(solar->orbits[0].IsLocked());
    EXPECT_FALSE(solar->orbits[1].IsLocked());
    // The ring is already open, but its line stays invisible until its camera move is over.
    EXPECT_EQ(LineColour(0), eng::vec4(0.0f));
    // The times fit a move of about 4.5 seconds: 2.25 is its middle, and 2.25 + 2.35 = 4.6 is just
    // past its end. The second move may have begun by then, hence the tolerance of 0.3 around the
    // first stop.
    Seconds(2.25f);
    eng::vec3 one = solar->CameraPositionFor(1), two = solar->CameraPositionFor(2);
    EXPECT_NEAR(glm::distance(cam.position(), solar->cameraStart),
                glm::distance(one, solar->cameraStart) * 0.5f, 0.2f);
    Seconds(2.35f);
    EXPECT_LT(glm::distance(cam.position(), one), 0.3f);
    EXPECT_EQ(LineColour(0), solar->orbits[0].defaultColor);
    EXPECT_EQ(LineColour(1), eng::vec4(0.0f));
    Seconds(4.6f);
    EXPECT_LT(glm::distance(cam.position(), two), 1e-3f);
    EXPECT_EQ(LineColour(1), solar->orbits[1].defaultColor);
    EXPECT_FALSE(solar->Unlocking());
    // Past the last ring but one the camera stays at the end; a skipped unlock jumps.
    solar->UnlockOrbit(true);
    // The fourth unlocked ring of five puts the camera at 4/4 of its way, so the fifth cannot take
    // it further.
    solar->UnlockOrbit(true);
    EXPECT_LT(glm::distance(cam.position(), solar->cameraEnd), 1e-3f);
    solar->UnlockOrbit(true);
    solar->UnlockOrbit(true);  // nothing left to unlock
    EXPECT_EQ(solar->UnlockedOrbitCount(), 5);
    // The furthest distance is the radius of the outermost unlocked ring, 26 once all five are
    // open.
    EXPECT_FLOAT_EQ(solar->GetFurthestOrbitDistance(), 26.0f);
}

// One planet fills the ring of capacity one, a second is refused by it, and the refused planet
// then goes into another ring. Sun progress is checked after each step to show that a refusal adds
// nothing.
TEST_F(SolarSystemManagerTest, ADroppedPlanetEntersTheRingAndAFullRingRefusesTheNext) {
    Start({.rings = {{1, 10.0f}, {3, 20.0f}}});
    PlanetBehaviour* first = Spawn(0);
    PlanetBehaviour* second = Spawn(2);
    int secondNode = NodeOf(second);
    double rateBefore = ledger->GetGenerationRate();

    DropInRing(first, 0);
    ASSERT_EQ(first->GetCurrentOrbit(), &solar->orbits[0]);
    EXPECT_EQ(first->transform().parent(), &solar->transform());
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 1);
    // A planet brings the sun 5, doubled for each level: this one of level 0 gives 5, and the one
    // of level 2 adds 20 later, for the 25 at the end.
    EXPECT_DOUBLE_EQ(sun->Progress(), 5.0);
    EXPECT_GT(ledger->GetGenerationRate(), rateBefore);
    EXPECT_EQ(LineColour(0), solar->orbits[0].fullColor);

    // Over the full ring nothing turns green; the drop is refused with the message.
    eng::InputSystem& in = engine->input();
    // The drag is written out instead of using DragVia, because the line colour has to be read
    // while the pointer is still down.
    eng::vec2 from = grid->NodeScreenPosition(secondNode), to = solar->OrbitScreenPosition(0);
    in.PushPointer(eng::PointerPhase::Down, 0, from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        in.PushPointer(eng::PointerPhase::Move, 0, glm::mix(from, to, i / 6.0f));
        Frames(1);
    }
    EXPECT_EQ(LineColour(0), solar->orbits[0].fullColor);
    // The full ring is still tracked as the one under the planet; only its colour does not change.
    EXPECT_EQ(solar->CurrentlyHighlighting(), &solar->orbits[0]);
    in.PushPointer(eng::PointerPhase::Up, 0, to);
    Frames(1);
    EXPECT_TRUE(ShowsMessage("Orbit already occupied..."));
    EXPECT_EQ(second->GetCurrentOrbit(), nullptr);
    // The refused planet never lost its node, so it can be dragged again from the same place.
    EXPECT_EQ(grid->GetNode(secondNode)->GetCurrentPlanet(), second);
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 1);
    EXPECT_DOUBLE_EQ(sun->Progress(), 5.0);

    // An open ring goes green under the dragged planet and takes it.
    solar->UnlockOrbit(true);
    Seconds(1.5f);  // the refused planet glides home first
    from = grid->NodeScreenPosition(secondNode);
    to = solar->OrbitScreenPosition(1);
    in.PushPointer(eng::PointerPhase::Down, 0, from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        in.PushPointer(eng::PointerPhase::Move, 0, glm::mix(from, to, i / 6.0f));
        Frames(1);
    }
    EXPECT_EQ(LineColour(1), eng::vec4(0, 1, 0, 1));
    in.PushPointer(eng::PointerPhase::Up, 0, to);
    Frames(1);
    EXPECT_EQ(second->GetCurrentOrbit(), &solar->orbits[1]);
    // The green goes with the drop. One planet in a ring for three does not fill it, so the
    // default colour returns and not the full one.
    EXPECT_EQ(LineColour(1), solar->orbits[1].defaultColor);
    EXPECT_DOUBLE_EQ(sun->Progress(), 25.0);
}

TEST_F(SolarSystemManagerTest,
       AnEnteringPlanetStartsHalfATurnBeforeItsYieldAndPaysOncePerRevolution) {
    Start({.rings = {{3, 10.0f, 0.5f}, {3, 20.0f}}});
    PlanetBehaviour* p = Spawn(0);
    // The direct call takes the way of a restored planet, not that of a drop.
    solar->AddPlanetToOrbit(p, 0);
    p->transform().localPosition = eng::vec3(0.0f);
    // A restored planet takes place 0; an empty ring restarts its phase at the entry.
    Frames(1);
    // The expected angle is half a turn plus one frame's step. At 0.5 turns a second that step is
    // 2 pi * 0.5 * kFrame, which is pi * kFrame.
    EXPECT_NEAR(Wrap(AngleOf(p)), Wrap(3.14159265f + 3.14159265f * kFrame), 1e-3f);
    EXPECT_NEAR(glm::length(p->transform().localPosition), 10.0f, 1e-3f);
    double matter = ledger->GetResourceAmount(Resource::Matter);
    int pays = 0;
    double last = matter;
    // Two seconds a turn: four turns pay four times.
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        double now = ledger->GetResourceAmount(Resource::Matter);
        // Each rise of the amount between two frames counts as one payment, whatever its size.
        if (now > last) ++pays;
        last = now;
    }
    EXPECT_EQ(pays, 4);
}

TEST_F(SolarSystemManagerTest, ASecondPlanetGlidesToTheOppositePlaceOverTwoSeconds) {
    Start();
    PlanetBehaviour* a = Spawn(0);
    PlanetBehaviour* b = Spawn(1);
    DropInRing(a, 0);
    // Longer than a two-second glide, so the first planet has settled before the second arrives.
    Seconds(3.0f);
    DropInRing(b, 0);
    EXPECT_TRUE(solar->orbits[0].shifting);
    Seconds(1.0f);
    EXPECT_TRUE(solar->orbits[0].shifting);
    Seconds(1.1f);
    EXPECT_FALSE(solar->orbits[0].shifting);
    // Two planets share the ring evenly, half a turn apart. Taking the absolute value makes it
    // irrelevant which one leads.
    EXPECT_NEAR(std::fabs(Wrap(AngleOf(a) - AngleOf(b))), 3.14159265f, 1e-2f);
    EXPECT_NEAR(glm::length(b->transform().localPosition), 10.0f, 1e-2f);
}

TEST_F(SolarSystemManagerTest, RemovingDuringAGlideLeavesTheNewestGlideToFinish) {
    Start();
    PlanetBehaviour* a = Spawn(0);
    PlanetBehaviour* b = Spawn(1);
    DropInRing(a, 0);
    DropInRing(b, 0);
    Seconds(0.5f);
    // Leaving the ring and clearing the planet's own orbit are two separate steps, and the test
    // performs both.
    solar->RemoveFromSystem(b);
    b->SetOrbit(nullptr);
    EXPECT_TRUE(solar->orbits[0].shifting);
    // Counted from the removal, 2.1 seconds are just longer than one two-second glide.
    Seconds(2.1f);
    EXPECT_FALSE(solar->orbits[0].shifting);
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 1);
    EXPECT_DOUBLE_EQ(b->previousX, 0.0);
}

TEST_F(SolarSystemManagerTest, ATemporaryBoostTurnsFasterWithoutAJumpAndEndsAfterItsTimer) {
    Start();
    PlanetBehaviour* p = Spawn(3);
    DropInRing(p, 0);
    // Waits out the entry glide, so that later changes of the angle come from the turning alone.
    Seconds(2.5f);
    const double rate = ledger->GetGenerationRate();
    // One frame's angle at 0.1 turns a second, about 0.0105 radians; with the boost it is about
    // 0.0157.
    const float normalStep = 2.0f * 3.14159265f * 0.1f * kFrame;

    float before = AngleOf(p);
    solar->SetTemporaryOrbitModifier(1.5f, 30.0f);
    // The rate rises at once, in the same call, while the angle below only moves on by one faster
    // step.
    EXPECT_NEAR(ledger->GetGenerationRate(), rate * 1.5, rate * 1e-5);
    Frames(1);
    EXPECT_NEAR(Wrap(AngleOf(p) - before), normalStep * 1.5f, 2e-4f);
    ASSERT_EQ(TimerHandler::Instance()->RunningTimers().size(), 1u);
    EXPECT_EQ(TimerHandler::Instance()->RunningTimers()[0]->icon, "icon-orbit-boost");

    Seconds(29.0f);
    // About 29 of the 30 seconds have passed. The 90 frames below are 1.5 seconds and so run
    // across the end of the boost.
    EXPECT_FLOAT_EQ(solar->GetOrbitSpeedModifier(), 1.5f);
    // Across the end of the boost every frame's step is between the two speeds: no jump.
    for (int i = 0; i < 90; ++i) {
        float a0 = AngleOf(p);
        Frames(1);
        float step = Wrap(AngleOf(p) - a0);
        // The limits leave one percent below the normal step and just over the boosted one. A
        // phase computed anew from the changed speed would show up as a step far outside them.
        EXPECT_GT(step, normalStep * 0.99f);
        EXPECT_LT(step, normalStep * 1.51f);
    }
    EXPECT_FLOAT_EQ(solar->GetOrbitSpeedModifier(), 1.0f);
    EXPECT_NEAR(ledger->GetGenerationRate(), rate, rate * 1e-5);
    EXPECT_TRUE(TimerHandler::Instance()->RunningTimers().empty());
}

TEST_F(SolarSystemManagerTest, ASaveWithPlanetsInRingsReloadsToTheSameRate) {
    Start();
    PlanetBehaviour* a = Spawn(2);
    PlanetBehaviour* b = Spawn(4);
    DropInRing(a, 0);
    DropInRing(b, 0);
    Seconds(2.5f);
    const double rate = ledger->GetGenerationRate();
    const double mass = sun->Progress();
    ASSERT_GT(rate, 0.0);
    // Level 2 brings 20 and level 4 brings 80.
    EXPECT_DOUBLE_EQ(mass, 20.0 + 80.0);

    // The pointers a and b are dead after this, so the checks below reach the planets through the
    // rings.
    Restart();
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 2);
    EXPECT_DOUBLE_EQ(sun->Progress(), mass);
    EXPECT_NEAR(ledger->GetGenerationRate(), rate, rate * 1e-9);
    // Restored planets circle on their rings, not where their nodes are.
    Seconds(2.0f);
    for (const Orbit& o : solar->orbits)
        for (PlanetBehaviour* p : o.GetPlanets()) {
            // Height zero means the planet lies in the plane of the rings, and its distance from
            // the sun has to be the ring's radius.
            EXPECT_NEAR(p->transform().localPosition.y, 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(p->transform().localPosition), o.Radius, 1e-3f);
        }
}

TEST_F(SolarSystemManagerTest, APlanetWhoseSavedRingIsLockedStaysOnItsNodeAndCountsNowhere) {
    Start();
    PlanetBehaviour* a = Spawn(2);
    PlanetBehaviour* c = Spawn(1);
    DropInRing(a, 0);
    Seconds(2.5f);
    // The rate with only the first planet circling, which is what has to remain after the restart.
    const double rateOfRingZero = ledger->GetGenerationRate();
    // Unlocked by hand, not by a saved reward: after a restart the ring is locked again.
    solar->UnlockOrbit(true);
    DropInRing(c, 1);
    Seconds(2.5f);
    ASSERT_GT(ledger->GetGenerationRate(), rateOfRingZero);
    // The node's number is kept because it is still valid after the restart, while the planet
    // pointer is not.
    const int cNode = NodeOf(c);

    Restart();
    ASSERT_TRUE(solar->orbits[1].IsLocked());
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 1);
    EXPECT_EQ(solar->orbits[1].PlanetCount(), 0);
    PlanetBehaviour* home = grid->GetNode(cNode)->GetCurrentPlanet();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->PlanetLevel, 1);
    EXPECT_EQ(home->GetCurrentOrbit(), nullptr);
    // The recall icon belongs to a node whose planet is away in a ring, so it has to stay hidden
    // here.
    EXPECT_FALSE(grid->GetNode(cNode)->RecallIcon->activeSelf());
    // Only the level 2 planet in ring 0 counts; the one at home would have added 10.
    EXPECT_DOUBLE_EQ(sun->Progress(), 20.0);
    EXPECT_NEAR(ledger->GetGenerationRate(), rateOfRingZero, rateOfRingZero * 1e-9);
    EXPECT_TRUE(
        eng::Log::Contains("A saved planet of level 1 stays on its node: that orbit is "
                           "locked (orbit 1)."));
    EXPECT_EQ(grid->PlanetInformation().find(",1,"), std::string::npos);
}

TEST_F(SolarSystemManagerTest, ARingUnlockedByAMilestoneLoadedAfterTheGridTakesItsPlanetBack) {
    Start();
    PlanetBehaviour* c = Spawn(3);
    // An unlock by hand is not saved. After the restart the ring is open only because of the
    // crafted upgrade text.
    solar->UnlockOrbit(true);
    DropInRing(c, 1);
    Seconds(2.5f);
    const double rate = ledger->GetGenerationRate();
    const int cNode = NodeOf(c);

    // The milestone that unlocks the second ring is re-applied after the grid has loaded.
    RestartWith("persistentUpgrades", "1,1");
    ASSERT_FALSE(solar->orbits[1].IsLocked());
    ASSERT_EQ(solar->orbits[1].PlanetCount(), 1);
    // The planet in the ring and the one its node holds have to be the same object, not two
    // copies.
    EXPECT_EQ(solar->orbits[1].GetPlanets()[0], grid->GetNode(cNode)->GetCurrentPlanet());
    EXPECT_TRUE(grid->GetNode(cNode)->RecallIcon->activeSelf());
    // The full 40 of a level 3 planet, counted once although its ring was opened late.
    EXPECT_DOUBLE_EQ(sun->Progress(), 40.0);
    EXPECT_NEAR(ledger->GetGenerationRate(), rate, rate * 1e-9);
}

TEST_F(SolarSystemManagerTest, ARingRestoredOverItsCapacityLeavesTheRestOnTheirNodes) {
    Start();
    const int capacity = solar->orbits[0].Capacity;
    // One more level-1 planet than the first ring holds, then a level-3 one.
    std::string text;
    // An entry holds level, node and ring, and a colon separates entries. With a capacity of 3 the
    // whole text is 1,0,0:1,1,0:1,2,0:1,3,0:3,4,0.
    for (int i = 0; i <= capacity; ++i)
        text += "1," + std::to_string(i) + ",0:";
    text += "3," + std::to_string(capacity + 1) + ",0";
    RestartWith("PlanetInformation", text);
    EXPECT_EQ(solar->orbits[0].PlanetCount(), capacity);
    // Each level 1 planet brings 10, so a full ring of three gives 30. The two planets left out
    // add nothing.
    EXPECT_DOUBLE_EQ(sun->Progress(), 10.0 * capacity);
    // Places go in the order of the text: nodes 0 to 2 fill the ring, so nodes 3 and 4 keep their
    // planets.
    for (int node : {capacity, capacity + 1}) {
        ASSERT_NE(grid->GetNode(node)->GetCurrentPlanet(), nullptr) << node;
        EXPECT_EQ(grid->GetNode(node)->GetCurrentPlanet()->GetCurrentOrbit(), nullptr) << node;
    }
    // Emptying the ring by hand takes the rate back to exactly nothing.
    for (int node = 0; node < capacity; ++node) {
        PlanetBehaviour* p = grid->GetNode(node)->GetCurrentPlanet();
        ASSERT_NE(p, nullptr);
        p->ReturnToNode();
    }
    EXPECT_EQ(solar->orbits[0].PlanetCount(), 0);
    // Compared exactly and not with a tolerance: no rounding remainder may be left after the last
    // planet is gone.
    EXPECT_EQ(ledger->GetGenerationRate(), 0.0);
    EXPECT_EQ(sun->Progress(), 0.0);
}
