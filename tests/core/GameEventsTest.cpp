/*
 * Checks the event dispatcher that each engine holds as a service. Of fetches it, Subscribe ties a
 * listener to a Subscription object that the caller keeps, and Raise calls the listeners for that
 * payload type before it returns, which is why results are checked straight after it. A listener
 * lasts as long as its Subscription, so the tests look closely at copying, resetting, reusing and
 * outliving one. The last test puts the statistics component on the same events and depends on
 * listeners being called in subscription order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/StatTracking.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tests/core/EventLog.h"

namespace {

// The payload's type is what selects the listeners; no name or number is registered for it.
struct Ping {
    int value;
};
struct Pong {};

TEST(GameEventsTest, ListenersHearEachEventOnceInSubscriptionOrderWithItsPayload) {
    eng::Engine engine;
    GameEvents& events = GameEvents::Of(engine);
    EXPECT_EQ(&GameEvents::Of(engine), &events);
    std::vector<std::string> heard;
    GameEvents::Subscription first, second, other;
    events.Subscribe<Ping>(first,
                           [&](const Ping& p) { heard.push_back("a" + std::to_string(p.value)); });
    events.Subscribe<Ping>(second,
                           [&](const Ping& p) { heard.push_back("b" + std::to_string(p.value)); });
    events.Subscribe<Pong>(other, [&](const Pong&) { heard.push_back("pong"); });

    GameEvents::Raise(engine, Ping{7});
    EXPECT_EQ(heard, (std::vector<std::string>{"a7", "b7"}));
    GameEvents::Raise(engine, Pong{});
    EXPECT_EQ(heard.back(), "pong");
    // Two entries from Ping and one from Pong: the Ping listeners stayed silent for the other
    // type.
    EXPECT_EQ(heard.size(), 3u);
}

TEST(GameEventsTest, ASubscriptionEndsWhenResetOrGoneAndACopyHearsNothing) {
    eng::Engine engine;
    GameEvents& events = GameEvents::Of(engine);
    int heard = 0;
    auto kept = std::make_unique<GameEvents::Subscription>();
    events.Subscribe<Ping>(*kept, [&](const Ping&) { ++heard; });
    // Copying yields an inactive subscription, so the listener keeps a single owner and cannot be
    // called twice or ended by the copy.
    GameEvents::Subscription copy(*kept);
    EXPECT_FALSE(copy.active());
    EXPECT_EQ(events.ListenerCount<Ping>(), 1u);
    events.Raise(Ping{1});
    EXPECT_EQ(heard, 1);

    // Destroying the subscription is enough to remove the listener.
    kept.reset();
    EXPECT_EQ(events.ListenerCount<Ping>(), 0u);
    events.Raise(Ping{2});
    EXPECT_EQ(heard, 1);

    // Subscribing again through the same subscription replaces its listener.
    GameEvents::Subscription again;
    events.Subscribe<Ping>(again, [&](const Ping&) { ++heard; });
    events.Subscribe<Ping>(again, [&](const Ping&) { heard += 10; });
    events.Raise(Ping{3});
    // 1 from the first event plus 10 from the replacement. Had both listeners stayed, this would
    // be 12.
    EXPECT_EQ(heard, 11);
    again.Reset();
    EXPECT_EQ(events.ListenerCount<Ping>(), 0u);
}

TEST(GameEventsTest, AListenerAddedWhileAnEventIsDeliveredHearsTheNextOne) {
    eng::Engine engine;
    GameEvents& events = GameEvents::Of(engine);
    int late = 0;
    GameEvents::Subscription outer, inner;
    events.Subscribe<Ping>(outer, [&](const Ping&) {
        // The check on inner makes the outer listener subscribe only once. Without it, the second
        // event would replace the inner listener during delivery.
        if (!inner.active()) events.Subscribe<Ping>(inner, [&](const Ping&) { ++late; });
    });
    events.Raise(Ping{1});
    EXPECT_EQ(late, 0);
    events.Raise(Ping{2});
    EXPECT_EQ(late, 1);
}

TEST(GameEventsTest, EachEngineHasItsOwnAndASubscriptionMayOutliveIt) {
    // Declared outside the block so that it is still alive after both engines are gone.
    GameEvents::Subscription outliving;
    int heard = 0;
    {
        eng::Engine first;
        // Raising where nobody ever subscribed makes no dispatcher.
        GameEvents::Raise(first, Ping{1});
        EXPECT_EQ(first.Service<GameEvents>(), nullptr);
        GameEvents::Of(first).Subscribe<Ping>(outliving, [&](const Ping&) { ++heard; });
        eng::Engine second;
        GameEvents::Of(second).Raise(Ping{2});
        // The listener belongs to the first engine, so an event on the second does not reach it.
        EXPECT_EQ(heard, 0);
        GameEvents::Raise(first, Ping{3});
        EXPECT_EQ(heard, 1);
    }
    // The subscription still reports itself active after its dispatcher has gone, and Reset must
    // then work without one.
    EXPECT_TRUE(outliving.active());
    outliving.Reset();
    EXPECT_FALSE(outliving.active());
}

// Statistics count planets by listening, before any listener that subscribed after them.
TEST(GameEventsTest, StatisticsCountSpawnsAndMergesAndTheHighestLevelBeforeLaterListeners) {
    eng::Engine engine;
    StatTracking* stats = nullptr;
    engine.Build([&] {
        stats = engine.CreateObject("Stats")->AddComponent<StatTracking>();
        stats->TrackedStats = {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"};
    });
    std::vector<double> seenByLater;
    GameEvents::Subscription later;
    // Subscribes after Build has woken the statistics, so it comes second for each merge and reads
    // figures that are already updated.
    GameEvents::Of(engine).Subscribe<PlanetsMerged>(later, [&](const PlanetsMerged&) {
        seenByLater.push_back(stats->GetStat("MaxPlanetLevel"));
    });

    struct Step {
        bool merge;
        int level;
        double spawned, merges, highest;
    };
    // Columns are merge or spawn, level, then the expected spawn count, merge count and highest
    // level. The third row's merge to level 3 raises the highest from 2 and leaves spawns at 2;
    // the fourth, at level 1, adds a merge but must not lower the 3.
    const Step steps[] = {
        {false, 2, 1, 0, 2}, {false, 1, 2, 0, 2}, {true, 3, 2, 1, 3}, {true, 1, 2, 2, 3}};
    for (const Step& s : steps) {
        if (s.merge)
            GameEvents::Raise(engine, PlanetsMerged{nullptr, nullptr, s.level});
        else
            GameEvents::Raise(engine, PlanetSpawned{nullptr, nullptr, s.level});
        EXPECT_EQ(stats->GetStat("PlanetsSpawned"), s.spawned) << s.level;
        EXPECT_EQ(stats->GetStat("MergesCompleted"), s.merges) << s.level;
        EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), s.highest) << s.level;
    }
    // One entry for each merge. Had this listener run before the statistics, the first entry would
    // be 2.
    EXPECT_EQ(seenByLater, (std::vector<double>{3.0, 3.0}));

    // Gone with its object: the statistics hear nothing more.
    engine.DestroyImmediate(stats->gameObject());
    // The count is 0 without stepping a frame, so the subscription ends together with the
    // component.
    EXPECT_EQ(GameEvents::Of(engine).ListenerCount<PlanetSpawned>(), 0u);
}

}  // namespace
