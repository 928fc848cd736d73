#pragma once
#include "platform/Component.h"

namespace eng {
class ParticleSystem;
}

// On a pooled particle burst: goes back to the pool once the effect has finished playing.
class RepoolParticles : public eng::Component {
    ENG_COMPONENT(RepoolParticles)
public:
    void Start() override;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    eng::ParticleSystem* particles_ = nullptr;
};
