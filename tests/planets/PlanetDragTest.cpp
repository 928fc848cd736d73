/*
 * Drives whole drags through pointer input and checks what the drop does to the nodes, planets,
 * labels, statistics and messages. A drop on an equal planet merges into the next level; otherwise
 * the planet moves to an empty node, swaps with the planet there, goes to the trash or glides
 * home. Nodes change hands at the drop while the objects are still moving, so tests read levels at
 * once but run Settle before they compare positions. A planet away in a ring keeps its node closed
 * to others.
 */
#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "core/SaveDataWrapper.h"
#include "platform/render/ParticleSystem.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Image.h"
#include "tests/planets/PlanetsFixture.h"

namespace {

class PlanetDragTest : public PlanetsFixture {
protected:
    // Lets the glide back (about a second) and any despawn finish.
    void Settle() { Frames(90); }
    // Counts messages whose whole text matches, so that a message shown twice can be told from one
    // shown once.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& m : messages->ShownMessages())
            n += m == text;
        return n;
    }
    static constexpr const char* kPrestige = "Prestige required to merge planets of this level";

    // A pool with the burst a merge plays (one idle copy), added to the scene.
    void BuildWithBurstPool() {
        // The pool is handed to the progression's templates inside the Build callback, before the
        // tests place or merge anything, so that planets made from them later can find it.
        Build({.columns = 3, .rows = 2}, [this](eng::Engine& e) {
            eng::GameObject* burst = e.CreateTemplate("Burst");
            auto* ps = burst->AddComponent<eng::ParticleSystem>();
            ps->main.duration = 0.5f;
            ps->main.loop = false;
            // Together with the zero rate below, this leaves the single burst of 8 as the only
            // source of particles, and it comes only once something plays the system.
            ps->main.playOnAwake = false;
            ps->main.startLifetime = eng::MinMaxCurve(0.4f);
            ps->emission.rateOverTime = eng::MinMaxCurve(0.0f);
            ps->emission.bursts = {eng::ParticleSystem::Burst{0.0f, 8, 1, 0.01f, 1.0f}};
            pool = e.CreateObject("Pool")->AddComponent<ObjectPool>();
            // With just one copy the idle count reads as yes or no: 1 means no burst was taken, 0
            // means one was.
            pool->objectsToPool = {{"Spawn Particles", 1, burst}};
            for (PlanetBehaviour* planet : progression->progression)
                planet->objectPool = pool;
        });
    }
    bool Trimmed(int node) const {
        return grid->GetNode(node)->trimming->gameObject()->activeSelf();
    }
    ObjectPool* pool = nullptr;
};

}  // namespace

// A merge keeps neither planet. Both old objects are destroyed and a new one of level 2 appears on
// the target's node, never on the node the drag began from.
TEST_F(PlanetDragTest, DroppingOnAnEqualPlanetMergesIntoTheNextLevelOnTheTargetNode) {
    Build({.columns = 3, .rows = 2});
    PlanetBehaviour* dragged = Put(1, 0);
    PlanetBehaviour* target = Put(1, 2);
    // Taken before the drag, because the two raw pointers may not be used once the merge has
    // destroyed their planets.
    auto draggedLife = dragged->Life(), targetLife = target->Life();
    Drag(NodeScreen(0), NodeScreen(2));
    EXPECT_EQ(LevelOn(0), -1);
    EXPECT_EQ(TextOn(0), "");
    EXPECT_EQ(LevelOn(2), 2);
    EXPECT_EQ(TextOn(2), "3");
    EXPECT_TRUE(draggedLife.expired());
    EXPECT_TRUE(targetLife.expired());
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 1.0);
    EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 2.0);
    EXPECT_EQ(states->CurrentState(), GameState::Game);
    EXPECT_FALSE(grid->GetNode(2)->ShouldHighlight());
    Settle();
    EXPECT_LT(glm::distance(PlanetOn(2)->transform().position(),
                            grid->GetNode(2)->transform().position()),
              1e-3f);
}

TEST_F(PlanetDragTest, AMergeBurstsWhereTheMergedPlanetLands) {
    BuildWithBurstPool();
    Put(1, 0);
    Put(1, 2);
    ASSERT_EQ(pool->IdleCount("Spawn Particles"), 1);
    // Fetched while it is still idle; after the merge it is no longer in the pool's queue.
    eng::GameObject* burst = pool->pool["Spawn Particles"].front().get();
    Drag(NodeScreen(0), NodeScreen(2));
    ASSERT_EQ(LevelOn(2), 2);
    EXPECT_EQ(pool->IdleCount("Spawn Particles"), 0);
    EXPECT_TRUE(burst->activeSelf());
    auto* ps = burst->GetComponent<eng::ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    // The system is already playing, but it needs a frame to emit its burst.
    Frames(1);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(
        glm::distance(burst->transform().position(), grid->GetNode(2)->transform().position()),
        1e-3f);

    // A plain move bursts nothing.
    BuildWithBurstPool();
    Put(1, 0);
    Drag(NodeScreen(0), NodeScreen(4));
    EXPECT_EQ(pool->IdleCount("Spawn Particles"), 1);
}

