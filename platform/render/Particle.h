#pragma once
#include <cstdint>

#include "platform/MathUtil.h"

namespace eng {

// One live particle. Positions and velocities are in the system's simulation space (its local
// space or the world).
struct Particle {
    vec3 position{0.0f};
    vec3 velocity{0.0f};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;  // dies when it reaches 0
    float startSize = 1.0f;
    float size = 1.0f;  // after size over lifetime
    vec4 startColor{1.0f};
    vec4 color{1.0f};       // after colour over lifetime
    float rotation = 0.0f;  // degrees, about the view axis
    std::uint32_t randomSeed = 0;

    // 0 when born, 1 when it dies.
    float normalizedAge() const {
        return startLifetime > 0.0f ? Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
    }
};

}  // namespace eng
