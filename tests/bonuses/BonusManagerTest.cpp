// The bonus schedule, the draw, the offers' timelines and the extra boost, on the real play
// scene: carriers tapped and buttons pressed through pointer events.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bonuses/BonusBehaviour.h"
#include "bonuses/SpaceshipBehaviour.h"
#include "bonuses/WormholeBehaviour.h"
#include "core/GameEvents.h"
#include "core/GameStateManager.h"
#include "core/TutorialGate.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/GameObject.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Button.h"
#include "progression/UpgradeManager.h"
#include "solar/SolarSystemManager.h"
#include "tests/bonuses/BonusFixture.h"

namespace {

// Shared steps for the schedule tests. State is read through the protocol where it is reported
// there, and from the managers otherwise.
class BonusSchedule : public BonusFixture {
protected:
    double Matter() { return Run("state")["resources"]["matter"].get<double>(); }
    float OrbitBoost() { return SolarSystemManager::Instance()->TemporaryOrbitSpeedModifier(); }
    // Brings out a carrier of the given kind and taps it, leaving the game in the Bonus state with
    // the offer open. A failed assertion leaves only this helper, so the calling test still runs
    // on.
    void OpenOffer(const std::string& kind) {
        ASSERT_EQ(Run("bonus spawn " + kind)["ok"], true);
        Run("wait 2");  // the carrier has appeared
        ASSERT_EQ(Run("tap bonus")["ok"], true);
        ASSERT_EQ(Run("state")["state"], "Bonus");
    }
};

}  // namespace

TEST_F(BonusSchedule, TheFirstBonusComesBetween30SecondsAndTheShortestPause) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull}) {
        // SetUp has already started a game, so it is closed before each seed starts its own. The
        // last one is left for the fixture to close.
        TearDown();
        StartGame(1'760'000'000.0, seed);
        const double start = Run("state")["time"].get<double>();
        // The spawn time is on the same clock as the reported time, so the difference is the wait
        // from the start of play.
        const double first = Manager().nextSpawnTime - start;
        EXPECT_GE(first, 30.0) << "seed " << seed;
        EXPECT_LE(first, static_cast<double>(Manager().minSpawnDelay)) << "seed " << seed;
        double outAt = -1.0;
        // Steps through at most 200 x 30 = 6000 frames until a bonus is out. If none comes, outAt
        // stays at -1 and the check after the loop fails.
        for (int i = 0; i < 200 && outAt < 0.0; ++i) {
            Run("step 30");
            nlohmann::json s = Run("state");
            if (s["bonus"]["active"].get<bool>()) outAt = s["time"].get<double>() - start;
        }
        EXPECT_GE(outAt, 30.0) << "seed " << seed;
    }
}

TEST_F(BonusSchedule, ADueBonusWaitsAPauseAtATimeWhileATutorialStepShows) {
    TutorialGate::Of(session->engine()).stepShowing = true;
    // Just in the past, so the very next frame finds the bonus due.
    const double due = Run("state")["time"].get<double>() - 0.01;
    Manager().nextSpawnTime = due;
    Run("step 1");
    EXPECT_FALSE(Manager().activeBonus);
    // The pause is added to the due time, not to the present time, so the expected value is exact
    // whatever the frame length.
    EXPECT_DOUBLE_EQ(Manager().nextSpawnTime, due + static_cast<double>(Manager().minSpawnDelay));
    TutorialGate::Of(session->engine()).stepShowing = false;
    // Puts the same due time back: with the step gone, the one thing that changed is the gate, and
    // the bonus comes out.
    Manager().nextSpawnTime = due;
    Run("step 1");
    EXPECT_TRUE(Manager().activeBonus);
}

TEST_F(BonusSchedule, TheBaseStateDecidesWhichKindsAreDrawn) {
    struct Case {
        GameState base;
        std::set<int> kinds;
    } cases[] = {{GameState::Game, {0, 1, 2, 3}}, {GameState::SpinningPlanet, {2, 3, 4, 5}}};
    for (const Case& c : cases) {
        // Collects the kinds announced by the spawn events. Comparing whole sets catches both a
        // kind that should not be drawn and one that never turns up.
        std::set<int> seen;
        GameEvents::Subscription sub;
        GameEvents::Of(session->engine()).Subscribe<BonusSpawned>(sub, [&](const BonusSpawned& e) {
            seen.insert(e.kind);
        });
        GameStateManager::Instance()->SetBaseState(static_cast<int>(c.base));
        // The draw is random, so it is repeated often enough for each expected kind to appear.
        // Spawning directly leaves the schedule's timing out of it.
        for (int i = 0; i < 200; ++i)
            Manager().SpawnBonus();
        EXPECT_EQ(seen, c.kinds) << GameStateName(c.base);
    }
}