TEST_F(PlanetDragTest, EmptyCellsShowNeitherTextNorTrim) {
    Build({.columns = 3, .rows = 2});
    for (int id = 0; id < 6; ++id) {
        EXPECT_EQ(TextOn(id), "") << id;
        EXPECT_FALSE(Trimmed(id)) << id;
    }
    Put(1, 0);
    Put(1, 1);
    Put(0, 5);
    for (int id : {0, 1, 5})
        EXPECT_TRUE(Trimmed(id)) << id;
    // Every way a cell empties: a move, a merge, the trash.
    Drag(NodeScreen(0), NodeScreen(3));
    // The level 1 planet just moved to node 3 meets its equal on node 1, which becomes level 2 and
    // reads "3".
    Drag(NodeScreen(3), NodeScreen(1));
    // This works only because the merged planet is still on the grid: the trash area is not
    // offered for a last planet.
    Drag(NodeScreen(5), grid->TrashScreenPosition());
    for (int id : {0, 3, 5}) {
        EXPECT_EQ(TextOn(id), "") << id;
        EXPECT_FALSE(Trimmed(id)) << id;
    }
    EXPECT_EQ(TextOn(1), "3");
    EXPECT_TRUE(Trimmed(1));
}

// The order in which cells are entered decides between several partners, but an unequal planet or
// an empty cell met earlier does not stop a merge with a later one. With levels 3 and 1 on nodes 1
// and 2, the merge happens on node 2.
TEST_F(PlanetDragTest, TheFirstEligibleOverlapIsMergedWith) {
    struct Case {
        int levelOn1, levelOn2;  // the dragged planet is level 1 on node 0
        int mergedOn;            // -1 = no merge
    };
    // The pointer crosses node 1 first, then rests between nodes 1 and 2.
    for (Case c : {Case{1, 1, 1}, Case{3, 1, 2}, Case{-1, 1, 2}, Case{3, 2, -1}}) {
        Build({.columns = 3, .rows = 2});
        Put(1, 0);
        if (c.levelOn1 >= 0) Put(c.levelOn1, 1);
        Put(c.levelOn2, 2);
        // The resting point touches both cells, so both are candidates at the drop, with node 1
        // entered first.
        DragVia(NodeScreen(0), {NodeScreen(1), Between(1, 2)});
        // Only the case with levels 3 and 2 gets here: level 3 goes to node 0 and the dragged
        // level 1 takes node 1.
        if (c.mergedOn < 0) {
            // No partner: it moves to the first overlap (a swap with its planet).
            EXPECT_EQ(LevelOn(0), c.levelOn1);
            EXPECT_EQ(LevelOn(1), 1);
        } else {
            EXPECT_EQ(LevelOn(c.mergedOn), 2) << c.levelOn1 << " " << c.levelOn2;
            EXPECT_EQ(LevelOn(0), -1);
        }
        EXPECT_FALSE(grid->GetNode(1)->ShouldHighlight());
        EXPECT_FALSE(grid->GetNode(2)->ShouldHighlight());
    }
}

// Moves and swaps keep the same planet objects, so pointers can be compared throughout, unlike
// after a merge.
TEST_F(PlanetDragTest, AMoveTakesAnEmptyNodeAndASwapExchangesPlanets) {
    Build({.columns = 3, .rows = 2});
    PlanetBehaviour* a = Put(0, 0);
    PlanetBehaviour* b = Put(2, 5);
    Drag(NodeScreen(0), NodeScreen(4));
    EXPECT_EQ(PlanetOn(4), a);
    EXPECT_EQ(PlanetOn(0), nullptr);
    EXPECT_EQ(TextOn(0), "");
    EXPECT_EQ(TextOn(4), "1");
    Drag(NodeScreen(4), NodeScreen(5));
    EXPECT_EQ(PlanetOn(5), a);
    EXPECT_EQ(PlanetOn(4), b);
    // The link has to be right in both directions: the node knows its planet and the planet knows
    // its node.
    EXPECT_EQ(a->GetNode(), grid->GetNode(5));
    EXPECT_EQ(b->GetNode(), grid->GetNode(4));
    Settle();
    EXPECT_LT(glm::distance(a->transform().position(), grid->GetNode(5)->transform().position()),
              1e-3f);
    EXPECT_LT(glm::distance(b->transform().position(), grid->GetNode(4)->transform().position()),
              1e-3f);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 0.0);
}

