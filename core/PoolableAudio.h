#pragma once
#include "platform/Component.h"

namespace eng {
class AudioSource;
}

// On a pooled sound emitter: goes back to the pool once its sound has ended.
class PoolableAudio : public eng::Component {
    ENG_COMPONENT(PoolableAudio)
public:
    void Start() override;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    eng::AudioSource* source_ = nullptr;
};
