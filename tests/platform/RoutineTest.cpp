#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "platform/Engine.h"
#include "platform/Routine.h"

using namespace eng;

namespace {

// Holds `N` bytes of its own across one frame and reports whether they came back intact.
template <std::size_t N>
Routine Holder(unsigned char tag, bool* intact) {
    std::array<unsigned char, N> mine;
    mine.fill(tag);
    co_await NextFrame{};
    bool same = true;
    for (unsigned char b : mine)
        same = same && b == tag;
    *intact = same;
}

// Heap blocks of every size a test frame could have: without a cache of its own the next frame
// would not find its predecessor's block free.
struct HeapTraffic {
    std::vector<void*> blocks;
    HeapTraffic() {
        for (std::size_t size = 8; size <= 9000; size += 8)
            for (int i = 0; i < 16; ++i)  // past the allocator's own per-size caches
                blocks.push_back(::operator new(size));
    }
    ~HeapTraffic() {
        for (void* b : blocks)
            ::operator delete(b);
    }
};

// Routine::Step until finished; the frame number moves on each call.
void RunOut(Routine::Handle h, std::int64_t& frame) {
    while (!Routine::Step(h, 0.0, 0.0, ++frame)) {
    }
}

struct FrameCase {
    const char* name;
    Routine (*start)(unsigned char, bool*);
    bool reused;     // kept for the next routine of its size
    bool stopFirst;  // the first is stopped while it waits rather than run out
};

class RoutineFrames : public ::testing::TestWithParam<FrameCase> {
protected:
    Engine engine;  // current while the routines run, as in the game
};

TEST_P(RoutineFrames, FinishedFramesComeBackAndLiveOnesStayApart) {
    const FrameCase& c = GetParam();
    std::int64_t frame = 0;
    bool intact = false;

    Routine::Handle first = c.start(1, &intact).Release();
    void* firstFrame = first.address();
    if (!c.stopFirst) {
        RunOut(first, frame);
        EXPECT_TRUE(intact);
    }
    first.destroy();
    HeapTraffic traffic;

    // Several alive at once, started in the frame the first one left behind.
    std::vector<Routine::Handle> live;
    std::array<bool, 4> liveIntact{};
    for (std::size_t i = 0; i < liveIntact.size(); ++i)
        live.push_back(c.start(static_cast<unsigned char>(10 + i), &liveIntact[i]).Release());
    if (c.reused) {
        EXPECT_EQ(live.front().address(), firstFrame);
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j)
            EXPECT_NE(live[i].address(), live[j].address());
    for (Routine::Handle h : live)
        RunOut(h, frame);
    for (Routine::Handle h : live)
        h.destroy();
    for (bool b : liveIntact)
        EXPECT_TRUE(b);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoutineFrames,
                         ::testing::Values(FrameCase{"Small", &Holder<8>, true, false},
                                           FrameCase{"SmallStopped", &Holder<100>, true, true},
                                           FrameCase{"Middling", &Holder<700>, true, false},
                                           FrameCase{"Large", &Holder<8000>, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