TEST_F(BonusSchedule, ASkippedAdvertLeavesTheOfferOpenAndThePlainButtonStillPays) {
    OpenOffer("TimeWarp");
    // Kept to show that the skip and the plain choice each set a new time for the next bonus.
    const double drawn = Manager().nextSpawnTime;
    ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Advert")["ok"], true);
    ASSERT_EQ(ads.shown.size(), 1u);
    // The fixture holds the advert's callback, so the result arrives exactly here. The step
    // afterwards gives the game a frame before its state is read.
    ads.Deliver(AdResult::Skip);
    Run("step 1");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], "Bonus");
    // The bonus no longer counts as active while its offer is still open, so the two are checked
    // apart.
    EXPECT_EQ(s["bonus"]["active"], false);
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Ad skipped. Finish watching to receive bonuses."),
              messages.end());
    EXPECT_FLOAT_EQ(OrbitBoost(), 1.0f);
    const double afterSkip = Manager().nextSpawnTime;
    EXPECT_NE(afterSkip, drawn);

    ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Plain")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "Game");
    // The plain choice gives a factor of 1.5, the weaker warp. A watched advert gives 3.0, as the
    // scripted advert test further down checks.
    EXPECT_FLOAT_EQ(OrbitBoost(), 1.5f);
    // The scheduling step ran again for the plain choice.
    const double afterPlain = Manager().nextSpawnTime;
    EXPECT_NE(afterPlain, afterSkip);

    // The showing's late Success finds the offer taken: no stronger warp, no new schedule.
    ads.Deliver(AdResult::Success);
    Run("step 1");
    EXPECT_FLOAT_EQ(OrbitBoost(), 1.5f);
    // An exact comparison is right here: the stored time must be untouched, not merely close.
    EXPECT_EQ(Manager().nextSpawnTime, afterPlain);
}

// Covers both orders in which a second answer can reach an offer that has already paid: after the
// plain button and after an earlier Success.
TEST_F(BonusSchedule, AnOfferPaysOnceWhateverArrivesLate) {
    struct Case {
        const char* name;
        bool plainFirst;
    } cases[] = {{"plain then a late Success", true}, {"Success then Success", false}};
    for (const Case& c : cases) {
        OpenOffer("ResourceAmount");
        const double before = Matter();
        ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Advert")["ok"], true);
        // The list of showings grows across the cases, so the index is taken now: 0 in the first
        // case and 1 in the second. The late answer must go to this same showing.
        const std::size_t showing = ads.shown.size() - 1;
        if (c.plainFirst)
            ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Plain")["ok"], true);
        else
            ads.Deliver(AdResult::Success, showing);
        Run("step 1");
        // Whatever the first answer paid is the reference. The second answer must leave the total
        // where it is, so no other Matter may come in during that step.
        const double paid = Matter() - before;
        EXPECT_GT(paid, 0.0) << c.name;
        ads.Deliver(AdResult::Success, showing);
        Run("step 1");
        EXPECT_DOUBLE_EQ(Matter() - before, paid) << c.name;
        Run("wait 1.5");  // the wormhole has left its node
    }
}

