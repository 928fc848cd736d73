// How fast the headless front simulates the play scene: hours of play must take seconds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameSession.h"
#include "platform/Log.h"

namespace {

app::Options BenchOptions() {
    app::Options o;
    o.headless = true;
    o.dataDir = (std::filesystem::temp_directory_path() / "pellion-bench").string();
    std::filesystem::remove_all(o.dataDir);
    o.clockStart = 1'750'000'000.0;
    o.seed = 1;
    return o;
}

void BM_PlaySceneFrame(benchmark::State& state) {
    app::GameSession session(BenchOptions(), true);
    session.Start();
    session.Frames(240);  // past the splash
    for (auto _ : state) {
        session.Frame(1.0f / 60);
        eng::Log::Drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaySceneFrame);

void BM_StartPlayScene(benchmark::State& state) {
    app::Options o = BenchOptions();
    for (auto _ : state) {
        app::GameSession session(o, true);
        session.Start();
        session.Stop();
        eng::Log::Drain();
    }
}
BENCHMARK(BM_StartPlayScene)->Unit(benchmark::kMillisecond);

}  // namespace
