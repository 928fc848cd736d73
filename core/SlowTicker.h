#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"

// The one-second slow tick for periodic checks (formerly CentralController; the central system
// is the second scene, not this).
class SlowTicker : public eng::Component, public eng::SingleInstance<SlowTicker> {
    ENG_COMPONENT(SlowTicker)
public:
    eng::Event<> OnSlowUpdate;

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine SlowTick();
};
