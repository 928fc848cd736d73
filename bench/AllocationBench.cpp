// Heap allocations a steady frame makes, counted by the replaced operator new below (it counts
// for the whole benchmark program; the count is read around the frames only).
// With PELLION_ALLOC_TRACE set, every allocation inside the counted frames also records its call
// stack; the distinct stacks are printed at the end with how often each came, as module offsets
// (`addr2line -Cfipe pellion_bench OFFSET...` names them).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/GameSession.h"
#include "bench/BenchOptions.h"
#include "platform/Log.h"

// GCC takes free() inside a replaced operator delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};

// The stack recorder: fixed storage, so recording allocates nothing itself.
constexpr int kDepth = 14;
constexpr int kStacks = 512;
struct Stack {
    std::array<void*, kDepth> frames{};
    int depth = 0;
    long long count = 0;
};
Stack g_stacks[kStacks];
int g_stackCount = 0;
bool g_tracing = false;
thread_local bool t_inTrace = false;

void Record() {
    if (!g_tracing || t_inTrace) return;
    t_inTrace = true;
    Stack s;
    s.depth = backtrace(s.frames.data(), kDepth);
    int i = 0;
    for (; i < g_stackCount; ++i)
        if (g_stacks[i].depth == s.depth && g_stacks[i].frames == s.frames) break;
    if (i == g_stackCount && g_stackCount < kStacks) g_stacks[g_stackCount++] = s;
    if (i < kStacks) ++g_stacks[i].count;
    t_inTrace = false;
}

void PrintStacks(const char* name) {
    if (g_stackCount == 0) return;
    std::fprintf(stderr, "== allocations in %s by call stack\n", name);
    for (int i = 0; i < g_stackCount; ++i) {
        std::fprintf(stderr, "%lld:", g_stacks[i].count);
        for (int f = 2; f < g_stacks[i].depth; ++f) {  // past Record and operator new
            Dl_info info;
            if (dladdr(g_stacks[i].frames[f], &info) && info.dli_fbase)
                std::fprintf(stderr, " %s+%#lx", std::strrchr(info.dli_fname, '/') + 1,
                             static_cast<unsigned long>(static_cast<char*>(g_stacks[i].frames[f]) -
                                                        static_cast<char*>(info.dli_fbase)));
        }
        std::fprintf(stderr, "\n");
    }
    g_stackCount = 0;
}
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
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

using bench::FreshGameOptions;
using bench::LateGameOptions;

// Allocations per frame over `minutes` of steady play after `warmUpFrames`.
void CountFrames(benchmark::State& state, const app::Options& options, int warmUpFrames,
                 int minutes, const char* name) {
    app::GameSession session(options, true);
    session.Start();
    session.Frames(warmUpFrames);
    eng::Log::Drain();
    const bool trace = std::getenv("PELLION_ALLOC_TRACE") != nullptr;
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        g_tracing = trace;
        for (int i = 0; i < minutes * 3600; ++i)
            session.Frame(1.0f / 60);
        g_tracing = false;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        frames += minutes * 3600;
        eng::Log::Drain();
    }
    state.counters["perFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["total"] = static_cast<double>(allocations);
    PrintStacks(name);
}

// The late game: every ring turning and paying out many times over, floating texts, bonuses.
void BM_LateGameAllocationsPerFrame(benchmark::State& state) {
    CountFrames(state, LateGameOptions(), 600, 10, "the late game");
}
BENCHMARK(BM_LateGameAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fresh game left alone past its splash.
void BM_FreshGameAllocationsPerFrame(benchmark::State& state) {
    CountFrames(state, FreshGameOptions(), 600, 10, "a fresh game");
}
BENCHMARK(BM_FreshGameAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