TEST_F(PlanetDragTest, ADropOnNothingOrOnItsOwnNodeGlidesBack) {
    Build({.columns = 3, .rows = 2});
    PlanetBehaviour* p = Put(0, 1);
    Put(3, 2);
    const eng::vec3 home = grid->GetNode(1)->transform().position();
    for (eng::vec2 drop : {EmptySky(), NodeScreen(1)}) {
        // Passing over the empty node 3 first shows that a cell is forgotten once the pointer has
        // left it; otherwise the planet would move there.
        DragVia(NodeScreen(1), {NodeScreen(3), drop});
        EXPECT_EQ(PlanetOn(1), p);
        EXPECT_EQ(p->transform().parent(), &grid->GetNode(1)->transform());
        EXPECT_EQ(states->CurrentState(), GameState::Game);
        Settle();
        EXPECT_LT(glm::distance(p->transform().position(), home), 1e-3f);
        EXPECT_LT(glm::distance(p->transform().lossyScale(), p->initialScale), 1e-4f);
    }
    EXPECT_EQ(LevelOn(2), 3);
    EXPECT_EQ(LevelOn(3), -1);
}

// The pointer is pushed by hand here, since the checks must run while it is still down and Drag
// would already have released it.
TEST_F(PlanetDragTest, WhileDraggedThePlanetFollowsThePointerOnTheGridPlane) {
    Build({.columns = 3, .rows = 2});
    PlanetBehaviour* p = Put(0, 0);
    Put(0, 5);
    Frames(15);
    eng::InputSystem& in = engine->input();
    in.PushPointer(eng::PointerPhase::Down, 0, NodeScreen(0));
    Frames(1);
    in.PushPointer(eng::PointerPhase::Move, 0, NodeScreen(3));
    Frames(2);
    EXPECT_EQ(states->CurrentState(), GameState::DraggingPlanet);
    // Taken off its node for the drag; a drop puts it back under one.
    EXPECT_EQ(p->transform().parent(), nullptr);
    // Measured on the screen, where the planet must be within half a pixel of the pointer.
    EXPECT_LT(glm::distance(eng::vec2(camera->WorldToScreenPoint(p->transform().position())),
                            NodeScreen(3)),
              0.5f);
    EXPECT_TRUE(grid->GetNode(0)->PlaceholderObject->activeSelf());
    EXPECT_TRUE(grid->GetNode(3)->ShouldHighlight());
    EXPECT_TRUE(grid->GetNode(3)->highlightImage->gameObject()->activeSelf());
    // With more than one planet the trash area shows while dragging.
    EXPECT_TRUE(grid->trashArea->activeSelf());
    in.PushPointer(eng::PointerPhase::Move, 0, EmptySky());
    Frames(2);
    EXPECT_FALSE(grid->GetNode(3)->ShouldHighlight());
    EXPECT_NEAR(p->transform().position().y, 0.0f, 1e-3f);  // on the orbits' plane
    in.PushPointer(eng::PointerPhase::Up, 0, EmptySky());
    Frames(1);
    EXPECT_FALSE(grid->trashArea->activeSelf());
    EXPECT_FALSE(grid->GetNode(0)->PlaceholderObject->activeSelf());
}

// The node is freed at the drop, but the planet object lives on while it shrinks.
TEST_F(PlanetDragTest, TheTrashAreaDestroysAPlanetWithTheReversedSpawnCurve) {
    Build({.columns = 3, .rows = 2});
    PlanetBehaviour* p = Put(2, 4);
    // A second planet is needed, or the trash area would stay hidden.
    Put(0, 3);
    auto life = p->Life();
    const eng::vec3 scale = p->transform().localScale;
    const eng::vec2 trash = grid->TrashScreenPosition();
    // Over a node on the way, then onto the trash.
    DragVia(NodeScreen(4), {NodeScreen(1), trash});
    EXPECT_EQ(LevelOn(4), -1);
    EXPECT_EQ(TextOn(4), "");
    EXPECT_FALSE(grid->GetNode(1)->ShouldHighlight());
    // Still alive here, which the scale check after it relies on. Thirty frames later the
    // shrinking is over and the object is gone.
    ASSERT_FALSE(life.expired());
    EXPECT_LT(p->transform().localScale.x, scale.x);
    Frames(30);
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(grid->GetNumberOfPlanets(), 1);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 0.0);
}

// The same drop with a single planet counts as a drop on nothing, so the planet goes home.
TEST_F(PlanetDragTest, TheTrashAreaStaysHiddenForTheLastPlanet) {
    Build({.columns = 3, .rows = 2});
    PlanetBehaviour* p = Put(0, 4);
    Drag(NodeScreen(4), grid->TrashScreenPosition());
    EXPECT_FALSE(grid->trashArea->activeSelf());
    EXPECT_EQ(PlanetOn(4), p);
    Settle();
    EXPECT_EQ(grid->GetNumberOfPlanets(), 1);
}