TEST_F(BonusSchedule, AWormholeDrawnWhileOnlyStaleWormholesAreFreeDoesNotStallTheBonuses) {
    NodeManager* nodes = NodeManager::Instance();
    std::vector<int> empty = nodes->GetEmptyNodes();
    // One node has to stay free for the wormhole and at least one other is filled.
    ASSERT_GE(empty.size(), 2u);
    // Starts at 1 so that the first empty node is the one left over.
    for (std::size_t i = 1; i < empty.size(); ++i)
        ASSERT_NE(nodes->SpawnPlanet(0, empty[i]), nullptr);
    // A wormhole on the last free node, then a ship whose plain choice moves the schedule on:
    // the wormhole stays on its node, no longer counted as out.
    ASSERT_TRUE(Manager().SpawnBonus(BonusType::ResourceAmount));
    // The ship takes over as the current bonus while the wormhole is still on its node, so
    // GetCurrentBonus below returns the ship.
    ASSERT_TRUE(Manager().SpawnBonus(BonusType::TimeWarp));
    Manager().GetCurrentBonus()->RunAction(false, AdResult::Fail);
    ASSERT_FALSE(Manager().activeBonus);
    ASSERT_TRUE(nodes->GetEmptyNodes().empty());

    // A kind that needs a free node is refused. It must also leave activeBonus false, because a
    // bonus marked as out with no carrier to tap would hold up the next ones.
    EXPECT_FALSE(Manager().SpawnBonus(BonusType::FreePlanets));
    EXPECT_FALSE(Manager().activeBonus);
    // The one wormhole found is the stale one from before, so the refused spawn left no second
    // object behind.
    EXPECT_EQ(session->engine().FindObjectsOfType<WormholeBehaviour>(false).size(), 1u);

    // When the next bonus is due, the draw goes on until a kind that fits comes out.
    Manager().nextSpawnTime = Run("state")["time"].get<double>();
    Run("step 120");
    nlohmann::json b = Bonus();
    EXPECT_EQ(b["active"], true);
    // With no node free, a wormhole cannot be placed, so the carrier that comes out has to be a
    // spaceship.
    EXPECT_EQ(b["carrier"], "Spaceship");
    EXPECT_NE(Manager().GetCurrentBonus(), nullptr);
}

TEST_F(BonusSchedule, FreePlanetsAreThreeLevelsUnderTheBestPlanetOnTheBoard) {
    NodeManager* nodes = NodeManager::Instance();
    std::vector<int> empty = nodes->GetEmptyNodes();
    // Five free nodes are enough for the level 6 planet, the wormhole and the three planets it
    // gives.
    ASSERT_GE(empty.size(), 5u);
    ASSERT_NE(nodes->SpawnPlanet(6, empty[0]), nullptr);
    ASSERT_TRUE(Manager().SpawnBonus(BonusType::FreePlanets));
    Run("wait 2");
    Manager().GetCurrentBonus()->RunAction(false, AdResult::Fail);
    Run("wait 2");
    // A multiset keeps duplicates, so the three equal planets can be counted.
    std::multiset<int> levels;
    for (const Node* n : nodes->nodes)
        if (n && n->GetCurrentPlanet()) levels.insert(n->GetCurrentPlanet()->PlanetLevel);
    EXPECT_EQ(levels.count(6), 1u);
    // The best planet is level 6, so the free ones are 6 - 3 = 3, and there are three of them.
    EXPECT_EQ(levels.count(3), 3u);
}

TEST_F(BonusSchedule, AWormholeGrowsInASecondAndLeavesInASecondAfterItsBonusIsTaken) {
    ASSERT_TRUE(Manager().SpawnBonus(BonusType::ResourceAmount));
    auto* w = dynamic_cast<WormholeBehaviour*>(Manager().GetCurrentBonus());
    ASSERT_NE(w, nullptr);
    // Tells later whether the wormhole still exists. The plain pointer must not be used once this
    // reference is empty.
    eng::Ref<WormholeBehaviour> alive(w);
    const float full = w->startScale.x;
    Run("wait 0.5");
    // Half way through the second the scale should be near half. The band from 0.3 to 0.7 leaves
    // room for frame timing and the shape of the growth.
    EXPECT_GT(w->transform().localScale.x, 0.3f * full);
    EXPECT_LT(w->transform().localScale.x, 0.7f * full);
    Run("wait 0.6");
    EXPECT_FLOAT_EQ(w->transform().localScale.x, full);
    // The node's number is taken before the bonus is used, so the same node can be looked up again
    // afterwards.
    const int node = NodeManager::Instance()->GetNodeID(w->CurrentNode);
    EXPECT_EQ(Run("state")["nodes"][std::to_string(node)]["bonus"], true);

    w->RunAction(false, AdResult::Fail);
    // The node is given up at once, while the wormhole itself still shrinks for a second. The
    // checks below follow that second part.
    EXPECT_EQ(Run("state")["nodes"][std::to_string(node)]["bonus"], false);
    Run("wait 0.5");
    ASSERT_TRUE(alive);
    EXPECT_LT(w->transform().localScale.x, 0.7f * full);
    Run("wait 0.6");
    EXPECT_FALSE(alive);
}

