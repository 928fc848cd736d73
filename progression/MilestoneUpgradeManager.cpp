#include "progression/MilestoneUpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/SavedText.h"
#include "core/StatTracking.h"
#include "economy/ResourceManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"
#include "progression/ProgressionRules.h"
#include "progression/UpgradeTotalsPanel.h"
#include "progression/UpgradeManager.h"

void MilestoneUpgradeManager::Awake() {
    if (RegisterInstance(this)) SetCurrent(this);
}

void MilestoneUpgradeManager::OnDestroy() {
    UnregisterInstance(this);
    ClearCurrent(this);
}

int MilestoneUpgradeManager::CurrentStartingPlanetLevel() {
    MilestoneUpgradeManager* h = Instance();
    return h ? h->StartingPlanetLevel() : 0;
}

void MilestoneUpgradeManager::AddUpgrade(const Upgrade& toAdd) {
    upgradesUnlocked.push_back(toAdd);
    if (upgradeDisplay) upgradeDisplay->UpdateDisplay(toAdd.Type(), toAdd.Amount());
}

float MilestoneUpgradeManager::PrestigeMultiplierFor(int level) {
    // 2^s, then single precision: 1 + 2^s x 0.5.
    std::int32_t power = progression::StartingLevelFactor(level);
    return 1.0f + static_cast<float>(power) * 0.5f;
}

void MilestoneUpgradeManager::ApplyPrestigeMultiplier() const {
    if (ResourceManager* ledger = resourceManager.get())
        ledger->SetPrestigeGenerationMultiplier(PrestigeMultiplierFor(startingPlanetLevel));
}

void MilestoneUpgradeManager::IncreaseStartingLevel() {
    startingPlanetLevel += 1;
    // The ledger's reset starts the run with start amount x 5^s of Matter. The reset raises no
    // update; the multiplier's change after it does, so the readouts show the new Matter.
    if (ResourceManager* ledger = resourceManager.get()) ledger->Reset();
    ApplyPrestigeMultiplier();
}

void MilestoneUpgradeManager::Save(SaveDataWrapper& saveData) {
    std::string text;
    for (std::size_t i = 0; i < upgradesUnlocked.size(); ++i) {
        if (i > 0) text += ":";
        text += eng::FormatInt(static_cast<std::int32_t>(upgradesUnlocked[i].Type()));
        text += ",";
        text += eng::FormatFloat(upgradesUnlocked[i].Amount());
    }
    saveData.Add("persistentUpgrades", text);
    saveData.Add("startingPlanetLevel", static_cast<std::int32_t>(startingPlanetLevel));
}

bool MilestoneUpgradeManager::IsSavedUpgrade(int type, float amount) {
    // A milestone carries one kind and a small non-negative amount; far larger amounts would
    // overflow the effects (a planet count beyond any whole number).
    bool single = false;
    for (UpgradeType flag : kUpgradeFlags)
        single = single || type == static_cast<int>(flag);
    return single && std::isfinite(amount) && amount >= 0.0f && amount <= kMaxUpgradeAmount;
}

int MilestoneUpgradeManager::HighestStartingLevel() const {
    // The shop's window of planetRange levels must stay inside the planet list.
    int highest = kMaxStartingPlanetLevel;
    if (ProgressionData* data = PlanetBehaviour::PlanetProgressionData)
        highest = std::min(highest, data->GetNumberOfLevels() - planetRange);
    return std::max(highest, 0);
}

void MilestoneUpgradeManager::Load(LoadDataWrapper loadedData) {
    std::string text;
    if (saved::Text(loadedData, "persistentUpgrades", text)) {
        UpgradeManager* manager = UpgradeManager::Instance();
        std::vector<std::string_view> fields;
        saved::ForEachEntry("persistentUpgrades", text, ':', [&](std::string_view entry) {
            eng::Log::Info(std::string(entry));
            int type = 0;
            float amount = 0.0f;
            if (!saved::Fields(entry, ',', 2, fields) || !eng::ParseInt(fields[0], type) ||
                !saved::Amount(fields[1], amount) || !IsSavedUpgrade(type, amount))
                return false;
            AddUpgrade(Upgrade(static_cast<UpgradeType>(type), amount));
            if (manager) manager->ApplyUpgrades(static_cast<UpgradeType>(type), amount, true);
            return true;
        });
    }
    if (loadedData.HasTag("startingPlanetLevel")) {
        // A value of another kind or out of range is a bad value: it loads as 0 alone (clamped,
        // a broken 99 would give the best level and raise the best planet with it).
        const auto* saved =
            std::get_if<std::int32_t>(loadedData.data().Find("startingPlanetLevel"));
        const bool inRange = saved && *saved >= 0 && *saved <= HighestStartingLevel();
        startingPlanetLevel = inRange ? *saved : 0;
        if (!inRange)
            saved::LogBadValue(
                "startingPlanetLevel", saved ? eng::FormatInt(*saved) : "(not a whole number)",
                "the starting planet level is " + eng::FormatInt(startingPlanetLevel));
        // Loading keeps the Matter; only the multiplier is rebuilt.
        if (startingPlanetLevel > 0) ApplyPrestigeMultiplier();
        if (StatTracking* stats = statTracking.get()) {
            if (stats->GetStat("MaxPlanetLevel") < startingPlanetLevel)
                stats->SetStat("MaxPlanetLevel", startingPlanetLevel);
        }
    }
}

void MilestoneUpgradeManager::LoadDefault() {
    upgradesUnlocked.clear();
}

void MilestoneUpgradeManager::ReportState(nlohmann::json& state) const {
    nlohmann::json upgrades = nlohmann::json::array();
    for (const Upgrade& u : upgradesUnlocked)
        // The amount as saved ("0.1"), not its widened binary value.
        upgrades.push_back(
            {{"type", UpgradeTypeName(u.Type())},
             {"amount", std::strtod(eng::FormatFloat(u.Amount()).c_str(), nullptr)}});
    state["persistentUpgrades"] = {{"startingPlanetLevel", startingPlanetLevel},
                                   {"maxPlanetLevel", MaxPlanetLevel()},
                                   {"upgrades", std::move(upgrades)}};
}
