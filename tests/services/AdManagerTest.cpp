#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/Time.h"
#include "tests/services/AdFixture.h"

namespace {

struct Heard {
    AdResult result;
    std::int64_t frame;
    bool onMainThread;
};

class AdManagerTest : public AdFixture {
protected:
    std::function<void(AdResult)> Listener() {
        return [this, main = std::this_thread::get_id()](AdResult r) {
            heard.push_back({r, frame(), std::this_thread::get_id() == main});
        };
    }
    std::vector<Heard> heard;
};

}  // namespace

TEST_F(AdManagerTest, NothingLoadsBeforeThreeSecondsOfRealTimeEvenWithTheGameStopped) {
    eng::Time::SetTimeScale(0.0f);
    Step(1);
    hub->ShowAd(Listener());
    // 2.9 s of real time.
    Step(173);
    EXPECT_FALSE(AdHub::Ready());
    EXPECT_EQ(manager->loadsStarted(), 0);
    EXPECT_TRUE(StepUntilReady(20));
    EXPECT_EQ(manager->loadsStarted(), 1);
    EXPECT_TRUE(AdManager::Ready());
    // The callback kept from the request made while nothing was ready is never called.
    Step(30);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(manager->adState, AdState::Ready);
}

// Frames counted from the one in which the close reaches the main loop (the replacement load
// starts there).
TEST_F(AdManagerTest, ResultsArriveInTheFramesOfTheCloseTimeline) {
    struct Case {
        const char* name;
        eng::AdShowScript script;
        std::vector<std::pair<AdResult, int>> expected;  // result, frames after the close
        int extraLoads;
    };
    const Case cases[] = {
        {"reward", eng::AdShowScript::Reward, {{AdResult::Success, 4}}, 1},
        {"skip", eng::AdShowScript::Skip, {{AdResult::Skip, 2}}, 1},
        {"skip then reward", eng::AdShowScript::SkipThenReward, {{AdResult::Skip, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StepUntilReady());
        heard.clear();
        director->QueueShow(c.script);
        const int loadsBefore = manager->loadsStarted();
        hub->ShowAd(Listener());
        std::vector<std::int64_t> loadFrames;
        for (int i = 0; i < 40; ++i) {
            const int loads = manager->loadsStarted();
            Step();
            if (manager->loadsStarted() != loads) loadFrames.push_back(frame());
            // No advert is ready from the close until the replacement has loaded.
            if (!loadFrames.empty() && loadFrames.back() == frame()) {
                EXPECT_FALSE(manager->AdReady());
            }
        }
        ASSERT_EQ(manager->loadsStarted() - loadsBefore, c.extraLoads);
        ASSERT_FALSE(loadFrames.empty());
        const std::int64_t close = loadFrames.front();
        std::vector<std::pair<AdResult, int>> got;
        for (const Heard& h : heard) {
            got.emplace_back(h.result, static_cast<int>(h.frame - close));
            EXPECT_TRUE(h.onMainThread);
        }
        std::vector<std::pair<AdResult, int>> expected = c.expected;
        if (c.extraLoads == 2) {
            // The late reward reruns the close handling (the second load) and Success follows
            // four frames after that, once the Skip has been told.
            const int rerun = static_cast<int>(loadFrames[1] - close);
            EXPECT_GT(rerun, 2);
            expected.emplace_back(AdResult::Success, rerun + 4);
        }
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(manager->AdReady()) << "the replacement advert has loaded";
    }
}

// Within its time to start a showing that never starts reports nothing and keeps the advert;
// once that time is out it counts as failed, the advert is given up and a new one loads.
TEST_F(AdManagerTest, AShowingThatNeverStartsFailsWhenItsTimeToStartIsOut) {
    manager->showStartSeconds = 2.0f;
    ASSERT_TRUE(StepUntilReady());
    director->QueueShow(eng::AdShowScript::None);
    hub->ShowAd(Listener());
    Step(60);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(manager->adState, AdState::Ready);
    EXPECT_EQ(manager->loadsStarted(), 1);
    Step(70);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].result, AdResult::Fail);
    EXPECT_TRUE(heard[0].onMainThread);
    EXPECT_EQ(manager->loadsStarted(), 2);
    ASSERT_TRUE(StepUntilReady());
    hub->ShowAd(Listener());
    Step(60);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].result, AdResult::Success);
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedEveryThreeRealSeconds) {
    director->QueueLoad(false);
    director->QueueLoad(false);
    // 3 s to the first load, 3 s after each failure: the third load (at about 9 s) succeeds.
    Step(60 * 8 + 30);
    EXPECT_FALSE(manager->AdReady());
    EXPECT_EQ(manager->loadsStarted(), 2);
    EXPECT_TRUE(StepUntilReady(60));
    EXPECT_EQ(manager->loadsStarted(), 3);
}