TEST_F(BonusSchedule, TheSpaceshipCirclesBetweenItsShortestDistanceAndTheOutermostRing) {
    ASSERT_TRUE(Manager().SpawnBonus(BonusType::LimitedDiscount));
    auto* ship = dynamic_cast<SpaceshipBehaviour*>(Manager().GetCurrentBonus());
    ASSERT_NE(ship, nullptr);
    // One frame lets the ship take its outer distance from the solar system before it is compared.
    Run("step 1");
    const float outer = SolarSystemManager::Instance()->GetFurthestOrbitDistance();
    ASSERT_GT(outer, ship->minDistance);
    EXPECT_FLOAT_EQ(ship->maxDistance, outer);
    Run("wait 1.5");  // flying
    ASSERT_FALSE(ship->isSpawning);
    // The starting values lie beyond the expected range, so the first sample replaces both.
    float lo = 1e9f, hi = 0.0f;
    // Samples the radius every quarter second for 60 x 0.25 = 15 seconds.
    for (int i = 0; i < 60; ++i) {
        Run("wait 0.25");
        lo = std::min(lo, ship->radius);
        hi = std::max(hi, ship->radius);
    }
    EXPECT_GE(lo, ship->minDistance - 1e-4f);
    EXPECT_LE(hi, outer + 1e-4f);
    // A ship stuck at one distance would pass both limits above, so the radius must also have
    // changed.
    EXPECT_GT(hi - lo, 0.0f);
}

TEST_F(BonusSchedule, TheSpaceshipHoldsStillUntilThreeQuartersOfItsArrivalThenFliesOnSmoothly) {
    ASSERT_TRUE(Manager().SpawnBonus(BonusType::TimeWarp));
    auto* ship = dynamic_cast<SpaceshipBehaviour*>(Manager().GetCurrentBonus());
    ASSERT_NE(ship, nullptr);
    Run("step 1");
    // The arrival lasts as long as its animation curve, so the test follows the curve if its last
    // key moves.
    const float length = ship->spawnAnimation.LastKeyTime();
    const eng::vec3 start = ship->transform().localPosition;
    eng::vec3 last = start;
    float t = 0.0f, biggestStep = 0.0f;
    const float dt = static_cast<float>(session->dt());
    // Goes half a second past the arrival, so the change from standing still to free flight is
    // inside the measured stretch.
    while (t < length + 0.5f) {
        Run("step 1");
        t += dt;
        const eng::vec3 p = ship->transform().localPosition;
        // Stops a little short of 0.75. One frame was already stepped before t began at 0, so the
        // ship is slightly ahead of t.
        if (t < 0.74f * length) {
            EXPECT_EQ(p, start) << "at " << t;
        }
        // The longest move between two frames shows a jump that start and end positions alone
        // would hide.
        biggestStep = std::max(biggestStep, glm::distance(p, last));
        last = p;
    }
    EXPECT_FALSE(ship->isSpawning);
    EXPECT_GT(glm::distance(last, start), 0.0f);
    // A frame's flight at most: speed x 2 pi x the outermost distance x dt, with room for the
    // drifting distance.
    EXPECT_LT(biggestStep, 2.0f * ship->speed * 2.0f * eng::kPi * ship->maxDistance * dt);
}

TEST_F(BonusSchedule, BetterBonusesRaisesTheAdvertMultiplier) {
    UpgradeManager::Instance()->ApplyUpgrades(UpgradeType::BetterBonuses, false);
    EXPECT_FLOAT_EQ(Bonus()["multiplier"].get<float>(), 1.5f);
    OpenOffer("TimeWarp");
    bool found = false;
    const nlohmann::json ui = Run("ui");
    // The advert's warp is a factor of 3.0 without the upgrade. Times 1.5 that is 4.5, which is
    // 350% more than the normal speed.
    for (auto& c : ui)
        found |= c["text"] == "WATCH AD to increase orbit speed by 350% for 30 seconds";
    EXPECT_TRUE(found);
}

// Extra boost.