TEST_F(PlanetDragTest, AtThePrestigeCapThePairExchangesNodesWithAMessagePerEligibleNode) {
    // Starting level 1, range 2: level 2 is the highest that can be made by merging.
    Build({.columns = 3, .rows = 2, .planetRange = 2, .startingLevel = 1});
    PlanetBehaviour* dragged = Put(2, 0);
    PlanetBehaviour* first = Put(2, 1);
    Put(2, 2);
    // Both level 2 planets are touched, and each gives a message since level 3 is above the cap.
    // The exchange is made only with the first, on node 1; node 2 is left alone.
    DragVia(NodeScreen(0), {NodeScreen(1), Between(1, 2)});
    EXPECT_EQ(Count(kPrestige), 2);
    EXPECT_EQ(PlanetOn(1), dragged);
    EXPECT_EQ(PlanetOn(0), first);
    EXPECT_EQ(LevelOn(2), 2);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 0.0);

    // One level lower still merges.
    Build({.columns = 3, .rows = 2, .planetRange = 2, .startingLevel = 1});
    Put(1, 0);
    Put(1, 1);
    // Two of level 1 make level 2, which is exactly the highest level allowed, so no message
    // appears.
    Drag(NodeScreen(0), NodeScreen(1));
    EXPECT_EQ(LevelOn(1), 2);
    EXPECT_EQ(Count(kPrestige), 0);
}

// Four levels are numbered 0 to 3, so two planets of level 3 have nothing to become. They swap
// like unequal planets.
TEST_F(PlanetDragTest, TheLastLevelNeverMergesAndSaysNothing) {
    Build({.columns = 3, .rows = 2, .levels = 4});
    PlanetBehaviour* a = Put(3, 0);
    PlanetBehaviour* b = Put(3, 1);
    Drag(NodeScreen(0), NodeScreen(1));
    EXPECT_EQ(PlanetOn(1), a);
    EXPECT_EQ(PlanetOn(0), b);
    EXPECT_EQ(Count(kPrestige), 0);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 0.0);
}

TEST_F(PlanetDragTest, APlanetInOrbitIsNeverMergedWithAndItsNodeIsNotTaken) {
    Build({.columns = 3, .rows = 2, .solarSystem = true});
    // Both planets are level 0, so only the ring keeps them from merging. Node 0 looks free but
    // still belongs to the planet that is away, so the mover has to go back to node 1.
    LoadGrid("0,0,0:0,1,-1");
    Frames(2);
    PlanetBehaviour* away = PlanetOn(0);
    PlanetBehaviour* mover = PlanetOn(1);
    Drag(NodeScreen(1), NodeScreen(0));
    EXPECT_EQ(PlanetOn(0), away);
    EXPECT_EQ(PlanetOn(1), mover);
    EXPECT_EQ(away->GetCurrentOrbit(), solar->GetOrbit(0));
    EXPECT_FALSE(grid->GetNode(0)->ShouldHighlight());
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 0.0);
    Settle();
    EXPECT_LT(
        glm::distance(mover->transform().position(), grid->GetNode(1)->transform().position()),
        1e-3f);
}

TEST_F(PlanetDragTest, APlanetDraggedOutOfItsOrbitAndDroppedOnNothingComesHome) {
    Build({.columns = 3, .rows = 2, .solarSystem = true});
    // The ring must be open at this point, or the load would leave the planet on its node; it is
    // locked only afterwards.
    LoadGrid("1,2,1");
    Frames(15);
    PlanetBehaviour* p = PlanetOn(2);
    ASSERT_NE(p->GetCurrentOrbit(), nullptr);
    // Pressed where it is now, before the ring moves it on.
    eng::vec2 at = grid->PlanetScreenPosition(2);
    growFrames = 0;
    // The sky it is dropped on lies over its own ring: locked now, that ring takes nothing.
    solar->orbits[1].locked = true;
    Drag(at, EmptySky());
    // The drag itself takes the planet out of the ring, and a drop on nothing ends on its node,
    // not back in the ring.
    EXPECT_EQ(p->GetCurrentOrbit(), nullptr);
    EXPECT_TRUE(solar->GetOrbit(1)->GetPlanets().empty());
    EXPECT_FALSE(grid->GetNode(2)->RecallIcon->activeSelf());
    EXPECT_FALSE(grid->GetNode(2)->PlaceholderObject->activeSelf());
    Settle();
    EXPECT_LT(glm::distance(p->transform().position(), grid->GetNode(2)->transform().position()),
              1e-3f);
}
