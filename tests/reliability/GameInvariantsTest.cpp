// The invariant checker must see the faults it exists for: each case breaks one book of a
// running game by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bench/reliability/GameInvariants.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "solar/Orbit.h"
#include "solar/SolarSystemManager.h"
#include "app/GameSession.h"
#include "app/Protocol.h"
#include "progression/SunBehaviour.h"
#include "tests/TempDir.h"
#include "tests/tutorial/PastTutorial.h"

#include <memory>
#include <sstream>

namespace {

// A game past the tutorial with a planet in the first ring and more on the grid, in its own
// folder. Past the tutorial, the first ring opens at once instead of sliding the camera out,
// and the books are only checked once nothing is settling.
struct SmallGame {
    // Declared first, so destroyed last: the folder outlives the session that uses it.
    TempDir dir;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::Protocol> protocol;
    std::stringstream out, err;

    SmallGame() {
        app::Options options;
        options.headless = true;
        options.dataDir = dir.path().string();
        options.clockStart = 1'750'000'000.0;
        options.seed = 5;
        session = std::make_unique<app::GameSession>(options, true);
        session->Start();
        // EXPECT rather than ASSERT, because a constructor cannot return early the way ASSERT
        // needs.
        EXPECT_TRUE(LoadPastTheTutorial());
        protocol = std::make_unique<app::Protocol>(*session, out, err);
        for (const char* line : {"press \"SplashCanvas/Splash\"", "press HUD/QuickBuy",
                                 "press HUD/QuickBuy", "press HUD/QuickBuy"})
            protocol->Execute(line);
        // A copy of the state, so the drag below cannot disturb the loop over it.
        const nlohmann::json nodes = protocol->State()["nodes"];
        for (auto it = nodes.begin(); it != nodes.end(); ++it)
            if (it.value()["level"] >= 0) {
                // Only the first node with a level of 0 or more is dragged, which leaves exactly
                // one planet in the ring, as the tests require.
                protocol->Execute("drag node:" + it.key() + " orbit:0");
                break;
            }
        protocol->Execute("wait 1");
    }
    // Takes a new state on each call, so a value changed by hand just before is what the checker
    // sees.
    std::vector<std::string> Faults() {
        return reliability::CheckGame(session->engine(), protocol->State());
    }
};

// The control for the test below: with no findings here, a finding there comes from the break.
TEST(GameInvariantsTest, ASoundGamePasses) {
    SmallGame game;
    ASSERT_EQ(SolarSystemManager::Instance()->GetOrbit(0)->PlanetCount(), 1);
    ASSERT_FALSE(SolarSystemManager::Instance()->Unlocking());
    EXPECT_EQ(game.Faults(), std::vector<std::string>{});
}

TEST(GameInvariantsTest, EachBrokenBookIsFound) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        // Part of the expected message, enough to tell the faults apart without fixing the full
        // wording.
        const char* finding;
    };
    // Looks the planet up when called, since no game exists yet while the table is built. The ring
    // must hold at least one planet.
    auto orbiting = [] { return SolarSystemManager::Instance()->GetOrbit(0)->orbitingPlanets[0]; };
    // Doubling the rate breaks that book only if the rate is not zero.
    const Case cases[] = {
        {"negative matter", [] { ResourceManager::Instance()->resourceAmount[0] = -1.0; },
         "is negative"},
        {"rate not the sum", [] { ResourceManager::Instance()->resourceGenerationRate *= 2.0; },
         "the rate is"},
        {"mass not in the rings", [] { SunBehaviour::Instance()->UpdateProgress(1.0); },
         "the sun's progress"},
        {"a planet on two nodes",
         [&] {
             for (Node* n : NodeManager::Instance()->nodes)
                 if (!n->currentPlanet) {
                     // Stops after one free node: with the node that already holds the planet this
                     // makes the 2 in the finding, and filling more would raise the count.
                     n->currentPlanet = orbiting();
                     break;
                 }
         },
         "held by 2 nodes"},
        {"a ring over capacity",
         [&] {
             Orbit* o = SolarSystemManager::Instance()->GetOrbit(0);
             // From 1 planet with a capacity of 2, the loop adds one at 1 and one at 2, then stops
             // at 3, giving "holds 3 of 2".
             while (o->PlanetCount() <= o->Capacity)
                 o->orbitingPlanets.push_back(orbiting());
         },
         "holds 3 of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so one break cannot add to the findings of the next.
        SmallGame game;
        // A failure here ends the whole test, before a break could index an empty ring.
        ASSERT_EQ(SolarSystemManager::Instance()->GetOrbit(0)->PlanetCount(), 1);
        ASSERT_FALSE(SolarSystemManager::Instance()->Unlocking());
        c.breakIt();
        std::string all;
        // One break may upset several books, so the findings are joined and searched for the
        // expected one.
        for (const std::string& f : game.Faults())
            all += f + "\n";
        EXPECT_NE(all.find(c.finding), std::string::npos) << all;
    }
}

}  // namespace
