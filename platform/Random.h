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

// 2-D gradient noise in [0, 1].
float PerlinNoise(float x, float y);

}  // namespace eng
