#pragma once
// Keeps the milestone upgrades and the starting planet level for every later run, and re-applies
// them whenever a play scene loads (formerly MilestoneUpgradeManager).
#include <vector>

#include "core/ISaveLoad.h"
#include "core/RunState.h"
#include "planets/PlanetRules.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "progression/Upgrade.h"

class UpgradeTotalsPanel;
class ResourceManager;
class StatTracking;

class MilestoneUpgradeManager : public eng::Component,
                                public eng::SingleInstance<MilestoneUpgradeManager>,
                                public ISaveLoad,
                                public RunState,
                                public eng::IStateReporter {
    ENG_COMPONENT(MilestoneUpgradeManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<StatTracking> statTracking;
    // May be absent; updated for each recorded upgrade.
    UpgradeTotalsPanel* upgradeDisplay = nullptr;
    // Width of the playable level range above the starting level.
    int planetRange = planets::kPlanetRange;
    // No milestone comes near this amount; a saved one above it is refused.
    static constexpr float kMaxUpgradeAmount = 1000.0f;
    // The highest starting planet level: the solar levels of the central content may not give
    // more, and the planet list holds at least this plus planetRange levels (both checked at
    // start). Well inside the 32-bit shift of 2^s.
    static constexpr int kMaxStartingPlanetLevel = 25;

    void Awake() override;
    void OnDestroy() override;

    // Records a milestone upgrade.
    void AddUpgrade(const Upgrade& toAdd);
    // One solar level up: raises the starting level, the prestige multiplier and resets Matter.
    void IncreaseStartingLevel();

    int StartingPlanetLevel() const override { return startingPlanetLevel; }
    int PlanetRange() const override { return planetRange; }
    int MaxPlanetLevel() const { return startingPlanetLevel + planetRange; }
    const std::vector<Upgrade>& UpgradesUnlocked() const { return upgradesUnlocked; }

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    // "persistentUpgrades": the starting and highest planet levels and every milestone earned.
    void ReportState(nlohmann::json& state) const override;

    // The starting level with no handler in the scene (tests, early start-up).
    static int CurrentStartingPlanetLevel();
    // 1 + 2^level x 0.5, the ledger's prestige multiplier for a starting level.
    static float PrestigeMultiplierFor(int level);

    // A saved milestone the game could have earned: one known kind, a finite amount in range.
    static bool IsSavedUpgrade(int type, float amount);
    // The highest starting level the game plays: kMaxStartingPlanetLevel, lower when this
    // scene's planet list is shorter.
    int HighestStartingLevel() const;

private:
    void ApplyPrestigeMultiplier() const;

    std::vector<Upgrade> upgradesUnlocked;
    int startingPlanetLevel = 0;
};
