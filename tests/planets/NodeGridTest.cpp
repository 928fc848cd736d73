/*
 * Checks the planet grid: node numbering, which node a spawn takes, bonus holders, pair search,
 * progression lookups, and the save text with its way back into nodes and rings. A test builds a
 * scene, fills it with Put, SpawnPlanet or saved text, then reads levels, labels and counts back
 * through the fixture. Loading has two stages that must run in order: grid->Load puts planets on
 * nodes and restores the resetting flag, then SaveManager::OnLoad moves planets into rings or
 * seeds starter planets. Tests that call Load directly fire OnLoad themselves when they need the
 * second stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "bonuses/WormholeBehaviour.h"
#include "core/SaveDataWrapper.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/RectTransform.h"
#include "core/RotateSimple.h"
#include "tests/planets/PlanetsFixture.h"

namespace {

class NodeGridTest : public PlanetsFixture {
protected:
    // One wormhole object, made on first use.
    WormholeBehaviour* Wormhole() {
        // The pointer is cached for the life of the fixture and nothing here clears it, so the
        // tests that call this build one scene only. After the object is destroyed the cached
        // pointer must not be used again.
        if (!wormhole_)
            wormhole_ = engine->CreateObject("Wormhole")->AddComponent<WormholeBehaviour>();
        return wormhole_;
    }

private:
    WormholeBehaviour* wormhole_ = nullptr;
};

// Nothing in the grid ever looks inside a wormhole, so a marker pointer stands in for one.

// Puts a planet on the grid while the scene starts, like the save system's load does.
class SpawnWhileStarting : public eng::Component {
    ENG_COMPONENT(SpawnWhileStarting)
public:
    // Kept so that the test can reach the planet after Build has returned.
    PlanetBehaviour* spawned = nullptr;
    void Start() override { spawned = NodeManager::Instance()->SpawnPlanet(3, 1); }
    int ExecutionOrder() const override { return 100; }
};

}  // namespace

// The loader has to be added in the Build callback, because its Start must run as part of the
// scene's own start. Half a second later the planet must have its full scale and sit on node 1, so
// neither may be left part way by the early spawn.
TEST_F(NodeGridTest, APlanetRestoredWhileTheSceneStartsHasItsFullSize) {
    SpawnWhileStarting* loader = nullptr;
    Build({}, [&](eng::Engine& e) {
        loader = e.CreateObject("Loader")->AddComponent<SpawnWhileStarting>();
    });
    ASSERT_NE(loader->spawned, nullptr);
    Frames(30);
    EXPECT_LT(
        glm::distance(loader->spawned->transform().lossyScale(), loader->spawned->initialScale),
        1e-4f);
    EXPECT_LT(glm::distance(loader->spawned->transform().position(),
                            grid->GetNode(1)->transform().position()),
              1e-3f);
}

// With three columns the ids are row * 3 + column, row 0 being the bottom one: 0, 1, 2 below and
// 3, 4, 5 above.
TEST_F(NodeGridTest, IdsRunFromTheBottomRowAndCornersSitOnTheSpawnArea) {
    Build({.columns = 3, .rows = 2});
    ASSERT_EQ(grid->nodes.size(), 6u);
    // The area grew for the drag test, so its original corners are 300 / 150 inside.
    eng::Rect area = grid->spawnArea->rect();
    eng::Transform& t = grid->spawnArea->transform();
    // Maps fractions of the original area to world space, with 0 and 1 on its opposite edges. If
    // the grown width were 1000, fx of 0, 0.5 and 1 would lie 300, 500 and 700 from the left edge.
    auto corner = [&](float fx, float fy) {
        return t.TransformPoint(eng::vec3(area.x + 300.0f + fx * (area.width - 600.0f),
                                          area.y + 150.0f + fy * (area.height - 300.0f), 0.0f));
    };
    struct Case {
        int id;
        float fx, fy;
    };
    for (Case c : {Case{0, 0, 0}, Case{1, 0.5f, 0}, Case{2, 1, 0}, Case{3, 0, 1}, Case{5, 1, 1}}) {
        EXPECT_LT(glm::distance(grid->GetNode(c.id)->transform().position(), corner(c.fx, c.fy)),
                  1e-3f)
            << c.id;
        EXPECT_EQ(grid->GetNodeID(grid->GetNode(c.id)), c.id);
    }
    EXPECT_EQ(grid->GetNodeID(nullptr), -1);
    EXPECT_EQ(TextOn(0), "");
}

TEST_F(NodeGridTest, SpawningFillsTheTopRowFirstLeftToRight) {
    Build({.columns = 3, .rows = 2});
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        // Asked before the spawn, since the spawn fills the node. Finding level 0 there afterwards
        // shows that SpawnPlanet and FindEmptyNode agree on the choice.
        int expected = grid->FindEmptyNode();
        grid->SpawnPlanet(progression->GetObjectForLevel(0));
        order.push_back(expected);
        EXPECT_EQ(LevelOn(expected), 0);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 4, 5, 0, 1, 2}));
    // Labels count from one, so a level 0 planet reads "1".
    EXPECT_EQ(TextOn(3), "1");
    EXPECT_EQ(stats->GetStat("PlanetsSpawned"), 6.0);
    // A full grid spawns nothing and says nothing.
    eng::Log::Clear();
    grid->SpawnPlanet(progression->GetObjectForLevel(2));
    EXPECT_EQ(grid->GetNumberOfPlanets(), 6);
    // The refused spawn was of level 2, so a maximum still at 0 shows that statistics are not
    // touched when nothing is placed.
    EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 0.0);
    EXPECT_FALSE(grid->NodeAvailable());
}

// NodeAvailable and FindEmptyNode answer different questions. A node holding a wormhole still
// counts as available, but it is not empty and so cannot receive a planet from either form of
// SpawnPlanet.
TEST_F(NodeGridTest, AWormholeNodeIsAvailableButNotEmpty) {
    Build({.columns = 3, .rows = 2});
    for (int id : {0, 1, 2, 3, 5})
        Put(1, id);
    grid->AddWormholeToNode(Wormhole());
    // Node 4 is the only one left without a planet, so the wormhole has to land there.
    Node* held = grid->GetNode(4);
    EXPECT_EQ(held->GetCurrentBonus(), Wormhole());
    EXPECT_EQ(Wormhole()->CurrentNode, held);
    EXPECT_EQ(TextOn(4), "!!");
    EXPECT_TRUE(grid->NodeAvailable());
    EXPECT_EQ(grid->FindEmptyNode(), -1);
    EXPECT_TRUE(grid->GetEmptyNodes().empty());
    grid->SpawnPlanet(progression->GetObjectForLevel(0));
    EXPECT_EQ(grid->GetNumberOfPlanets(), 5);
    // Naming the node outright does not get round the bonus: the call returns null and places
    // nothing.
    EXPECT_EQ(grid->SpawnPlanet(0, 4), nullptr);
    // A bonus holder is never highlighted.
    held->SetShouldHighlight(true);
    EXPECT_FALSE(held->ShouldHighlight());
    held->RemoveBonus();
    EXPECT_EQ(TextOn(4), "");
    EXPECT_EQ(grid->FindEmptyNode(), 4);
}

TEST_F(NodeGridTest, AWormholeWithNoEmptyNodeIsDestroyed) {
    Build({.columns = 3, .rows = 2});
    for (int id = 0; id < 6; ++id)
        Put(1, id);
    // The Ref turns false once its object is gone, which a raw pointer could not show. One frame
    // is run before it is checked.
    eng::Ref<WormholeBehaviour> w(Wormhole());
    grid->AddWormholeToNode(w.get());
    Frames(1);
    EXPECT_FALSE(w);
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(grid->GetNode(id)->GetCurrentBonus(), nullptr);
}

// The pair is chosen by its first planet: the lowest node id whose level turns up again later,
// joined with the nearest later match.
TEST_F(NodeGridTest, FindPlanetPairTakesTheFirstLevelMetTwiceInNodeOrder) {
    struct Case {
        std::vector<int> levels;  // per node id, -1 = empty
        int first, second;        // node ids, -1 = no pair
    };
    // In the first case level 0 is already complete at node 2, yet the answer is nodes 0 and 3,
    // because level 2 was met first. In the fifth case level 4 stands on 0, 2 and 4, and the match
    // at 2 wins over the one at 4.
    const Case cases[] = {
        {{2, 0, 0, 2, -1, -1}, 0, 3}, {{1, -1, 1, -1, -1, -1}, 0, 2},
        {{0, 1, 2, 3, 4, 5}, -1, -1}, {{-1, 3, -1, -1, -1, -1}, -1, -1},
        {{4, 1, 4, 1, 4, -1}, 0, 2},  {{-1, -1, -1, -1, -1, -1}, -1, -1},
    };
    for (const Case& c : cases) {
        Build({.columns = 3, .rows = 2});
        for (int id = 0; id < 6; ++id)
            if (c.levels[id] >= 0) Put(c.levels[id], id);
        auto pair = grid->FindPlanetPair();
        if (c.first < 0) {
            EXPECT_FALSE(pair.has_value());
            EXPECT_TRUE(eng::Log::Contains("No pairs available."));
        } else {
            ASSERT_TRUE(pair.has_value());
            EXPECT_EQ(pair->first, PlanetOn(c.first));
            EXPECT_EQ(pair->second, PlanetOn(c.second));
        }
    }
}

// A planet's level is its index in the progression list, and OnEnable writes it over whatever was
// there, here 99.
TEST_F(NodeGridTest, ProgressionStampsLevelsAndFindsTheLightestHeavyEnoughPlanet) {
    Build({.levels = 6});
    // Enabling again restamps whatever the templates held.
    for (PlanetBehaviour* p : progression->progression)
        p->PlanetLevel = 99;
    progression->OnEnable();
    for (int k = 0; k < progression->GetNumberOfLevels(); ++k)
        EXPECT_EQ(progression->GetObjectForLevel(k)->PlanetLevel, k);
    EXPECT_EQ(PlanetBehaviour::PlanetProgressionData, progression);

    struct Case {
        double mass;
        int level;  // -1 = none
    };
    // Masses double from 5 at level 0 to 160 at level 5, and a planet of exactly the wanted mass
    // is enough. So 10 gives level 1, 10.5 moves up to level 2, and 160.01 is more than the last
    // level has, which gives null.
    for (Case c : {Case{0, 0}, Case{5, 0}, Case{5.01, 1}, Case{10, 1}, Case{10.5, 2}, Case{160, 5},
                   Case{160.01, -1}}) {
        PlanetBehaviour* found = progression->GetObjectForMass(c.mass);
        EXPECT_EQ(found, c.level < 0 ? nullptr : progression->GetObjectForLevel(c.level)) << c.mass;
    }
    EXPECT_DOUBLE_EQ(progression->GetObjectForLevel(4)->Mass(), 80.0);
}

// Each entry is level, node and ring, joined by commas, with -1 for no ring; colons separate the
// entries.
TEST_F(NodeGridTest, SaveTextListsPlanetsInNodeOrderAndReloadsOntoTheSameNodes) {
    Build({.columns = 3, .rows = 2});
    EXPECT_EQ(grid->PlanetInformation(), "");
    // Placed in falling node order, so the rising order in the saved text cannot come from the
    // order of placing.
    Put(2, 5);
    Put(0, 3);
    Put(1, 0);
    grid->resetting = false;
    eng::TaggedStore store;
    SaveDataWrapper out(store);
    grid->Save(out);
    EXPECT_EQ(store.Get<std::string>("PlanetInformation", ""), "1,0,-1:0,3,-1:2,5,-1");
    // The default is the opposite of the expected value, so a key that was never written would
    // fail the check.
    EXPECT_EQ(store.Get<bool>("Resetting", true), false);

    // A fresh, empty grid: only the store carries anything over from the first half.
    Build({.columns = 3, .rows = 2});
    grid->Load(LoadDataWrapper(store));
    EXPECT_EQ(LevelOn(0), 1);
    EXPECT_EQ(LevelOn(3), 0);
    EXPECT_EQ(LevelOn(5), 2);
    EXPECT_EQ(grid->GetNumberOfPlanets(), 3);
    EXPECT_EQ(TextOn(5), "3");
}

// One broken entry must cost only itself. An entry is taken whole or not at all: "0,1,7" has a
// usable level and node, but its ring does not exist, so node 1 stays empty and the count stays 3.
TEST_F(NodeGridTest, ABadEntryIsSkippedWithALogLineAndEveryOtherEntryLoads) {
    // Damaged texts, and values that point at nothing: a level, node or ring that does not
    // exist (this grid has 6 levels, 6 nodes and no rings).
    const std::string bad[] = {"x,1,-1",  "1,2",     "1,2,3,4", "1,,-1",  "1,4,-1.5",
                               "99,1,-1", "1,42,-1", "-1,1,-1", "0,1,7",  "0,1,-2",
                               "6,1,-1",  "1,6,-1",  "1,-1,-1", " ,1,-1", "1e1,1,-1"};
    for (const std::string& entry : bad) {
        Build({.columns = 3, .rows = 2});
        // Cleared first, so that the true checked after the load can only have come from the
        // store.
        grid->resetting = false;
        eng::Log::Clear();
        eng::TaggedStore store;
        // The bad entry sits between good ones, so the reader has to carry on past it. The double
        // colon adds an empty entry as well, which must not disturb its neighbours.
        store.Set("PlanetInformation", "0,3,-1::" + entry + ":1,4,-1:2,5,-1");
        store.Set("Resetting", true);
        grid->Load(LoadDataWrapper(store));
        EXPECT_EQ(LevelOn(3), 0) << entry;
        EXPECT_EQ(LevelOn(4), 1) << entry;
        EXPECT_EQ(LevelOn(5), 2) << entry;
        EXPECT_EQ(grid->GetNumberOfPlanets(), 3) << entry;
        EXPECT_TRUE(grid->resetting) << entry;
        EXPECT_TRUE(eng::Log::Contains("Saved PlanetInformation value \"" + entry +
                                       "\" is not valid; that entry was skipped."))
            << entry;
        // The next save keeps every good entry.
        EXPECT_EQ(grid->PlanetInformation(), "0,3,-1:1,4,-1:2,5,-1") << entry;
    }
}

TEST_F(NodeGridTest, AnEntryForATakenNodeIsSkipped) {
    Build({.columns = 3, .rows = 2});
    // Put straight on node 4, as AddWormholeToNode takes no node id and makes the choice itself.
    grid->GetNode(4)->AddBonus(Wormhole());
    eng::TaggedStore store;
    // Level 2 takes node 0, so level 3 for the same node is dropped; level 1 is dropped because
    // the wormhole holds node 4; level 4 goes to node 2. Two planets remain, and the first entry
    // for a node wins.
    store.Set("PlanetInformation", "2,0,-1:3,0,-1:1,4,-1:4,2,-1");
    store.Set("Resetting", true);
    grid->Load(LoadDataWrapper(store));
    EXPECT_EQ(LevelOn(0), 2);
    EXPECT_EQ(LevelOn(4), -1);
    EXPECT_EQ(LevelOn(2), 4);
    EXPECT_EQ(grid->GetNumberOfPlanets(), 2);
    EXPECT_TRUE(grid->resetting);
}

// A reset is carried to the next session by the saved flag. The empty grid alone does not ask for
// starter planets.
TEST_F(NodeGridTest, ANewRunClearsTheGridAndTheNextLoadSeedsTheStarterPlanets) {
    Build({.columns = 3, .rows = 2, .startingLevel = 1});
    Put(0, 0);
    Put(3, 4);
    grid->Reset();
    EXPECT_TRUE(grid->resetting);
    EXPECT_EQ(grid->GetNumberOfPlanets(), 0);
    EXPECT_EQ(TextOn(4), "");
    eng::TaggedStore store;
    SaveDataWrapper out(store);
    grid->Save(out);
    // The default "x" tells an empty text that was saved from a key that is missing.
    EXPECT_EQ(store.Get<std::string>("PlanetInformation", "x"), "");
    EXPECT_TRUE(store.Get<bool>("Resetting", false));

    Build({.columns = 3, .rows = 2, .startingLevel = 1});
    grid->starterPlanetNum = 3;
    grid->Load(LoadDataWrapper(store));
    // The seeding happens here. Three planets of the starting level fill nodes 3, 4 and 5 by the
    // usual spawn order, and the flag is cleared so that it cannot happen twice.
    SaveManager::OnLoad.Invoke();
    EXPECT_FALSE(grid->resetting);
    EXPECT_EQ(LevelOn(3), 1);
    EXPECT_EQ(LevelOn(4), 1);
    EXPECT_EQ(LevelOn(5), 1);
    EXPECT_EQ(grid->GetNumberOfPlanets(), 3);
    // Without the flag a load finishing seeds nothing.
    SaveManager::OnLoad.Invoke();
    EXPECT_EQ(grid->GetNumberOfPlanets(), 3);
}

// A planet in a ring still belongs to its node: GetNode keeps returning it, the node shows the
// recall icon and placeholder, and the save text lists the planet under that node's id.
TEST_F(NodeGridTest, PlanetsInOrbitSaveTheirRingAndComeBackIntoIt) {
    Build({.columns = 3, .rows = 2, .solarSystem = true});
    LoadGrid("0,3,-1:2,1,1");
    PlanetBehaviour* orbiting = PlanetOn(1);
    ASSERT_NE(orbiting, nullptr);
    EXPECT_EQ(orbiting->GetCurrentOrbit(), solar->GetOrbit(1));
    EXPECT_EQ(orbiting->GetNode(), grid->GetNode(1));
    EXPECT_TRUE(grid->GetNode(1)->RecallIcon->activeSelf());
    EXPECT_TRUE(grid->GetNode(1)->PlaceholderObject->activeSelf());
    EXPECT_FALSE(grid->GetNode(3)->RecallIcon->activeSelf());
    EXPECT_EQ(grid->GetFirstNodeWithOrbit(), grid->GetNode(1));
    EXPECT_EQ(grid->GetFirstPlanet(), orbiting);
    Frames(3);
    // The ring planet now comes first although it was loaded second, since the text follows node
    // ids.
    EXPECT_EQ(grid->PlanetInformation(), "2,1,1:0,3,-1");

    nlohmann::json state;
    grid->ReportState(state);
    // Nodes are keyed by their id as text. An empty node is still reported, with level -1.
    EXPECT_EQ(state["nodes"]["1"]["orbit"], 1);
    EXPECT_EQ(state["nodes"]["1"]["level"], 2);
    EXPECT_EQ(state["nodes"]["0"]["level"], -1);
    EXPECT_EQ(state["nodes"]["3"]["bonus"], false);

    // A tap on the recall button brings it home.
    eng::vec2 button(
        camera->WorldToScreenPoint(grid->GetNode(1)->RecallIcon->transform().position()));
    // Press and release each get a frame of their own, so that the button sees them as two steps
    // of one tap.
    engine->input().PushPointer(eng::PointerPhase::Down, 0, button);
    Frames(1);
    engine->input().PushPointer(eng::PointerPhase::Up, 0, button);
    Frames(1);
    EXPECT_EQ(orbiting->GetCurrentOrbit(), nullptr);
    EXPECT_FALSE(grid->GetNode(1)->RecallIcon->activeSelf());
    EXPECT_TRUE(solar->GetOrbit(1)->GetPlanets().empty());
}

// A ring that exists but cannot take the planet costs it only its ring, unlike a ring number that
// does not exist, which drops the whole entry.
TEST_F(NodeGridTest, APlanetWhoseRingCannotTakeItStaysOnItsNodeAndRaisesNothing) {
    struct Case {
        const char* why;
        int capacity;
        int unlocked;
        const char* text;
        const char* saved;  // the next save
        const char* logged;
    };
    // With capacity 2, nodes 0 and 1 fill ring 0 and the level 3 planet on node 2 is refused,
    // while node 3 still gets into ring 1. In the second case only ring 0 is unlocked, so ring 1
    // refuses. Either way the next save writes -1 for the refused planet.
    const Case cases[] = {
        {"full", 2, 2, "1,0,0:1,1,0:3,2,0:0,3,1", "1,0,0:1,1,0:3,2,-1:0,3,1",
         "A saved planet of level 3 stays on its node: that orbit is full (orbit 0)."},
        {"locked", 3, 1, "1,0,0:3,2,1", "1,0,0:3,2,-1",
         "A saved planet of level 3 stays on its node: that orbit is locked (orbit 1)."},
    };
    for (const Case& c : cases) {
        Build({.columns = 3, .rows = 2, .solarSystem = true, .unlockedOrbits = c.unlocked});
        for (Orbit& o : solar->orbits)
            o.Capacity = c.capacity;
        std::vector<int> added;
        // Subscribed after Build and before LoadGrid, so that it hears each planet the load puts
        // into a ring.
        solar->PlanetAdded.SubscribeForever([&](int level, float) { added.push_back(level); });
        LoadGrid(c.text);
        PlanetBehaviour* refused = PlanetOn(2);
        ASSERT_NE(refused, nullptr) << c.why;
        EXPECT_EQ(refused->GetCurrentOrbit(), nullptr) << c.why;
        EXPECT_EQ(refused->GetNode(), grid->GetNode(2)) << c.why;
        EXPECT_FALSE(grid->GetNode(2)->RecallIcon->activeSelf()) << c.why;
        for (const Orbit& o : solar->orbits)
            for (PlanetBehaviour* p : o.GetPlanets())
                EXPECT_NE(p, refused) << c.why;
        int inRings = 0;
        for (const Orbit& o : solar->orbits)
            inRings += o.PlanetCount();
        // One event for each planet really in a ring: three in the first case and one in the
        // second.
        EXPECT_EQ(static_cast<int>(added.size()), inRings) << c.why;
        EXPECT_EQ(std::count(added.begin(), added.end(), 3), 0) << c.why;
        EXPECT_TRUE(eng::Log::Contains(c.logged)) << c.why;
        // The planet must be home before it can be dragged about; no message for the player.
        Frames(30);
        EXPECT_LT(glm::distance(refused->transform().position(),
                                grid->GetNode(2)->transform().position()),
                  1e-3f)
            << c.why;
        EXPECT_EQ(grid->PlanetInformation(), c.saved) << c.why;
    }
}

// Load must not decide about rings, because other saved parts may still change them. The planet
// waits on its node, and the ring is judged at the end of loading, when it is already unlocked.
TEST_F(NodeGridTest, PlanetsGoIntoTheirRingsOnlyWhenLoadingHasFinished) {
    // A ring unlocked by an upgrade that loads after the grid still takes its planet back.
    Build({.columns = 3, .rows = 2, .solarSystem = true, .unlockedOrbits = 1});
    eng::TaggedStore store;
    store.Set("PlanetInformation", "2,1,1");
    grid->Load(LoadDataWrapper(store));
    EXPECT_EQ(PlanetOn(1)->GetCurrentOrbit(), nullptr);
    solar->orbits[1].Unlock();
    SaveManager::OnLoad.Invoke();
    EXPECT_EQ(PlanetOn(1)->GetCurrentOrbit(), solar->GetOrbit(1));
    EXPECT_TRUE(grid->GetNode(1)->RecallIcon->activeSelf());
    // Later load ends change nothing.
    SaveManager::OnLoad.Invoke();
    EXPECT_EQ(solar->GetOrbit(1)->PlanetCount(), 1);
}

TEST_F(NodeGridTest, ASpawnedPlanetSpinsItsTrimForTwoSecondsAPlacedOneDoesNot) {
    Build({.columns = 3, .rows = 2});
    Node* placed = grid->GetNode(0);
    Put(1, 0);  // restored from a save: no animation
    // Goes to node 3, the first empty node in spawn order, which leaves node 0 as the one to
    // compare with.
    grid->SpawnPlanet(progression->GetObjectForLevel(0));
    Node* spawned = grid->GetNode(3);
    ASSERT_EQ(LevelOn(3), 0);
    ASSERT_TRUE(spawned->trimRotator->enabled());
    // How far the trim is turned from its unrotated state, in degrees; glm::angle returns radians.
    auto angle = [](Node* n) { return glm::degrees(glm::angle(n->trimming->localRotation)); };
    Frames(30);  // half a second
    EXPECT_GT(angle(spawned), 1.0f);
    EXPECT_FLOAT_EQ(angle(placed), 0.0f);
    EXPECT_FALSE(placed->trimRotator->enabled());
    Frames(100);  // past two seconds: the spin has run out and stays put
    EXPECT_FALSE(spawned->trimRotator->enabled());
    // Reading the angle again ten frames later shows that the trim has really stopped, and not
    // just that the rotator says so.
    float settled = angle(spawned);
    Frames(10);
    EXPECT_FLOAT_EQ(angle(spawned), settled);
}
