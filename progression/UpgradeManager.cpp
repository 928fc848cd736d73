#include "progression/UpgradeManager.h"

#include <utility>

#include "platform/Log.h"
#include "progression/UpgradeTotalsPanel.h"

void UpgradeManager::Awake() {
    RegisterInstance(this);
}

void UpgradeManager::OnDestroy() {
    UnregisterInstance(this);
}

namespace {
// The slot of a single flag in kUpgradeFlags, or -1.
int SlotOf(UpgradeType kind) {
    for (std::size_t i = 0; i < std::size(kUpgradeFlags); ++i)
        if (kUpgradeFlags[i] == kind) return static_cast<int>(i);
    return -1;
}
}  // namespace

void UpgradeManager::SetApplier(UpgradeType kind, Applier apply) {
    const int slot = SlotOf(kind);
    if (slot < 0) {
        eng::Log::Error("An upgrade applier was given for " +
                        std::to_string(static_cast<int>(kind)) + ", which is not a single kind");
        return;
    }
    appliers_[static_cast<std::size_t>(slot)] = std::move(apply);
}

const UpgradeManager::Applier* UpgradeManager::Find(UpgradeType kind) const {
    const int slot = SlotOf(kind);
    if (slot < 0 || !appliers_[static_cast<std::size_t>(slot)]) return nullptr;
    return &appliers_[static_cast<std::size_t>(slot)];
}

bool UpgradeManager::HasApplier(UpgradeType kind) const {
    return Find(kind) != nullptr;
}

void UpgradeManager::ApplyUpgrades(UpgradeType toApply, bool loading) {
    Apply(toApply, false, 0.0f, loading);
}

void UpgradeManager::ApplyUpgrades(UpgradeType toApply, float value, bool loading) {
    Apply(toApply, true, value, loading);
    if (upgradeDisplay) upgradeDisplay->UpdateDisplay(toApply, value);
}

namespace {
// How the level-up reward of a kind is shown on the display (milestones show their own amount).
enum class Shown { Amount, One, Not };
struct LevelReward {
    float amount;
    Shown shown;
};
LevelReward LevelRewardOf(UpgradeType kind) {
    switch (kind) {
        case UpgradeType::UnlockOrbit:
            return {1.0f, Shown::One};
        case UpgradeType::ImproveOrbitSpeed:
            return {UpgradeManager::kOrbitSpeedReward, Shown::Amount};
        case UpgradeType::Discount:
            return {UpgradeManager::kDiscountReward, Shown::Amount};
        case UpgradeType::SpinnerSpeed:
            return {UpgradeManager::kSpinnerSpeedReward, Shown::Amount};
        // One more reward per choice, whatever the amount.
        case UpgradeType::MultiSelect:
            return {1.0f, Shown::One};
        case UpgradeType::BetterBonuses:
            return {UpgradeManager::kBonusReward, Shown::Amount};
        // One planet more.
        case UpgradeType::StarterPlanets:
            return {1.0f, Shown::Not};
        case UpgradeType::ImprovedStarMultipliers:
            return {UpgradeManager::kStarMultiplierReward, Shown::Amount};
        default:
            return {0.0f, Shown::Not};
    }
}
}  // namespace

void UpgradeManager::Apply(UpgradeType toApply, bool milestone, float value, bool loading) {
    // The level-reward path updates the display once per flag with the fixed amount; the
    // milestone path updates it once for the whole upgrade (in ApplyUpgrades). Kinds apply in
    // ascending flag order.
    for (UpgradeType kind : kUpgradeFlags) {
        if (!HasFlag(toApply, kind)) continue;
        const LevelReward reward = LevelRewardOf(kind);
        const float amount = milestone ? value : reward.amount;
        if (const Applier* apply = Find(kind))
            (*apply)(amount, loading);
        else
            eng::Log::Warning(std::string("Nothing applies upgrade ") +
                              std::to_string(static_cast<int>(kind)) + " (" +
                              UpgradeTypeName(kind) + ")");
        if (!milestone && upgradeDisplay && reward.shown != Shown::Not)
            upgradeDisplay->UpdateDisplay(kind, reward.shown == Shown::One ? 1.0f : amount);
    }
}
