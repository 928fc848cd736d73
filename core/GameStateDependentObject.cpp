/*
 * Switches its object on or off by testing the current state against a mask. The subscription
 * outlasts hiding and ends in OnDestroy, which is how a hidden object hears that it should return.
 */
#include "core/GameStateDependentObject.h"

#include "core/GameStateManager.h"
#include "platform/GameObject.h"

void GameStateDependentObject::OnStateUpdated(GameState state) {
    gameObject()->SetActive(HasAll(ActiveStates, state));
}

void GameStateDependentObject::SubscribeTo(GameStateManager& manager) {
    if (subscribedTo_) return;
    subscribedTo_ = &manager;
    handle_ = manager.OnStateChange.Subscribe([this](GameState s) { OnStateUpdated(s); });
}

void GameStateDependentObject::OnEnable() {
    // Applies the present state, so enabling the object in an unlisted state hides it again.
    if (GameStateManager* m = GameStateManager::Instance()) OnStateUpdated(m->CurrentState());
}

void GameStateDependentObject::OnDestroy() {
    // The manager may have gone first, so the stored pointer is compared with the live instance
    // before it is used.
    if (subscribedTo_ && GameStateManager::Instance() == subscribedTo_)
        subscribedTo_->OnStateChange.Unsubscribe(handle_);
    subscribedTo_ = nullptr;
}
