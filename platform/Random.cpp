/*
 * Draws numbers from one shared, seedable generator and computes gradient noise from a separate
 * fixed table. Each integer or float draw advances the shared state, so the order of calls decides
 * the results after Seed; PerlinNoise leaves that state alone.
 */
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed5eedULL);
    return engine;
}

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

// An empty or reversed range returns min without drawing. The span is taken in 64 bits because it
// can exceed int: from -2147483648 to 2147483647 it is 4294967295.
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(min));
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(UniformBelow(Engine(), span)));
}

float Random::Value() {
    // 2^24 + 1 equally likely steps so that both 0 and 1 occur.
    constexpr std::uint32_t steps = 1u << 24;
    return static_cast<float>(UniformBelow(Engine(), steps + 1)) / static_cast<float>(steps);
}

// Unlike the int version, the upper end is not excluded, as Value can return 1.
float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

namespace {
const int* Permutation() {
    static int p[512];
    static bool made = false;
    if (!made) {
        // Fixed table so that noise does not depend on the game's seed.
        std::mt19937 g(1337);
        int base[256];
        for (int i = 0; i < 256; ++i)
            base[i] = i;
        Shuffle(base, base + 256, g);
        // The table is stored twice so that PerlinNoise can index up to 255 + 255 + 1 = 511
        // without wrapping.
        for (int i = 0; i < 512; ++i)
            p[i] = base[i & 255];
        made = true;
    }
    return p;
}
// Eases 0 to 1 with zero slope at both ends, so cells join smoothly; 0.5 stays 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    const int* p = Permutation();
    // Masking repeats the noise every 256 units and also brings negative cells into range: -1
    // becomes 255.
    int xi = static_cast<int>(std::floor(x)) & 255;
    int yi = static_cast<int>(std::floor(y)) & 255;
    float xf = x - std::floor(x), yf = y - std::floor(y);
    float u = Fade(xf), v = Fade(yf);
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    float x1 = Grad(aa, xf, yf) + u * (Grad(ba, xf - 1, yf) - Grad(aa, xf, yf));
    float x2 = Grad(ab, xf, yf - 1) + u * (Grad(bb, xf - 1, yf - 1) - Grad(ab, xf, yf - 1));
    float n = x1 + v * (x2 - x1);  // about [-1, 1]
    return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace eng
