// Cost of the compact number text, which every counter refresh pays, and of a display refresh
// driven by a ledger change.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "economy/ResourceDisplay.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace {

// Amounts spread over every suffix, as a long game shows them.
std::vector<double> Amounts() {
    std::vector<double> v;
    for (double x = 0.37; x < 1e248; x *= 7.3)
        v.push_back(x);
    return v;
}

void BM_CurrencyToString(benchmark::State& state) {
    const std::vector<double> amounts = Amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResourceManager::CurrencyToString(amounts[i]));
        if (++i == amounts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurrencyToString);

void BM_CurrencyToStringSmall(benchmark::State& state) {
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResourceManager::CurrencyToString(x));
        x = x < 999.0 ? x + 1.25 : 0.0;
    }
}
BENCHMARK(BM_CurrencyToStringSmall);

// One production step with three displays listening (the HUD's resource bar).
void BM_GenerateResourceWithDisplays(benchmark::State& state) {
    eng::Engine engine;
    ResourceManager* ledger = nullptr;
    engine.Build([&] {
        ledger = engine.CreateObject("Ledger")->AddComponent<ResourceManager>();
        for (Resource r : {Resource::Matter, Resource::Antimatter, Resource::Plasma}) {
            eng::GameObject* go = engine.CreateObject("Display");
            auto* d = go->AddComponent<ResourceDisplay>();
            d->resourceDisplay = go->AddComponent<eng::Text>();
            d->toDisplay = r;
            d->displayGenerationRate = r == Resource::Matter;
        }
    });
    engine.Step(1.0f / 60);
    ledger->resourceGenerationRate = 12.5;
    for (auto _ : state)
        ledger->GenerateResource(7);
    benchmark::DoNotOptimize(ledger->GetResourceAmount(Resource::Matter));
}
BENCHMARK(BM_GenerateResourceWithDisplays);

}  // namespace
