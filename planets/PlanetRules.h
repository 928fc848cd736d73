#pragma once
// Fixed rules of the planets, the same in every run and every content.

namespace planets {

// The width of the playable level range above a run's starting level: the shop offers that
// many levels and merging stops at the top of them.
inline constexpr int kPlanetRange = 15;
// A level-0 planet's mass; each level doubles it (5 x 2^level).
inline constexpr double kLevelZeroMass = 5.0;

}  // namespace planets
