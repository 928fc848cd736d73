/*
 * Records the planet events sent while planets are spawned, restored, dragged and recalled, and
 * checks that just the intended actions announce themselves. The log is created after Build, so it
 * hears nothing from the scene's setup. Total counts all four event types together, which also
 * catches an unexpected event of another type.
 */
#include <gtest/gtest.h>

#include "tests/core/EventLog.h"
#include "tests/planets/PlanetsFixture.h"

namespace {

using PlanetLog = EventLog<PlanetSpawned, PlanetsMerged, PlanetRecalled, PlanetEnteredOrbit>;

class PlanetEventsTest : public PlanetsFixture {
protected:
    // Press and release get a frame each, with no movement between them, so the input reads as a
    // click and not a drag.
    void Tap(eng::vec2 at) {
        engine->input().PushPointer(eng::PointerPhase::Down, 0, at);
        Frames(1);
        engine->input().PushPointer(eng::PointerPhase::Up, 0, at);
        Frames(1);
    }
};

}  // namespace

TEST_F(PlanetEventsTest, ANewPlanetOnTheGridIsAnnouncedOnceAndARestoredOneIsNot) {
    Build({.columns = 3, .rows = 2});
    PlanetLog log(*engine);
    LoadGrid("1,0,-1");
    // Naming both level and node spawns silently, just as loading does.
    Put(2, 1);
    EXPECT_EQ(log.Total(), 0u);

    // No node is given here, so the test learns the chosen one from the event.
    grid->SpawnPlanet(progression->GetObjectForLevel(3));
    ASSERT_EQ(log.Of<PlanetSpawned>().size(), 1u);
    EXPECT_EQ(log.Total(), 1u);
    const PlanetSpawned& e = log.Of<PlanetSpawned>()[0];
    ASSERT_NE(e.node, nullptr);
    EXPECT_EQ(e.planet, e.node->GetCurrentPlanet());
    EXPECT_EQ(e.level, 3);
    EXPECT_EQ(e.planet->PlanetLevel, 3);
    EXPECT_EQ(stats->GetStat("PlanetsSpawned"), 1.0);
    EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 3.0);
}

TEST_F(PlanetEventsTest, ADragOntoAnEqualPlanetAnnouncesOneMergeAndOtherDropsNone) {
    Build({.columns = 3, .rows = 2});
    Put(1, 0);
    Put(1, 2);
    Put(0, 3);
    PlanetLog log(*engine);
    Drag(NodeScreen(3), NodeScreen(4));  // a move onto an empty node
    Drag(NodeScreen(4), NodeScreen(0));  // a swap with a planet of another level
    // Waits out the glides, so that an event sent late would show up too.
    Frames(90);
    EXPECT_EQ(log.Total(), 0u);

    // The swap left the level 1 planet of node 0 on node 4, so it now meets its equal on node 2.
    Drag(NodeScreen(4), NodeScreen(2));
    ASSERT_EQ(log.Of<PlanetsMerged>().size(), 1u);
    EXPECT_EQ(log.Total(), 1u);
    const PlanetsMerged& e = log.Of<PlanetsMerged>()[0];
    EXPECT_EQ(e.node, grid->GetNode(2));
    EXPECT_EQ(e.merged, PlanetOn(2));
    EXPECT_EQ(e.level, 2);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 1.0);
}

TEST_F(PlanetEventsTest, TheRecallButtonAnnouncesTheRecallAndADragOutOfTheRingDoesNot) {
    Build({.columns = 3, .rows = 2, .solarSystem = true});
    PlanetLog log(*engine);
    // Level 2 of node 1 goes into orbit 1 and level 1 of node 2 into orbit 0; restoring them must
    // not count as entering an orbit.
    LoadGrid("2,1,1:1,2,0");
    Frames(15);
    EXPECT_EQ(log.Total(), 0u);

    PlanetBehaviour* recalled = PlanetOn(1);
    Tap(eng::vec2(
        camera->WorldToScreenPoint(grid->GetNode(1)->RecallIcon->transform().position())));
    ASSERT_EQ(recalled->GetCurrentOrbit(), nullptr);
    ASSERT_EQ(log.Of<PlanetRecalled>().size(), 1u);
    EXPECT_EQ(log.Total(), 1u);
    const PlanetRecalled& e = log.Of<PlanetRecalled>()[0];
    EXPECT_EQ(e.planet, recalled);
    EXPECT_EQ(e.node, grid->GetNode(1));
    EXPECT_EQ(e.level, 2);

    // Picked out of its ring and dropped on nothing: it comes home, but was not recalled.
    PlanetBehaviour* dragged = PlanetOn(2);
    ASSERT_NE(dragged->GetCurrentOrbit(), nullptr);
    growFrames = 0;
    // With both rings locked the drop can't put the planet into either, which would be logged as
    // well.
    solar->orbits[0].locked = true;
    solar->orbits[1].locked = true;
    Drag(grid->PlanetScreenPosition(2), EmptySky());
    ASSERT_EQ(dragged->GetCurrentOrbit(), nullptr);
    // Still the one recall from the button.
    EXPECT_EQ(log.Total(), 1u);
}
