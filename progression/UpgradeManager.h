#pragma once
// Applies upgrades: knows which manager each kind of upgrade acts on. Level-up rewards use the
// fixed amounts; milestone upgrades carry their own.
#include "platform/Component.h"
#include "platform/SingleInstance.h"
#include "progression/UpgradeType.h"

class ShopBehaviour;
class RotationGenerator;
class SunUpgradeHandler;
class SunBehaviour;
class UpgradeDisplay;

class UpgradeManager : public eng::Component, public eng::SingleInstance<UpgradeManager> {
    ENG_COMPONENT(UpgradeManager)
public:
    // Level-reward amounts.
    static constexpr float kOrbitSpeedReward = 0.25f;
    static constexpr float kDiscountReward = 0.05f;
    static constexpr float kSpinnerSpeedReward = 0.5f;
    static constexpr float kBonusReward = 0.5f;
    static constexpr float kStarMultiplierReward = 0.1f;

    // Set in the scene; when left empty the scene's single instance is used.
    ShopBehaviour* shop = nullptr;
    RotationGenerator* spinner = nullptr;
    SunUpgradeHandler* sunUpgradeHandler = nullptr;
    SunBehaviour* sun = nullptr;
    UpgradeDisplay* upgradeDisplay = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Level-up rewards: one fixed effect per flag held by toApply.
    void ApplyUpgrades(UpgradeType toApply, bool loading);
    // A milestone upgrade with its own amount.
    void ApplyUpgrades(UpgradeType toApply, float value, bool loading);

private:
    void Apply(UpgradeType toApply, bool milestone, float value, bool loading);
    ShopBehaviour* Shop() const;
    RotationGenerator* Spinner() const;
    SunUpgradeHandler* Panel() const;
    SunBehaviour* Sun() const;
};
