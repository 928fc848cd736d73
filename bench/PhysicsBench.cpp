// The trigger pass over a grid of box triggers whose neighbours overlap, as stock-size nodes do
// on a large grid: the cost per frame for each touching pair, with one sphere moving across.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace {

void BM_TriggerPassOverlappingGrid(benchmark::State& state) {
    eng::Engine engine;
    const int side = static_cast<int>(state.range(0));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            eng::GameObject* go = engine.CreateObject("n" + std::to_string(y * side + x));
            go->transform().localPosition =
                eng::vec3(static_cast<float>(x), static_cast<float>(y), 0);
            auto* box = go->AddComponent<eng::BoxCollider>();
            box->size = eng::vec3(1.6f, 1.6f, 1.0f);  // reaches past each neighbour
            box->isTrigger = true;
        }
    eng::GameObject* mover = engine.CreateObject("planet");
    mover->AddComponent<eng::SphereCollider>()->radius = 0.4f;
    engine.Step(1.0f / 60.0f);
    std::size_t pairs = 0;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        mover->transform().localPosition =
            eng::vec3(std::fmod(t, static_cast<float>(side)), side * 0.5f, 0);
        engine.physics().UpdateOverlaps();
    }
    const auto& all = engine.physics().colliders();
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            pairs += engine.physics().AreOverlapping(all[i], all[j]);
    state.counters["touchingPairs"] = static_cast<double>(pairs);
    state.counters["perPair"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(pairs),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerPassOverlappingGrid)->Arg(7)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
