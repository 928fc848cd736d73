#include "progression/UpgradeManager.h"

#include <cmath>

#include "planets/NodeManager.h"
#include "platform/Log.h"
#include "progression/SunBehaviour.h"
#include "progression/SunUpgradeHandler.h"
#include "progression/UpgradeDisplay.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"
#include "spinner/RotationGenerator.h"

void UpgradeManager::Awake() {
    RegisterInstance(this);
}

void UpgradeManager::OnDestroy() {
    UnregisterInstance(this);
}

ShopBehaviour* UpgradeManager::Shop() const {
    return shop ? shop : ShopBehaviour::Instance();
}
RotationGenerator* UpgradeManager::Spinner() const {
    return spinner ? spinner : RotationGenerator::Instance();
}
SunUpgradeHandler* UpgradeManager::Panel() const {
    return sunUpgradeHandler ? sunUpgradeHandler : SunUpgradeHandler::Instance();
}
SunBehaviour* UpgradeManager::Sun() const {
    return sun ? sun : SunBehaviour::Instance();
}

void UpgradeManager::ApplyUpgrades(UpgradeType toApply, bool loading) {
    Apply(toApply, false, 0.0f, loading);
}

void UpgradeManager::ApplyUpgrades(UpgradeType toApply, float value, bool loading) {
    Apply(toApply, true, value, loading);
    if (upgradeDisplay) upgradeDisplay->UpdateDisplay(toApply, value);
}

namespace {
void Missing(const char* what, UpgradeType type) {
    eng::Log::Warning(std::string("No ") + what + " for upgrade " +
                      std::to_string(static_cast<int>(type)));
}
}  // namespace

void UpgradeManager::Apply(UpgradeType toApply, bool milestone, float value, bool loading) {
    // The level-reward path updates the display once per flag with the fixed amount; the
    // milestone path updates it once for the whole upgrade (in ApplyUpgrades).
    auto amount = [&](float fixed) { return milestone ? value : fixed; };
    auto show = [&](UpgradeType type, float a) {
        if (!milestone && upgradeDisplay) upgradeDisplay->UpdateDisplay(type, a);
    };

    if (HasFlag(toApply, UpgradeType::UnlockOrbit)) {
        if (SolarSystemManager* solar = SolarSystemManager::Instance())
            solar->UnlockOrbit(loading);
        else
            Missing("solar system", UpgradeType::UnlockOrbit);
        show(UpgradeType::UnlockOrbit, 1.0f);
    }
    if (HasFlag(toApply, UpgradeType::ImproveOrbitSpeed)) {
        float a = amount(kOrbitSpeedReward);
        if (SolarSystemManager* solar = SolarSystemManager::Instance())
            solar->IncreaseOrbitSpeedModifier(a);
        else
            Missing("solar system", UpgradeType::ImproveOrbitSpeed);
        show(UpgradeType::ImproveOrbitSpeed, a);
    }
    if (HasFlag(toApply, UpgradeType::Discount)) {
        float a = amount(kDiscountReward);
        if (ShopBehaviour* s = Shop())
            s->IncreaseDiscount(a);
        else
            Missing("shop", UpgradeType::Discount);
        show(UpgradeType::Discount, a);
    }
    if (HasFlag(toApply, UpgradeType::SpinnerSpeed)) {
        float a = amount(kSpinnerSpeedReward);
        if (RotationGenerator* s = Spinner())
            s->IncreaseMaxSpeedMultiplier(a);
        else
            Missing("spinner", UpgradeType::SpinnerSpeed);
        show(UpgradeType::SpinnerSpeed, a);
    }
    if (HasFlag(toApply, UpgradeType::MultiSelect)) {
        // One more reward per choice, whatever the amount.
        if (SunUpgradeHandler* p = Panel())
            p->IncreaseMaxSelected();
        else
            Missing("reward panel", UpgradeType::MultiSelect);
        show(UpgradeType::MultiSelect, 1.0f);
    }
    if (HasFlag(toApply, UpgradeType::BetterBonuses)) {
        float a = amount(kBonusReward);
        // The bonus manager hooks in here (IncreaseBonusMultiplier(a)).
        show(UpgradeType::BetterBonuses, a);
    }
    if (HasFlag(toApply, UpgradeType::StarterPlanets)) {
        // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
        int planets = milestone ? static_cast<int>(std::nearbyint(value)) : 1;
        if (NodeManager* nodes = NodeManager::Instance())
            nodes->IncreaseStarterPlanets(planets);
        else
            Missing("node manager", UpgradeType::StarterPlanets);
    }
    if (HasFlag(toApply, UpgradeType::ImprovedStarMultipliers)) {
        float a = amount(kStarMultiplierReward);
        if (SunBehaviour* s = Sun())
            s->levelUpMultiplier += a;
        else
            Missing("sun", UpgradeType::ImprovedStarMultipliers);
        show(UpgradeType::ImprovedStarMultipliers, a);
    }
}
