/*
 * Sells spinner levels for Matter and keeps the button and its price label in step with the ledger
 * and the spinner. The price is cached in cost, so it is worked out again at start, after a load
 * and after a purchase. Display refreshes only read it. A press runs LevelUp, which checks the
 * level limit and takes payment before it touches the spinner.
 */
#include "core/NumberFormat.h"
#include "spinner/SpinnerLevelUpButton.h"

#include <cmath>

#include "core/SaveManager.h"
#include "economy/ResourceManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "spinner/Spinner.h"

void SpinnerLevelUpButton::References(eng::ReferenceVisitor& refs) {
    refs(spinner, levelupButton, costDisplay);
}

// With a base of 1000, level 0 costs 1000 and level 2 costs 100000. Float rounding shows from
// level 8, where the price is 99999997952 instead of 100000000000.
double SpinnerLevelUpButton::CostForLevel(int level) const {
    // Single precision, then widened.
    float price = baseAmountForLevel * static_cast<float>(std::pow(10.0, level));
    return static_cast<double>(price);
}

void SpinnerLevelUpButton::Start() {
    if (ResourceManager* ledger = resourceManager.get())
        resourceUpdate_ = ledger->OnResourceUpdate.Subscribe([this] { UpdateDisplay(); });
    cost = CostForLevel(spinner ? spinner->Level() : 0);
    loadSetup_ = SaveManager::OnLoad.Subscribe([this] {
        // The price follows the loaded level even when the display started before loading.
        if (spinner) cost = CostForLevel(spinner->Level());
        SetupButton();
    });
    loadDisplay_ = SaveManager::OnLoad.Subscribe([this] { UpdateDisplay(); });
    SetupButton();
    UpdateDisplay();
}

// The handlers capture this, so they must be dropped before the button goes away.
void SpinnerLevelUpButton::OnDestroy() {
    resourceUpdate_.Reset();
    loadSetup_.Reset();
    loadDisplay_.Reset();
}

void SpinnerLevelUpButton::SetupButton() {
    if (!levelupButton) return;
    // Setup runs again after each load and purchase. Without clearing, one press would buy several
    // levels.
    levelupButton->onClick.Clear();
    levelupButton->onClick.SubscribeForever([this] { LevelUp(); });
}

void SpinnerLevelUpButton::UpdateDisplay() {
    if (!levelupButton || !spinner) return;
    levelupButton->gameObject()->SetActive(true);
    if (spinner->Level() == spinner->MaxLevel()) {
        if (costDisplay) costDisplay->SetText("MAX");
        levelupButton->SetInteractable(false);
        return;
    }
    if (costDisplay) costDisplay->SetText(NumberFormat::CurrencyToString(cost));
    ResourceManager* ledger = resourceManager.get();
    double matter = ledger ? ledger->GetResourceAmount(Resource::Matter) : 0.0;
    // The comparison is strict: holding exactly the price leaves the button off.
    levelupButton->SetInteractable(cost < matter);
}

void SpinnerLevelUpButton::LevelUp() {
    if (!spinner) return;
    // Nothing to buy at the last level (the button is off there; this guards other callers).
    if (spinner->Level() >= spinner->MaxLevel()) return;
    ResourceManager* ledger = resourceManager.get();
    // A refused payment ends here, with level and price unchanged.
    if (!ledger || !ledger->RemoveResource(cost, Resource::Matter)) return;
    spinner->IncreaseLevel();
    spinner->ResetTotalGenerated();
    cost = CostForLevel(spinner->Level());
    SetupButton();
    UpdateDisplay();
}