TEST_F(BonusSchedule, TheExtraBoostRunsFifteenMinutesAndSurvivesARestart) {
    // The boost is checked as an addition to this rate, so the rate before it need not be 1.
    const double rate = ResourceManager::Instance()->temporaryRateMultiplier;
    ASSERT_EQ(Run("press HUD/BoostHud/OpenBoost")["ok"], true);
    ASSERT_EQ(Run("press HUD/BoostHud/ExtraBoostPanel/Panel/Advert")["ok"], true);
    ASSERT_EQ(ads.shown.size(), 1u);
    ads.Deliver(AdResult::Success);
    Run("step 1");
    EXPECT_FLOAT_EQ(ResourceManager::Instance()->temporaryRateMultiplier, rate + 0.5f);
    // Fifteen minutes are 900 seconds. The tolerance covers the frame that has already run.
    EXPECT_NEAR(Bonus()["extraBoost"].get<double>(), 900.0, 0.1);
    EXPECT_FALSE(Manager().extraBoostButton->interactable);

    Run("wait 300");
    Run("restart 0");
    Run("step 2");
    // 300 of the 900 seconds were played before the restart, so 600 are left, and the multiplier
    // has to be applied again from the save.
    EXPECT_NEAR(Bonus()["extraBoost"].get<double>(), 600.0, 0.1);
    EXPECT_FLOAT_EQ(ResourceManager::Instance()->temporaryRateMultiplier, 1.5f);
    // One second more than the 600 left, so the boost has certainly run out and the multiplier is
    // back to 1.
    Run("wait 601");
    EXPECT_EQ(Bonus()["extraBoost"].get<double>(), 0.0);
    EXPECT_FLOAT_EQ(ResourceManager::Instance()->temporaryRateMultiplier, 1.0f);
    EXPECT_TRUE(BonusManager::Instance()->extraBoostButton->interactable);
}

TEST_F(BonusSchedule, OnlyARunningBoostIsRestoredFromTheSave) {
    // The second number is the seconds already used: "0,300" leaves 900 - 300 = 600, and "0,900"
    // leaves nothing. The first must be 0 for a running boost, so -1 and 7 restore none. A missing
    // field, text, NaN or a negative time also restores none.
    struct Case {
        const char* saved;
        float left;
    } cases[] = {{"0,300", 600.0f}, {"-1,300", 0.0f}, {"0,0", 900.0f},
                 {"0", 0.0f},       {"7,300", 0.0f},  {"0,NaN", 0.0f},
                 {"x,300", 0.0f},   {"0,-5", 0.0f},   {"0,900", 0.0f}};
    for (const Case& c : cases) {
        TearDown();
        // A new player each time: quitting saved the case before.
        std::filesystem::remove_all(dir.path() / "Pellion");
        StartGame(1'760'000'000.0, 5);
        // The text goes straight from a store in memory to the manager's Load, so each case tests
        // the parsing without a save file.
        eng::TaggedStore store;
        store.Set(BonusManager::kSaveTag, c.saved);
        Manager().Load(LoadDataWrapper(store));
        EXPECT_NEAR(Manager().ExtraBoostSecondsLeft(), c.left, 0.01f) << c.saved;
        // The multiplier must agree with the time left: a rejected save may not leave the bonus
        // rate switched on.
        EXPECT_FLOAT_EQ(ResourceManager::Instance()->temporaryRateMultiplier,
                        c.left > 0.0f ? 1.5f : 1.0f)
            << c.saved;
    }
}

TEST_F(BonusSchedule, TheExtraBoostWithoutAReadyAdvertSaysSo) {
    // The access given to the manager reads this flag at each call, so changing it now takes
    // effect.
    ads.ready = false;
    Manager().ActivateExtraBoostWithAd(0);
    // No showing may have been requested, since its later answer could still start the boost.
    EXPECT_TRUE(ads.shown.empty());
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Ad not ready."), messages.end());
    EXPECT_EQ(Bonus()["extraBoost"].get<double>(), 0.0);
}

// With the scene's own advert service, scripted through the protocol.
class BonusAdverts : public ProtocolFixture {
protected:
    // Unlike BonusFixture, this keeps the scene's adverts and does not load the save from past the
    // tutorial. The longer wait is for the first advert.
    void SetUp() override {
        StartGame(1'760'000'000.0, 5);
        Run("wait 6");  // past the splash card, and the first advert has loaded
        ASSERT_EQ(Run("state")["ads"]["ready"], true);
    }
};

TEST_F(BonusAdverts, ASkipThenARewardForOneShowingSaysSkippedThenGrantsTheAdvertBonus) {
    Run("bonus spawn TimeWarp");
    Run("wait 2");
    ASSERT_EQ(Run("tap bonus")["ok"], true);
    // The script is set before the button is pressed, because the press starts the showing that
    // uses it.
    Run("ad show skip-then-reward");
    ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Advert")["ok"], true);
    // Gives both answers of the one showing time to arrive.
    Run("step 30");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], "Game");
    bool skipped = false;
    // Other messages may be in the list too, so it is searched and not compared as a whole.
    for (auto& m : s["messages"])
        skipped |= m == "Ad skipped. Finish watching to receive bonuses.";
    EXPECT_TRUE(skipped);
    // The full advert factor of 3.0, not the plain 1.5, shows that the earlier skip did not use up
    // the offer.
    EXPECT_FLOAT_EQ(SolarSystemManager::Instance()->TemporaryOrbitSpeedModifier(), 3.0f);
}

