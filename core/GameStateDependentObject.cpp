/*
 * Switches its object on and off from a subscription to the state manager, which outlasts the
 * object being inactive, so a hidden object can be shown again.
 */
#include "core/GameStateDependentObject.h"

#include "core/GameStateManager.h"
#include "platform/GameObject.h"

void GameStateDependentObject::OnStateUpdated(GameState state) {
    gameObject()->SetActive(HasAll(ActiveStates, state));
}

void GameStateDependentObject::SubscribeTo(GameStateManager& manager) {
    // A repeated call keeps the first subscription.
    if (stateChange_.connected()) return;
    stateChange_ = manager.OnStateChange.Subscribe([this](GameState s) { OnStateUpdated(s); });
}

void GameStateDependentObject::OnEnable() {
    if (GameStateManager* m = GameStateManager::Instance()) OnStateUpdated(m->CurrentState());
}

void GameStateDependentObject::OnDestroy() {
    stateChange_.Reset();
}
