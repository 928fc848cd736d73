/*
 * Builds a repeatable sky of random stars from a seed and a count, computes a star's flicker over
 * time, and keeps the component listed in the engine's RenderRegistry while it is enabled.
 */
#include "platform/render/StarField.h"

#include <random>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/render/RenderRegistry.h"

namespace eng {

const std::vector<Star>& StarField::stars() const {
    int n = std::clamp(count, 0, 100000);
    // Count and seed must both match to reuse the list; a rebuild refills the same vector, so
    // references to its stars do not outlive such a change.
    if (n == madeCount_ && seed == madeSeed_) return stars_;
    madeCount_ = n;
    madeSeed_ = seed;
    stars_.clear();
    stars_.reserve(static_cast<std::size_t>(n));
    // Its own generator: the sky must not depend on, or disturb, the game's random sequence.
    std::mt19937 g(seed);
    auto u = [](std::mt19937& e) { return UnitFloat(e); };
    for (int i = 0; i < n; ++i) {
        Star s;
        // Drawing z evenly, not an angle, spreads the directions evenly over the sphere instead of
        // crowding them at the poles.
        float z = u(g) * 2.0f - 1.0f;
        float a = u(g) * 2.0f * kPi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        s.direction = vec3(r * std::cos(a), r * std::sin(a), z);
        // Many faint stars, few bright ones.
        float b = u(g);
        s.brightness = 0.25f + 0.75f * b * b * b;
        s.size = 1.0f + 2.0f * b * b;
        s.phase = u(g) * 2.0f * kPi;
        float warm = u(g);
        s.color = warm < 0.15f ? vec4(1.0f, 0.85f, 0.7f, 1.0f)
                               : (warm > 0.85f ? vec4(0.75f, 0.85f, 1.0f, 1.0f) : vec4(1.0f));
        stars_.push_back(s);
    }
    return stars_;
}

float StarField::BrightnessAt(const Star& s, double seconds) const {
    float amount = Clamp01(twinkle);
    float wave = std::sin(
        static_cast<float>(seconds) * twinkleSpeed * (0.5f + s.phase / (2.0f * kPi)) + s.phase);
    // With twinkle 0.3 the factor runs from 1 at wave 1 down to 0.7 at wave -1.
    return Clamp01(s.brightness * (1.0f - amount * 0.5f * (1.0f - wave)));
}

void StarField::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
}
void StarField::OnDisable() {
    RenderRegistry::Of(engine()).Remove(this);
}
void StarField::OnDestroy() {
    RenderRegistry::Of(engine()).Remove(this);
}

}  // namespace eng
