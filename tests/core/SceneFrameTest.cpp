/*
 * Steps small scenes frame by frame to check work spread over frames: the slow tick, the walk over
 * resettable components, the timer pool and an object kept across scene changes. Scenes come from
 * CoreFixture's BuildScene, and most tests then run frames before looking at the result. The timer
 * tests share one handler whose bufferedTimers list holds the idle timers: starting one takes it
 * from the front, and expiry appends it at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/IResettable.h"
#include "core/Timer.h"
#include "core/TimerHandler.h"
#include "tests/core/CoreFixture.h"

namespace {

// Notes its object's name before it may throw, so a failing probe still appears in the list. The
// order pointer must be set before Reset is called.
class ResetProbe : public eng::Component, public IResettable {
    ENG_COMPONENT(ResetProbe)
public:
    std::vector<std::string>* order = nullptr;
    bool fail = false;
    void Reset() override {
        order->push_back(gameObject()->name);
        if (fail) throw std::runtime_error("reset failed");
    }
};

class FrameTest : public CoreFixture {};

}  // namespace

TEST_F(FrameTest, SlowTickReachesALateSubscriberWithinASecond) {
    BuildScene();
    // Lets the ticker run for a while first, so the subscriber joins in the middle of its
    // interval.
    Frames(30);
    int ticks = 0;
    double firstAt = -1;
    double subscribedAt = engine->time().time;
    eng::Connection tick = SlowTicker::Instance()->OnSlowUpdate.Subscribe([&] {
        if (ticks++ == 0) firstAt = engine->time().time;
    });
    Frames(70);
    ASSERT_GE(ticks, 1);
    EXPECT_LE(firstAt - subscribedAt, 1.0 + 1e-6);
    Frames(120);
    EXPECT_GE(ticks, 3);
}

TEST_F(FrameTest, ResetWalksResettablesInSceneOrderAndStopsAtAFailure) {
    std::vector<std::string> order;
    BuildScene([&](eng::Engine& e) {
        eng::GameObject* a = e.CreateObject("A");
        a->AddComponent<ResetProbe>()->order = &order;
        eng::GameObject* a1 = e.CreateObject("A1", &a->transform());
        a1->SetActive(false);  // inactive ones are reset too
        a1->AddComponent<ResetProbe>()->order = &order;
        auto* b = e.CreateObject("B")->AddComponent<ResetProbe>();
        b->order = &order;
        b->fail = true;
        e.CreateObject("C")->AddComponent<ResetProbe>()->order = &order;
    });
    // B throws after noting its name. The exception leaves Reset, and C is not reached.
    EXPECT_THROW(GameManager::Instance()->Reset(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "B"}));
}

TEST_F(FrameTest, ResetWithNothingToResetDoesNothing) {
    BuildScene();
    EXPECT_NO_THROW(GameManager::Instance()->Reset());
    EXPECT_TRUE(GameManager::Instance()->GetAllResettable().empty());
}

namespace {
class TimerTest : public CoreFixture {
protected:
    TimerHandler* handler = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        BuildScene([this](eng::Engine& e) {
            eng::GameObject* tmpl = e.CreateTemplate("Timer");
            tmpl->AddComponent<Timer>();
            handler = e.CreateObject("Timers")->AddComponent<TimerHandler>();
            // Set while the scene is being built, so the handler has its template before its first
            // frame.
            handler->timerTemplate = tmpl;
        });
        Frames(1);
    }
};
}  // namespace

TEST_F(TimerTest, TimersComeFromTheFrontAndGoBackToTheEnd) {
    ASSERT_EQ(handler->bufferedTimers.size(), 3u);
    // A copy, since StartTimer takes entries out of the handler's own list.
    std::vector<Timer*> idle = handler->bufferedTimers;
    int expired = 0;
    Timer* a = handler->StartTimer(0.5f, "icon-a", {[&] { ++expired; }});
    Timer* b = handler->StartTimer(0.5f, "icon-b", {[&] { ++expired; }});
    EXPECT_EQ(a, idle[0]);
    EXPECT_EQ(b, idle[1]);
    EXPECT_NE(a, b);
    // 40 frames at 60 per second are about 0.67 s, past both 0.5 s timers.
    Frames(40);
    EXPECT_EQ(expired, 2);
    // Idle list now: never used third, then a, then b.
    ASSERT_EQ(handler->bufferedTimers.size(), 3u);
    EXPECT_EQ(handler->bufferedTimers[0], idle[2]);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(handler->StartTimer(1.0f, "icon", {}), idle[2]);
}

// Three timers are idle at the start, so the fourth call finds the list empty and gets a new one.
// It joins the others on expiry, leaving the pool at four.
TEST_F(TimerTest, AFourthTimerIsMadeAndStaysAfterwards) {
    for (int i = 0; i < 4; ++i)
        handler->StartTimer(0.2f, "icon", {});
    EXPECT_TRUE(handler->bufferedTimers.empty());
    Frames(20);
    EXPECT_EQ(handler->bufferedTimers.size(), 4u);
}

TEST_F(TimerTest, ZeroLengthTimerExpiresOnItsFirstFrameOnce) {
    int calls = 0;
    handler->StartTimer(0.0f, "icon", {[&] { ++calls; }});
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Further frames show that the expired timer does not fire again.
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, CallerActionRunsBeforeTheTimerGoesIdle) {
    // A count that this list will not reach, so an action that never ran fails the check.
    std::size_t idleWhenCalled = 99;
    handler->StartTimer(0.1f, "icon", {[&] { idleWhenCalled = handler->bufferedTimers.size(); }});
    Frames(10);
    // Three less the one running: the timer is not back in the list while its action runs.
    EXPECT_EQ(idleWhenCalled, 2u);
    EXPECT_EQ(handler->bufferedTimers.size(), 3u);
}

TEST_F(TimerTest, RunningTimersAreReported) {
    handler->StartTimer(30.0f, "icon-boost", {});
    // 60 frames are one second, so 29 of the 30 s remain.
    Frames(60);
    nlohmann::json state;
    handler->ReportState(state);
    ASSERT_EQ(state["timers"].size(), 1u);
    EXPECT_EQ(state["timers"][0]["icon"], "icon-boost");
    EXPECT_NEAR(state["timers"][0]["remaining"].get<double>(), 29.0, 0.05);
}

#include "core/DontDestroySetter.h"

TEST_F(FrameTest, KeptObjectSurvivesSceneChangesAndItsLaterCopyGoes) {
    BuildScene([](eng::Engine& e) { e.CreateObject("Music")->AddComponent<DontDestroySetter>(); });
    Frames(1);
    DontDestroySetter* first = DontDestroySetter::Instance();
    ASSERT_NE(first, nullptr);
    // Building the next scene makes another Music object. The first instance has to stay and the
    // newcomer has to go, leaving one.
    GameManager::Instance()->ChangeScene(1);
    Frames(2);
    EXPECT_EQ(DontDestroySetter::Instance(), first);
    int copies = 0;
    engine->ForEachObject([&](eng::GameObject* go) { copies += go->name == "Music"; });
    EXPECT_EQ(copies, 1);
}
