/*
 * Checks what an Event calls and when a Connection stops it, mostly by raising events and
 * comparing counts or ordered lists. Subscribe returns a Connection that owns the subscription: it
 * ends through Disconnect, Reset, destruction or an assignment over it, and it can be moved, while
 * a copy starts empty. SubscribeForever keeps a handler without one. Later tests change
 * subscriptions, or destroy the event, from inside a raise, and tie a connection to a component's
 * life.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/GameObject.h"

using namespace eng;

TEST(EventTest, HandlersRunInOrderAndDisconnectByConnection) {
    Event<int> e;
    std::vector<int> got;
    // The factors 1, 10 and 100 tell the handlers apart: raising 2 gives 2, 20, 200, and raising 3
    // without the first gives 30, 300.
    Connection first = e.Subscribe([&](int v) { got.push_back(v * 1); });
    Connection second = e.Subscribe([&](int v) { got.push_back(v * 10); });
    e.SubscribeForever([&](int v) { got.push_back(v * 100); });
    e.Invoke(2);
    EXPECT_TRUE(first.Disconnect());
    EXPECT_FALSE(first.Disconnect());
    EXPECT_FALSE(first.connected());
    EXPECT_TRUE(second.connected());
    e.Invoke(3);
    EXPECT_EQ(got, (std::vector<int>{2, 20, 200, 30, 300}));
}

TEST(EventTest, ConcurrentSubscribersAreAllKept) {
    Event<> e;
    // One vector per thread, so the event is all that the threads share. A lost subscription would
    // leave the count below 8 x 200 = 1600.
    std::vector<std::vector<Connection>> kept(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&e, &mine = kept[t]] {
            for (int i = 0; i < 200; ++i)
                mine.push_back(e.Subscribe([] {}));
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(e.Count(), 1600u);
    kept.clear();
    EXPECT_EQ(e.Count(), 0u);
}

// Destruction, reset, a move and a copy, each against what the event then calls.
TEST(ConnectionTest, EndsWithItsOwnerAndACopyOwnsNothing) {
    Event<> e;
    int heard = 0;
    {
        Connection scoped = e.Subscribe([&] { ++heard; });
        e.Invoke();
    }
    e.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(e.Empty());

    Connection kept = e.Subscribe([&] { ++heard; });
    {
        // Neither copy is connected, so their ends at the closing brace must not cancel kept; the
        // raise after it still counts.
        Connection copy(kept);
        EXPECT_FALSE(copy.connected());
        Connection assigned;
        assigned = kept;
        EXPECT_FALSE(assigned.connected());
    }
    e.Invoke();
    EXPECT_EQ(heard, 2);

    Connection moved(std::move(kept));
    EXPECT_FALSE(kept.connected());
    EXPECT_TRUE(moved.connected());
    e.Invoke();
    EXPECT_EQ(heard, 3);

    // Assigning over a live connection ends the one it held.
    Connection other = e.Subscribe([&] { heard += 100; });
    // If the old handler were still connected, the raise would add 101 rather than 1 and heard
    // would be 104 instead of 4.
    other = std::move(moved);
    e.Invoke();
    EXPECT_EQ(heard, 4);
    other.Reset();
    e.Invoke();
    EXPECT_EQ(heard, 4);
    EXPECT_TRUE(e.Empty());
}

TEST(ConnectionTest, ACopiedEventStartsWithNoSubscribersAndAMovedOneKeepsThem) {
    Event<> original;
    int heard = 0;
    Connection c = original.Subscribe([&] { ++heard; });
    Event<> copy(original);
    EXPECT_TRUE(copy.Empty());
    copy.Invoke();
    EXPECT_EQ(heard, 0);
    Event<> assigned;
    assigned = original;
    EXPECT_TRUE(assigned.Empty());

    Event<> moved(std::move(original));
    EXPECT_TRUE(original.Empty());
    moved.Invoke();
    EXPECT_EQ(heard, 1);
    // The connection follows its event through the move: c was made on original, and resetting it
    // empties moved.
    c.Reset();
    EXPECT_TRUE(moved.Empty());
}

TEST(ConnectionTest, MayOutliveItsEvent) {
    Connection outliving;
    {
        auto e = std::make_unique<Event<>>();
        outliving = e->Subscribe([] {});
        EXPECT_TRUE(outliving.connected());
    }
    EXPECT_FALSE(outliving.connected());
    EXPECT_FALSE(outliving.Disconnect());

    Event<> cleared;
    Connection c = cleared.Subscribe([] {});
    cleared.Clear();
    EXPECT_FALSE(c.connected());
}

// During a raise: a handler added hears the next raise; one disconnected (by itself or by an
// earlier handler) is not called again; the rest keep their order.
TEST(ConnectionTest, DisconnectingDuringARaise) {
    Event<> e;
    std::vector<int> order;
    Connection self, victim, late;
    Connection a = e.Subscribe([&] { order.push_back(1); });
    self = e.Subscribe([&] {
        order.push_back(2);
        self.Reset();
    });
    Connection killer = e.Subscribe([&] {
        order.push_back(3);
        victim.Reset();
        // Without the check the second raise would replace late with a fresh subscription, and 6
        // would be missing from that raise.
        if (!late.connected()) late = e.Subscribe([&] { order.push_back(6); });
    });
    victim = e.Subscribe([&] { order.push_back(4); });
    Connection last = e.Subscribe([&] { order.push_back(5); });
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5}));
    order.clear();
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 6}));
}

TEST(ConnectionTest, AHandlerMayDestroyTheEventItIsCalledFrom) {
    auto e = std::make_unique<Event<>>();
    std::vector<int> order;
    Connection first = e->Subscribe([&] {
        order.push_back(1);
        e.reset();
    });
    Connection second = e->Subscribe([&] { order.push_back(2); });
    e->Invoke();
    // The raise goes on to the second handler although the first has already destroyed the event;
    // the second's connection then reads as ended.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(second.connected());
}

namespace {
struct Listener : Component {
    ENG_COMPONENT(Listener)
    Event<>* source = nullptr;
    int heard = 0;
    Connection connection;
    void Awake() override {
        // source is still null when AddComponent wakes the original, so the test sets it and calls
        // Awake by hand. In the clone source is already copied, and the copied connection is
        // empty, so its Awake subscribes for itself.
        if (source && !connection.connected()) connection = source->Subscribe([this] { ++heard; });
    }
};
}  // namespace

// A cloned component neither hears through nor cancels its original's connection; each ends
// with its own object.
TEST(ConnectionTest, ACloneStartsEmptyAndEachEndsWithItsObject) {
    Engine engine;
    Event<> source;
    GameObject* go = engine.CreateObject("L");
    auto* original = go->AddComponent<Listener>();
    original->source = &source;
    original->Awake();
    ASSERT_EQ(source.Count(), 1u);

    GameObject* copy = engine.Instantiate(go);
    auto* clone = copy->GetComponent<Listener>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(source.Count(), 2u);  // the clone subscribed afresh in its Awake
    source.Invoke();
    EXPECT_EQ(original->heard, 1);
    EXPECT_EQ(clone->heard, 1);

    // Removing the clone ends its own subscription and must leave the original's in place.
    engine.Destroy(copy);
    engine.Step(0.016f);
    EXPECT_EQ(source.Count(), 1u);
    source.Invoke();
    EXPECT_EQ(original->heard, 2);
    engine.Destroy(go);
    engine.Step(0.016f);
    EXPECT_TRUE(source.Empty());
}
