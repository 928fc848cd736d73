// Cost of the compact number text, which every counter refresh pays, and of a display refresh
// driven by a ledger change.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/NumberFormat.h"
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
        benchmark::DoNotOptimize(NumberFormat::CurrencyToString(amounts[i]));
        if (++i == amounts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurrencyToString);

// The same amounts written by std::to_chars with 15 significant digits: what the text costs
// at best.
void BM_ToCharsSameAmounts(benchmark::State& state) {
    const std::vector<double> amounts = Amounts();
    std::size_t i = 0;
    char buf[64];
    for (auto _ : state) {
        auto r =
            std::to_chars(buf, buf + sizeof buf, amounts[i], std::chars_format::scientific, 14);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
        if (++i == amounts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToCharsSameAmounts);

// The long check: the text from the exponent against the text of the divisions over many
// millions of amounts, every bit pattern of a positive double equally likely, and around
// every suffix's first amount. Reports the mismatches (there must be none).
void BM_CurrencyTextAgreesOverMillions(benchmark::State& state) {
    std::mt19937_64 random(12345);
    std::uint64_t checked = 0, mismatches = 0;
    auto check = [&](double v) {
        ++checked;
        if (NumberFormat::CurrencyToString(v) != NumberFormat::CurrencyToStringByDivision(v))
            ++mismatches;
    };
    for (auto _ : state) {
        // 1000 .. 1e252 (the exponents of the suffixes and the exponent form after them),
        // then 0 .. 1000 and the negative amounts down to -1e20.
        std::uniform_int_distribution<std::uint64_t> bits(0x408F400000000000ull,
                                                          0x7443000000000000ull);
        std::uniform_int_distribution<std::uint64_t> small(0, 0x408F400000000000ull);
        std::uniform_int_distribution<std::uint64_t> negative(0x8000000000000000ull,
                                                              0xC415AF1D78B58C40ull);
        for (int n = 0; n < 6'000'000; ++n) {
            std::uint64_t b = n % 3 == 0   ? bits(random)
                              : n % 3 == 1 ? small(random)
                                           : negative(random);
            double v;
            std::memcpy(&v, &b, sizeof v);
            check(v);
        }
        double thousand = 1000.0;
        for (int i = 1; i <= NumberFormat::SuffixCount; ++i, thousand *= 1000.0) {
            double up = thousand, down = thousand;
            for (int k = 0; k < 5000; ++k) {
                check(up);
                check(down);
                up = std::nextafter(up, HUGE_VAL);
                down = std::nextafter(down, 0.0);
            }
        }
    }
    state.counters["checked"] = static_cast<double>(checked);
    state.counters["mismatches"] = static_cast<double>(mismatches);
    if (mismatches) state.SkipWithError("the two texts differ");
}
BENCHMARK(BM_CurrencyTextAgreesOverMillions)->Unit(benchmark::kSecond)->Iterations(1);

void BM_CurrencyToStringSmall(benchmark::State& state) {
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberFormat::CurrencyToString(x));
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
