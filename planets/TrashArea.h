#pragma once
#include "core/GameStateDependentObject.h"

// The drop zone that destroys a planet (tagged "Destroy Area"). Shown while a planet is
// dragged, but never when the grid holds at most one planet: the last planet cannot be thrown
// away.
class TrashArea : public GameStateDependentObject {
    ENG_COMPONENT(TrashArea)
public:
    TrashArea() { ActiveStates = GameState::DraggingPlanet; }
    void OnStateUpdated(GameState state) override;
};
