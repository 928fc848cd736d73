#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

// Named statistics that outlive runs, with one change event per statistic. The planet counts
// and the highest level follow the game events (PlanetSpawned, PlanetsMerged).
class StatTracking : public eng::Component,
                     public eng::SingleInstance<StatTracking>,
                     public ISaveLoad,
                     public eng::IStateReporter {
    ENG_COMPONENT(StatTracking)
public:
    // Raised with the statistic's new value.
    using StatChanged = eng::Event<double>;
    using StatHandler = std::function<void(double newValue)>;

    // Set in the scene; the order decides the order of the saved entries.
    std::vector<std::string> TrackedStats;
    std::map<std::string, double> statDictionary;
    std::map<std::string, StatChanged> eventDictionary;

    // Untracked names log "Stat not tracked."; reads give 0 and changes do nothing.
    double GetStat(const std::string& statName) const;
    void ModifyStat(const std::string& toModify, double changeAmount);
    void SetStat(const std::string& toSet, double value);
    // An empty connection for an untracked name.
    [[nodiscard]] eng::Connection SubscribeToStatChangeEvent(const std::string& toListenFor,
                                                             StatHandler handler);

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsTracked(const std::string& name) const;
    void CountPlanet(const char* counter, int level);

    GameEvents::Subscription spawned_, merged_;
};
