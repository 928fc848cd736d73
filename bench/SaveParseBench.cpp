// Reading a save must stay linear in its size, however many tags it holds.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/save/SaveFile.h"

namespace {

void BM_SaveParseManyTags(benchmark::State& state) {
    eng::TaggedStore store;
    for (int64_t i = 0; i < state.range(0); ++i)
        store.Set("tag" + std::to_string(i), static_cast<int32_t>(i));
    const std::string text = eng::SaveFile::Serialize(store);
    for (auto _ : state) {
        eng::TaggedStore loaded;
        std::string problem;
        if (!eng::SaveFile::Parse(text, loaded, problem)) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(loaded);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveParseManyTags)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace
