// The interface layout pass alone, over the late-game screen: every root canvas placed and
// laid out, as the frame does before it renders.
#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "bench/BenchOptions.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"

namespace {

void BM_LateGameLayout(benchmark::State& state) {
    app::GameSession session(bench::LateGameOptions(), true);
    session.Start();
    session.Frames(600);  // past the splash, every ring turning
    eng::Engine& engine = session.engine();
    for (auto _ : state)
        eng::Canvas::ForceUpdateCanvases(engine);
    eng::Log::Drain();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LateGameLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
