// When the window draws: every pass in front, once when the game pauses (and when uncovered)
// while it is paused, never while minimised or hidden; every idle pass sleeps for events.
#include "platform/sdl/FramePacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng::sdl {
namespace {

TEST(FramePacing, DrawsEveryPassInFrontOncePausedAndNeverOutOfSight) {
    struct Pass {
        double now;  // names the pass in messages
        bool paused, minimised, hidden, exposed;
        bool draws;
        int waitMs;
    };
    const int idle = FramePacing::kIdleWaitMs;
    const std::vector<Pass> passes = {
        {0.00, false, false, false, false, true, 0},
        {0.02, false, false, false, false, true, 0},
        {0.03, true, false, false, false, true, idle},  // focus lost: the paused picture
        {0.50, true, false, false, false, false, idle},
        {5.05, true, false, false, false, false, idle},  // nothing changes while paused
        {5.10, true, false, false, true, true, idle},    // uncovered
        {5.20, true, false, false, false, false, idle},
        {5.30, true, true, false, false, false, idle},  // minimised
        {6.00, true, true, false, false, false, idle},
        {6.10, false, true, false, false, false, idle},
        {6.20, false, false, false, true, true, 0},      // restored
        {6.30, false, false, true, false, false, idle},  // hidden
        {9.00, true, false, true, false, false, idle},
        {9.10, false, false, false, true, true, 0},
        {9.20, true, false, false, false, true, idle},  // paused again: drawn once more
        {9.30, true, false, false, false, false, idle},
    };
    FramePacing pacing;
    for (const Pass& p : passes) {
        pacing.SetMinimised(p.minimised);
        pacing.SetHidden(p.hidden);
        if (p.exposed) pacing.Exposed();
        FramePacing::Plan plan = pacing.Next(p.paused);
        EXPECT_EQ(plan.draw, p.draws) << "at " << p.now;
        EXPECT_EQ(plan.waitMs, p.waitMs) << "at " << p.now;
    }
}

}  // namespace
}  // namespace eng::sdl
