#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/render/Particle.h"

namespace eng {
class ParticleSystem;
}

// Draws the particles of the effect on its object into the effect's origin: born on a shape
// `shapeZ` out along the forward axis, they travel back at `suctionVel` with a side-to-side
// wobble that fades as they arrive, and die at the origin.
class VacuumParticles : public eng::Component {
    ENG_COMPONENT(VacuumParticles)
public:
    float suctionVel = 5.0f;
    float shapeZ = 10.0f;
    float shapeRad = 1.0f;
    float uDEccentricity = 2.0f;
    eng::vec2 sinFrequency{1.0f, 1.0f};
    eng::vec2 sinMultiplier{1.0f, 1.0f};

    // The velocity a particle at local position `p` is given at game time `t` (seconds).
    eng::vec3 Suction(eng::vec3 p, float t) const;

    void Start() override;
    void LateUpdate() override;

private:
    eng::ParticleSystem* system_ = nullptr;
    std::vector<eng::Particle> particles_;
};
