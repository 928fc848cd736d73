#pragma once
// The numbers of the solar level, without a scene: thresholds, progress and the hold-to-add step.
#include <algorithm>
#include <cmath>

namespace progression {

// Each solar level costs this many times the level before.
inline constexpr double kSolarThresholdStep = 4.0;

// The power that completes solar level `level`.
inline double SolarThreshold(double startingThreshold, int level) {
    return startingThreshold * static_cast<double>(std::pow(static_cast<float>(kSolarThresholdStep),
                                                            static_cast<float>(level)));
}

// Progress through every solar level, 0 at none and 1 at the highest.
inline float SolarProgress(int level, double power, double threshold, int levels) {
    if (levels <= 0) return 1.0f;
    const float inLevel = threshold > 0.0 ? static_cast<float>(power / threshold) : 0.0f;
    return std::clamp(static_cast<float>(level) / static_cast<float>(levels) +
                          inLevel / static_cast<float>(levels),
                      0.0f, 1.0f);
}

// The next frame's amount while the add control is held: half as much again, but never more
// than half the threshold per second.
inline float NextAddAmount(float added, float frameSeconds, double threshold) {
    const float cap = static_cast<float>(frameSeconds * threshold * 0.5);
    return std::clamp(added * 1.5f, 0.0f, std::max(cap, 0.0f));
}

}  // namespace progression
