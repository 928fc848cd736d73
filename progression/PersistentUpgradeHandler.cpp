/*
 * Records permanent upgrades and a starting planet level, and writes both to the save as text and
 * a number. Loading rebuilds the list entry by entry and passes each effect to UpgradeManager,
 * then restores the level and the ledger's prestige multiplier derived from it. The list and the
 * level are the shared state: AddUpgrade extends the one, IncreaseStartingLevel raises the other.
 */
#include "progression/PersistentUpgradeHandler.h"

#include <stdexcept>
#include <string>

#include "core/StatTracking.h"
#include "economy/ResourceManager.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"
#include "progression/TextSplit.h"
#include "progression/UpgradeDisplay.h"
#include "progression/UpgradeManager.h"

void PersistentUpgradeHandler::Awake() {
    RegisterInstance(this);
}

void PersistentUpgradeHandler::OnDestroy() {
    UnregisterInstance(this);
}

int PersistentUpgradeHandler::CurrentStartingPlanetLevel() {
    PersistentUpgradeHandler* h = Instance();
    return h ? h->StartingPlanetLevel() : 0;
}

void PersistentUpgradeHandler::AddUpgrade(const Upgrade& toAdd) {
    upgradesUnlocked.push_back(toAdd);
    if (upgradeDisplay) upgradeDisplay->UpdateDisplay(toAdd.Type(), toAdd.Amount());
}

// Level 0 gives 1 + 1 x 0.5 = 1.5, and level 3 gives 1 + 8 x 0.5 = 5.
float PersistentUpgradeHandler::PrestigeMultiplierFor(int level) {
    // 2^s as a 32-bit shift, then single precision: 1 + 2^s x 0.5.
    std::int32_t power = static_cast<std::int32_t>(1u << (static_cast<unsigned>(level) & 31u));
    return 1.0f + static_cast<float>(power) * 0.5f;
}

void PersistentUpgradeHandler::ApplyPrestigeMultiplier() const {
    if (ResourceManager* ledger = ResourceManager::Instance())
        ledger->SetPrestigeGenerationMultiplier(PrestigeMultiplierFor(startingPlanetLevel));
}

void PersistentUpgradeHandler::IncreaseStartingLevel() {
    // Raised first, because ApplyPrestigeMultiplier reads the new level from this field.
    startingPlanetLevel += 1;
    ApplyPrestigeMultiplier();
    // The ledger's reset starts the run with start amount x 5^s of Matter.
    if (ResourceManager* ledger = ResourceManager::Instance()) ledger->Reset();
}

// Entries are joined by ':' and their type and amount by ',', so types 1 and 4 might give
// "1,0.1:4,0.5". Load splits on the same two characters.
void PersistentUpgradeHandler::Save(SaveDataWrapper& saveData) {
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

void PersistentUpgradeHandler::Load(LoadDataWrapper loadedData) {
    if (loadedData.HasTag("persistentUpgrades")) {
        std::string text = loadedData.LoadData("persistentUpgrades", "");
        UpgradeManager* manager = UpgradeManager::Instance();
        for (const std::string& entry : progression::Split(text, ':')) {
            if (entry.empty()) continue;
            eng::Log::Info(entry);
            std::vector<std::string> parts = progression::Split(entry, ',');
            int type = 0;
            float amount = 0.0f;
            // The size test comes first, so that parts[0] and parts[1] exist when they are parsed.
            if (parts.size() < 2 || !eng::ParseInt(parts[0], type) ||
                !eng::ParseFloat(parts[1], amount))
                throw std::runtime_error("Malformed persistent upgrade entry: " + entry);
            AddUpgrade(Upgrade(static_cast<UpgradeType>(type), amount));
            // AddUpgrade only records and displays; the effect itself comes back through this
            // call, when there is a manager.
            if (manager) manager->ApplyUpgrades(static_cast<UpgradeType>(type), amount, true);
        }
    }
    if (loadedData.HasTag("startingPlanetLevel")) {
        std::int32_t level = loadedData.LoadData<std::int32_t>("startingPlanetLevel", 0);
        if (level < 0) {
            eng::Log::Warning("Negative starting planet level " + eng::FormatInt(level) +
                              " read as 0");
            level = 0;
        }
        startingPlanetLevel = level;
        // Loading keeps the Matter; only the multiplier is rebuilt.
        if (startingPlanetLevel > 0) ApplyPrestigeMultiplier();
        if (StatTracking* stats = StatTracking::Instance()) {
            // The statistic is only ever raised here: with level 5, a stored 3 becomes 5 and a
            // stored 7 stays.
            if (stats->GetStat("MaxPlanetLevel") < startingPlanetLevel)
                stats->SetStat("MaxPlanetLevel", startingPlanetLevel);
        }
    }
}

void PersistentUpgradeHandler::LoadDefault() {
    upgradesUnlocked.clear();
}
