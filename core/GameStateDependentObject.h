#pragma once
#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"

class GameStateManager;

// Shows its object while the current state is one of ActiveStates, hides it otherwise.
class GameStateDependentObject : public eng::Component {
    ENG_COMPONENT(GameStateDependentObject)
public:
    GameState ActiveStates = GameState::All;

    GameStateDependentObject() = default;

    virtual void OnStateUpdated(GameState state);

    void SubscribeTo(GameStateManager& manager);
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::Connection stateChange_;
};
