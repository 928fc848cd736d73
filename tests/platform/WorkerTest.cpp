/*
 * Starts real workers and checks that join waits for their work and that current() tells the
 * worker's own thread from its creator's.
 */
#include "platform/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace eng {

TEST(WorkerTest, EachWorkRunsOnceAndJoinReturnsAfterIt) {
    std::atomic<int> ran{0};
    std::vector<Worker> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&ran] { ran.fetch_add(1); });
    for (Worker& w : workers) {
        ASSERT_TRUE(w.joinable());
        w.join();
        EXPECT_FALSE(w.joinable());
    }
    EXPECT_EQ(ran.load(), 4);
    // Where there are threads the queue is never used: nothing is left over to run.
    EXPECT_EQ(Worker::RunQueued(), 0);
}

TEST(WorkerTest, TheWorkKnowsItIsOnItsWorkerAndOthersDoNot) {
    std::atomic<bool> inside{false};
    Worker* self = nullptr;
    std::atomic<bool> ready{false};
    Worker w([&] {
        // The work may start before self is assigned, so it spins here; the atomic store to ready
        // also makes the plain pointer write visible.
        while (!ready.load()) {
        }
        inside = self->current();
    });
    self = &w;
    ready = true;
    EXPECT_FALSE(w.current());
    w.join();
    EXPECT_TRUE(inside.load());
}

}  // namespace eng
