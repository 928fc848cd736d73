/*
 * Checks when and on which thread work posted to the engine's main loop queue runs. Poster and the
 * posted tasks write to one shared Trace, so a single list shows how they interleave with Update
 * and LateUpdate. The fixture uses up frame 1 in SetUp, and the tests then step further frames and
 * compare the whole list.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace eng;

namespace {

// Takes the thread that constructs it as the main one. allOnMain never returns to true, so one
// call from elsewhere is enough to fail the test.
struct Trace {
    std::vector<std::string> lines;
    std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    void Add(std::string s) {
        if (std::this_thread::get_id() != mainThread) allOnMain = false;
        lines.push_back(std::move(s));
    }
};

// Records its Update; when asked, posts from another thread while its Update runs.
class Poster : public Component {
    ENG_COMPONENT(Poster)
public:
    Trace* trace = nullptr;
    bool postDuringUpdate = false;
    void Update() override {
        trace->Add("update " + std::to_string(engine().time().frameCount));
        if (postDuringUpdate) {
            // Cleared before posting, so the request holds for one frame only.
            postDuringUpdate = false;
            std::thread t([this] {
                engine().mainLoop().Post([tr = trace] { tr->Add("posted in update"); });
            });
            // Joining inside Update makes sure the task is queued before "update end" is written,
            // which keeps the expected order fixed.
            t.join();
        }
        trace->Add("update end");
    }
    void LateUpdate() override { trace->Add("late"); }
};

class MainLoopQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Build([&] { poster = engine.CreateObject("p")->AddComponent<Poster>(); });
        // Has to be set before the first Step, because Update writes through it.
        poster->trace = &trace;
        engine.Step(1.0f / 60);
        trace.lines.clear();
    }
    Engine engine;
    Trace trace;
    Poster* poster = nullptr;
};

}  // namespace

TEST_F(MainLoopQueueTest, WorkFromAnotherThreadRunsOnTheMainThreadBeforeUpdateInPostingOrder) {
    std::thread worker([this] {
        for (int i = 0; i < 50; ++i)
            engine.mainLoop().Post([this, i] { trace.Add("work " + std::to_string(i)); });
    });
    // After the join all 50 tasks are queued, so the check below cannot race with the worker.
    worker.join();
    EXPECT_TRUE(trace.lines.empty()) << "nothing runs until the main loop drains";

    engine.Step(1.0f / 60);

    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back("work " + std::to_string(i));
    expected.push_back("update 2");
    expected.push_back("update end");
    expected.push_back("late");
    EXPECT_EQ(trace.lines, expected);
    EXPECT_TRUE(trace.allOnMain);
}

TEST_F(MainLoopQueueTest, WorkPostedDuringUpdateWaitsForTheNextFramesDrain) {
    poster->postDuringUpdate = true;
    engine.Step(1.0f / 60);
    // Work that posts more work: the drain ends, the new work waits a frame.
    engine.mainLoop().Post([this] {
        trace.Add("outer");
        engine.mainLoop().Post([this] { trace.Add("inner"); });
    });
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    // Frame 3 drains "posted in update" and then "outer", in posting order. "inner" is queued
    // during that drain and so comes before update 4.
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"update 2", "update end", "late", "posted in update",
                                        "outer", "update 3", "update end", "late", "inner",
                                        "update 4", "update end", "late"}));
    EXPECT_TRUE(trace.allOnMain);
}
