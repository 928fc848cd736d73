// Short runs of the random long-play player (the long one: pellion_longplay, in the README).
#include <gtest/gtest.h>

#include "bench/reliability/RandomPlayer.h"
#include "core/ProcessStatics.h"
#include "tests/TempDir.h"

namespace {

TEST(RandomPlayTest, AnyPlayKeepsEveryInvariant) {
    int debugPanels = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        TempDir dir;
        app::Options options;
        options.dataDir = dir.path().string();
        options.seed = seed;
        options.clockStart = 1'750'000'000.0;
        options.dt = 0.5f;
        reliability::RandomPlayOptions play;
        play.gameHours = 48.0;
        play.maxSteps = 100;
        play.seed = seed;
        const reliability::RandomPlayResult r = reliability::PlayRandomly(options, play);
        EXPECT_TRUE(r.faults.empty()) << "seed " << seed << ": " << r.faults.front();
        // A run that never got to the board, or never came back from a restart, tests nothing.
        EXPECT_GT(r.drags, 0) << "seed " << seed;
        EXPECT_GT(r.restarts + r.sceneChanges, 0) << "seed " << seed;
        debugPanels += r.debugPanels;
    }
    // The O key it sends opens the developers' panel, whose buttons it then presses too.
    EXPECT_GT(debugPanels, 0);
    ProcessStatics::ResetAll();
}

}  // namespace
