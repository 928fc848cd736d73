// How fast the headless front simulates the play scene: hours of play must take seconds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameSession.h"
#include "bench/BenchOptions.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

// Wipes the folder on every call, so no session may still be using it when the next options are
// made. The fixed clock start and seed give each run the same beginning.
app::Options bench::FreshGameOptions() {
    app::Options o;
    o.headless = true;
    o.dataDir = (fs::temp_directory_path() / "pellion-bench").string();
    fs::remove_all(o.dataDir);
    o.clockStart = 1'750'000'000.0;
    o.seed = 1;
    return o;
}

// The save is copied in after FreshGameOptions has emptied the folder; the other way round it
// would be deleted. The wipe also keeps copy_file from meeting an existing target, which it
// reports by throwing.
app::Options bench::LateGameOptions() {
    app::Options o = FreshGameOptions();
    fs::create_directories(fs::path(o.dataDir) / "Pellion");
    fs::copy_file(fs::path(PELLION_BENCH_DIR) / "saves" / "late-game.json",
                  fs::path(o.dataDir) / "Pellion" / "saveData.txt");
    return o;
}

namespace {

using bench::FreshGameOptions;
using bench::LateGameOptions;

void BM_PlaySceneFrame(benchmark::State& state) {
    app::GameSession session(FreshGameOptions(), true);
    session.Start();
    session.Frames(240);  // past the splash
    for (auto _ : state) {
        session.Frame(1.0f / 60);
        // Sits inside the timed loop, so draining the log counts towards the frame's cost.
        eng::Log::Drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaySceneFrame);

void BM_StartPlayScene(benchmark::State& state) {
    // Made once, before the loop: the folder is not wiped between iterations, so later sessions
    // start with whatever earlier ones left there.
    app::Options o = FreshGameOptions();
    for (auto _ : state) {
        app::GameSession session(o, true);
        session.Start();
        session.Stop();
        eng::Log::Drain();
    }
}
BENCHMARK(BM_StartPlayScene)->Unit(benchmark::kMillisecond);

void BM_LateGameFrame(benchmark::State& state) {
    app::GameSession session(LateGameOptions(), true);
    session.Start();
    session.Frames(600);  // past the splash, every ring turning
    for (auto _ : state) {
        session.Frame(1.0f / 60);
        eng::Log::Drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
