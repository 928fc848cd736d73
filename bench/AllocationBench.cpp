// Heap allocations a steady late-game frame makes, counted by the replaced operator new below
// (it counts for the whole benchmark program; the count is read around the frames only).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/GameSession.h"
#include "bench/BenchOptions.h"
#include "platform/Log.h"

// GCC takes free() inside a replaced operator delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using bench::LateGameOptions;

// Allocations per frame over a minute of play (rings paying out many times over).
void BM_LateGameAllocationsPerFrame(benchmark::State& state) {
    app::GameSession session(LateGameOptions(), true);
    session.Start();
    session.Frames(600);
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < 3600; ++i)
            session.Frame(1.0f / 60);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        frames += 3600;
        eng::Log::Drain();
    }
    state.counters["perFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_LateGameAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
