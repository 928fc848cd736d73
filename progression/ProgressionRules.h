#pragma once
// Fixed rules of the sun and the persistent upgrades, the same in every run and every content.
#include <cstdint>

namespace progression {

// Past level 0, sun level k completes at k times this many times the initial threshold
// (100, 400, 800, 1200, ...).
inline constexpr double kSunThresholdStep = 4.0;

// 2^s for starting planet level s, as a 32-bit shift: it scales the sun's thresholds and sets
// the prestige multiplier.
inline std::int32_t StartingLevelFactor(int s) {
    return static_cast<std::int32_t>(1u << (static_cast<unsigned>(s) & 31u));
}

}  // namespace progression
