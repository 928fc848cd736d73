#pragma once
// One seedable engine for all randomness, so a seeded run is reproducible.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // [min, max) for integers, like the usual game API; returns min when max <= min.
    static int Range(int min, int maxExclusive);
    // [min, max] for floats: both ends included.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float Value();
    static std::mt19937_64& Engine();
};

// Draws of our own from an engine's raw words: <random>'s distributions and std::shuffle draw
// other numbers from the same engine under each standard library (the desktop's libstdc++, the
// page's libc++), so a seed would play another game in the browser. These draw exactly the
// numbers libstdc++ 12 draws, so a seed plays on every front the game it always played on the
// desktop. The engine gives full 32- or 64-bit words (mt19937, mt19937_64).

// [0, n) without bias (n >= 1): the word times n, the high half kept; a low half below
// 2^w mod n is drawn again.
template <class G>
std::uint64_t UniformBelow(G& g, std::uint64_t n) {
    static_assert(G::min() == 0 && (G::max() == 0xffffffffu || G::max() == ~0ull),
                  "an engine of full 32- or 64-bit words");
    if (n <= 1) return 0;
    if constexpr (G::max() == 0xffffffffu) {
        if (n > 0xffffffffull) return g();  // the whole word (only n = 2^32 is meant)
        const std::uint32_t range = static_cast<std::uint32_t>(n);
        std::uint64_t product = static_cast<std::uint64_t>(g()) * range;
        std::uint32_t low = static_cast<std::uint32_t>(product);
        if (low < range) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(g()) * range;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return product >> 32;
    } else {
        unsigned __int128 product = static_cast<unsigned __int128>(g()) * n;
        std::uint64_t low = static_cast<std::uint64_t>(product);
        if (low < n) {
            const std::uint64_t threshold = (0 - n) % n;
            while (low < threshold) {
                product = static_cast<unsigned __int128>(g()) * n;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<std::uint64_t>(product >> 64);
    }
}

// Fisher-Yates from the back of the range to the front, two places from one draw where the
// word is wide enough for both (as libstdc++ does).
template <class It, class G>
void Shuffle(It first, It last, G& g) {
    if (first == last) return;
    const std::uint64_t size = static_cast<std::uint64_t>(last - first);
    const std::uint64_t wordRange = G::max();
    using std::swap;
    if (wordRange / size >= size) {
        It i = first + 1;
        if (size % 2 == 0) {
            swap(*i, *(first + static_cast<std::ptrdiff_t>(UniformBelow(g, 2))));
            ++i;
        }
        while (i != last) {
            const std::uint64_t b0 = static_cast<std::uint64_t>(i - first) + 1, b1 = b0 + 1;
            const std::uint64_t x = UniformBelow(g, b0 * b1);
            swap(*i, *(first + static_cast<std::ptrdiff_t>(x / b1)));
            ++i;
            swap(*i, *(first + static_cast<std::ptrdiff_t>(x % b1)));
            ++i;
        }
        return;
    }
    for (It i = first + 1; i != last; ++i)
        swap(*i, *(first + static_cast<std::ptrdiff_t>(
                               UniformBelow(g, static_cast<std::uint64_t>(i - first) + 1))));
}

// [0, 1) from one 32-bit word: the word as a float over 2^32, just below 1 where it rounds up.
template <class G>
float UnitFloat(G& g) {
    static_assert(G::min() == 0 && G::max() == 0xffffffffu, "an engine of 32-bit words");
    const float v = static_cast<float>(g()) / 4294967296.0f;
    return v >= 1.0f ? 0.99999994f : v;
}

// 2-D gradient noise in [0, 1].
float PerlinNoise(float x, float y);

}  // namespace eng
