/*
 * Declares a shared heartbeat: periodic checks subscribe to OnSlowUpdate and are all called from
 * one routine.
 */
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"

// The one-second slow tick for periodic checks.
class CentralController : public eng::Component, public eng::SingleInstance<CentralController> {
    ENG_COMPONENT(CentralController)
public:
    eng::Event<> OnSlowUpdate;

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine SlowTick();
};
