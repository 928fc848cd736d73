/*
 * Polls the input on each update and raises onActivate while the trigger is held; the remaining
 * methods are operations for the panel's buttons, acting on the global time scale, the scene or
 * the ledger.
 */
#include "scenes/DebugBehaviour.h"

#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"

void DebugBehaviour::Update() {
    const eng::InputSystem& input = engine().input();
    // Typing into a text field is not the key held for the panel.
    const bool typing = input.selected() != nullptr;
    // A selected text field silences only the key; touches still count.
    if (input.touchCount() > kTouches || (!typing && input.GetKey(kKey))) onActivate.Invoke();
}

void DebugBehaviour::SpeedUpTime() {
    // Adds instead of doubling: 1, 2, 3, 4.
    eng::Time::SetTimeScale(eng::Time::timeScale() + 1.0f);
}

void DebugBehaviour::ResetTimeScale() {
    eng::Time::SetTimeScale(1.0f);
}

void DebugBehaviour::ReloadScene() {
    engine().LoadScene(0);
}

void DebugBehaviour::AddResources(float amount) {
    if (ResourceManager* ledger = resourceManager.get()) ledger->AddResource(amount);
}

void DebugBehaviour::ReportState(nlohmann::json& state) const {
    state["debug"] = {{"timeScale", eng::Time::timeScale()}};
}
