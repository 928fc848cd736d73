#pragma once
// Applies upgrades. Level-up rewards use the fixed amounts; milestone upgrades carry their own.
// What a kind does is registered by the subsystem it acts on (its scene builder calls
// SetApplier), so this class knows no subsystem; a kind nobody registered is logged and skipped.
#include <array>
#include <functional>

#include "platform/Component.h"
#include "platform/SingleInstance.h"
#include "progression/UpgradeType.h"

class UpgradeTotalsPanel;

class UpgradeManager : public eng::Component, public eng::SingleInstance<UpgradeManager> {
    ENG_COMPONENT(UpgradeManager)
public:
    // Level-reward amounts.
    static constexpr float kOrbitSpeedReward = 0.25f;
    static constexpr float kDiscountReward = 0.05f;
    static constexpr float kSpinnerSpeedReward = 0.5f;
    static constexpr float kBonusReward = 0.5f;
    static constexpr float kStarMultiplierReward = 0.1f;

    UpgradeTotalsPanel* upgradeDisplay = nullptr;

    // Applies one kind: `amount` is the fixed level reward or the milestone's own; `loading` is
    // true while the save is being loaded.
    using Applier = std::function<void(float amount, bool loading)>;
    // `kind` must be a single flag; a later applier replaces an earlier one.
    void SetApplier(UpgradeType kind, Applier apply);
    bool HasApplier(UpgradeType kind) const;

    void Awake() override;
    void OnDestroy() override;

    // Level-up rewards: one fixed effect per flag held by toApply.
    void ApplyUpgrades(UpgradeType toApply, bool loading);
    // A milestone upgrade with its own amount.
    void ApplyUpgrades(UpgradeType toApply, float value, bool loading);

private:
    void Apply(UpgradeType toApply, bool milestone, float value, bool loading);
    const Applier* Find(UpgradeType kind) const;

    // One per single flag, in the order of kUpgradeFlags.
    std::array<Applier, std::size(kUpgradeFlags)> appliers_;
};
