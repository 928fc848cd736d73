/*
 * Runs platform draws and standard-library draws side by side from equally seeded engines and
 * expects the same results. Integer ranges, shuffles and unit floats are each compared. Both
 * engines of a pair must advance in step, since each result depends on the words used before it.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace eng {

// Our draws are the numbers the desktop's standard library drew for the same seed, so seeded
// play did not change when they replaced <random>'s; the page's library (libc++) draws others,
// ours are the same there.
#if defined(__GLIBCXX__)
TEST(RandomTest, IntegerDrawsAreTheDesktopLibrarysForTheSameEngine) {
    struct Case {
        std::uint64_t seed;
        std::int64_t lo, hi;  // inclusive
    };
    const Case cases[] = {
        {1, 0, 1},           {2, 0, 5}, {3, -7, 7}, {4, 0, 999}, {5, -2147483647 - 1, 2147483647},
        {6, 0, (1ll << 24)}, {7, 3, 3}, {8, 0, 2}};
    for (const Case& c : cases) {
        std::mt19937_64 ours(c.seed), theirs(c.seed);
        std::mt19937 ours32(c.seed), theirs32(c.seed);
        std::uniform_int_distribution<std::int64_t> d(c.lo, c.hi);
        // The bounds are inclusive, hence the one added: -7 to 7 gives n = 15, and 3 to 3 gives n
        // = 1, a draw with one possible result.
        const std::uint64_t n = static_cast<std::uint64_t>(c.hi - c.lo) + 1;
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(c.lo + static_cast<std::int64_t>(UniformBelow(ours, n)), d(theirs))
                << "64-bit engine, seed " << c.seed << ", draw " << i;
            // The full 32-bit range gives n = 4294967296, one past this limit, so that case is
            // compared on the 64-bit engine alone.
            if (n <= 0xffffffffull) {
                ASSERT_EQ(c.lo + static_cast<std::int64_t>(UniformBelow(ours32, n)), d(theirs32))
                    << "32-bit engine, seed " << c.seed << ", draw " << i;
            }
        }
    }
}

TEST(RandomTest, ShufflesAreTheDesktopLibrarys) {
    for (int size : {0, 1, 2, 3, 4, 7, 8, 255, 256, 1000}) {
        std::vector<int> a(static_cast<std::size_t>(size)), b;
        std::iota(a.begin(), a.end(), 0);
        b = a;
        std::vector<int> a64 = a, b64 = a;
        std::mt19937 g1(1337 + size), g2(1337 + size);
        Shuffle(a.begin(), a.end(), g1);
        std::shuffle(b.begin(), b.end(), g2);
        EXPECT_EQ(a, b) << "32-bit engine, size " << size;
        // Equal order alone would not show this: a differing word count would shift whatever is
        // drawn from the engine after the shuffle.
        EXPECT_EQ(g1(), g2()) << "the same words used, size " << size;
        std::mt19937_64 h1(99 + size), h2(99 + size);
        Shuffle(a64.begin(), a64.end(), h1);
        std::shuffle(b64.begin(), b64.end(), h2);
        EXPECT_EQ(a64, b64) << "64-bit engine, size " << size;
    }
}

TEST(RandomTest, UnitFloatsAreTheDesktopLibrarys) {
    std::mt19937 a(42), b(42);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(UnitFloat(a), u(b)) << i;
}
#endif

}  // namespace eng