namespace {

// Runs the same test once for each bonus name given as a parameter, with the helpers and
// hand-answered adverts of BonusSchedule.
class SpinnerScreenBonus : public BonusSchedule, public ::testing::WithParamInterface<const char*> {
protected:
    void OpenSpinner() {
        ASSERT_EQ(Run("press HUD/SpinnerHud/OpenSpinner")["ok"], true);
        ASSERT_EQ(Run("state")["baseState"], "SpinningPlanet");
    }
};

}  // namespace

// Every kind that comes out on the spinner screen shows there, over the opaque screen, and a tap
// where it shows opens its offer; taken, it goes and the next bonus may come.
TEST_P(SpinnerScreenBonus, ItsCarrierIsTappedWhereItShowsOnTheSpinnerScreen) {
    // The screen is opened first, so the carrier is spawned for the spinner screen and not for the
    // board.
    OpenSpinner();
    OpenOffer(GetParam());
    ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Plain")["ok"], true);
    const nlohmann::json s = Run("state");
    // Closing the offer must return to the screen it was opened from, which here is the spinner
    // and not Game.
    EXPECT_EQ(s["state"], "SpinningPlanet");
    EXPECT_EQ(s["bonus"]["active"], false);
}

// Lists the kinds by their protocol names. Each becomes a test of its own, so a failure names the
// kind.
INSTANTIATE_TEST_SUITE_P(Bonuses, SpinnerScreenBonus,
                         ::testing::Values("TimeWarp", "LimitedDiscount", "SpinBoost",
                                           "FrenzyMode"));

// A ship that came out on the spinner screen waits there: away from the screen in the middle of
// its arrival, it is flying and tappable when the player comes back.
TEST_F(BonusSchedule, AShipLeftMidArrivalOnTheSpinnerScreenFliesWhenThePlayerComesBack) {
    ASSERT_EQ(Run("press HUD/SpinnerHud/OpenSpinner")["ok"], true);
    ASSERT_EQ(Run("bonus spawn TimeWarp")["ok"], true);
    // Ten frames are enough to begin the arrival but not to finish it.
    Run("step 10");
    ASSERT_EQ(Run("key Escape")["ok"], true);
    ASSERT_EQ(Run("state")["baseState"], "Game");
    // Longer than an arrival takes, so the ship would be flying by now had the player stayed.
    Run("wait 3");
    ASSERT_EQ(Run("press HUD/SpinnerHud/OpenSpinner")["ok"], true);
    auto* ship = dynamic_cast<SpaceshipBehaviour*>(Manager().GetCurrentBonus());
    ASSERT_NE(ship, nullptr);
    EXPECT_FALSE(ship->isSpawning);
    // A cleared isSpawning flag alone does not prove flight, so the position is compared over six
    // frames as well.
    const eng::vec3 before = ship->transform().localPosition;
    Run("step 6");
    EXPECT_NE(ship->transform().localPosition, before) << "it flies on";
    // The tap goes through pointer events, so it also proves that the returned ship can be hit
    // where it is drawn.
    ASSERT_EQ(Run("tap bonus")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "Bonus");
}
