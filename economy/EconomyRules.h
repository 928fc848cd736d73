#pragma once
// Fixed rules of the economy, the same in every run and every content.
#include <cmath>

namespace economy {

// Each planet level costs this many times the one before (base prices 5^level); a run's
// starting Matter grows alike with its starting planet level, so it buys the same planets.
inline constexpr float kLevelPriceFactor = 5.0f;

// What a planet of `level` yields against a level-0 one: 2^level, in single precision (exact
// for every planet level).
inline float LevelYieldFactor(int level) {
    return std::ldexp(1.0f, level);
}

}  // namespace economy
