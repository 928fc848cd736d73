/*
 * Steers live particles towards the local origin by rewriting their velocities each frame.
 * LateUpdate reads the particles into a reused buffer, asks Suction for each velocity and writes
 * the buffer back. Without a particle system on the object it does nothing.
 */
#include "core/VacuumParticles.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/ParticleSystem.h"

void VacuumParticles::Start() {
    system_ = gameObject()->GetComponent<eng::ParticleSystem>();
    if (!system_) return;
    // Suction measures from the origin, so positions have to be local.
    system_->main.simulationSpace = eng::SimulationSpace::Local;
    particles_.reserve(static_cast<std::size_t>(std::max(0, system_->main.maxParticles)));
}

eng::vec3 VacuumParticles::Suction(eng::vec3 p, float t) const {
    const eng::vec3 d = -p / glm::length(p);
    // Scaling by d.z fixes the forward speed at suctionVel: p (3, 0, 4) at speed 5 gives (-3.75,
    // 0, -5), reaching the origin in 0.8 s. Needs a nonzero p.z.
    eng::vec3 v = d * (suctionVel / std::abs(d.z));
    // With shapeZ 10 and exponent 2, the wobble at z 5 has a quarter of its full strength.
    const float k = std::pow(p.z / shapeZ, uDEccentricity);
    v.x += k * sinMultiplier.x * std::sin(p.z + t * sinFrequency.x) * suctionVel;
    v.y += k * sinMultiplier.y * std::sin(p.z + t * sinFrequency.y) * suctionVel;
    return v;
}

void VacuumParticles::LateUpdate() {
    if (!system_) return;
    eng::ParticleSystem::ShapeModule& shape = system_->shape;
    if (shape.position.z != shapeZ || shape.radius != shapeRad) {
        shape.position = eng::vec3(0.0f, 0.0f, shapeZ);
        shape.radius = shapeRad;
    }
    // The time a particle needs to reach the origin.
    system_->main.startLifetime = eng::MinMaxCurve(shapeZ / suctionVel);
    const int count = system_->GetParticles(particles_);
    const float t = static_cast<float>(eng::Time::time());
    for (int i = 0; i < count; ++i) {
        eng::Particle& particle = particles_[static_cast<std::size_t>(i)];
        // Ends particles at or past the origin, which also keeps Suction's divisor and power base
        // positive.
        if (particle.position.z <= 0.0f) {
            particle.remainingLifetime = 0.0f;
            continue;
        }
        particle.velocity = Suction(particle.position, t);
    }
    system_->SetParticles(particles_, count);
}
