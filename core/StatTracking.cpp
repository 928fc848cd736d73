/*
 * Keeps named running numbers up to date and tells listeners when one changes. Awake fills both
 * dictionaries from TrackedStats and subscribes to the planet events, whose handlers go through
 * CountPlanet into ModifyStat and SetStat; those store the value first and then raise that
 * statistic's event. Save writes the values as one text, and Load feeds them back through SetStat,
 * so listeners hear about restored values too.
 */
#include "core/StatTracking.h"

#include <string_view>
#include <vector>

#include "core/SavedText.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"

namespace {
constexpr const char* kStatsTag = "Stats";
constexpr const char* kNotTracked = "Stat not tracked.";
}  // namespace

void StatTracking::Awake() {
    // On false nothing below runs, so an instance that was not registered has no tracked names and
    // does not count planets.
    if (!RegisterInstance(this)) return;
    for (const std::string& name : TrackedStats) {
        statDictionary[name] = 0.0;
        // Indexing alone creates the event, and IsTracked looks for this entry: without it the
        // name would count as untracked.
        eventDictionary[name];
    }
    GameEvents& events = GameEvents::Of(engine());
    events.Subscribe<PlanetSpawned>(
        spawned_, [this](const PlanetSpawned& e) { CountPlanet("PlanetsSpawned", e.level); });
    events.Subscribe<PlanetsMerged>(
        merged_, [this](const PlanetsMerged& e) { CountPlanet("MergesCompleted", e.level); });
}

void StatTracking::OnDestroy() {
    spawned_.Reset();
    merged_.Reset();
    UnregisterInstance(this);
}

void StatTracking::CountPlanet(const char* counter, int level) {
    ModifyStat(counter, 1.0);
    // A high-water mark: with 4 stored, a level 5 planet raises it to 5, while a level 3 one
    // changes nothing and raises no event.
    if (GetStat("MaxPlanetLevel") < level) SetStat("MaxPlanetLevel", level);
}

bool StatTracking::IsTracked(const std::string& name) const {
    if (eventDictionary.count(name)) return true;
    eng::Log::Warning(kNotTracked);
    return false;
}

double StatTracking::GetStat(const std::string& statName) const {
    if (!IsTracked(statName)) return 0.0;
    auto it = statDictionary.find(statName);
    return it == statDictionary.end() ? 0.0 : it->second;
}

void StatTracking::ModifyStat(const std::string& toModify, double changeAmount) {
    if (!IsTracked(toModify)) return;
    double& value = statDictionary[toModify];
    value += changeAmount;
    eventDictionary[toModify].Invoke(value);
}

void StatTracking::SetStat(const std::string& toSet, double value) {
    if (!IsTracked(toSet)) return;
    statDictionary[toSet] = value;
    eventDictionary[toSet].Invoke(value);
}

eng::Connection StatTracking::SubscribeToStatChangeEvent(const std::string& toListenFor,
                                                         StatHandler handler) {
    if (!IsTracked(toListenFor)) return {};
    return eventDictionary[toListenFor].Subscribe(std::move(handler));
}

void StatTracking::Save(SaveDataWrapper& saveData) {
    std::string text;
    for (const std::string& name : TrackedStats) {
        // The text takes the form name,value;name,value, so a tracked name must contain neither
        // separator, or Load could not split it back.
        if (!text.empty()) text += ';';
        auto it = statDictionary.find(name);
        text += name;
        text += ',';
        text += eng::FormatDouble(it == statDictionary.end() ? 0.0 : it->second);
    }
    saveData.Add(kStatsTag, text);
}

void StatTracking::Load(LoadDataWrapper loadedData) {
    std::string text;
    if (!saved::Text(loadedData, kStatsTag, text)) return;
    std::vector<std::string_view> fields;
    // Statistics are counts and levels: finite and never negative.
    saved::ForEachEntry(kStatsTag, text, ';', [&](std::string_view entry) {
        double value = 0.0;
        if (!saved::Fields(entry, ',', 2, fields) || fields[0].empty() ||
            !saved::Amount(fields[1], value))
            return false;
        const std::string name(fields[0]);
        statDictionary[name] = value;
        SetStat(name, value);
        return true;
    });
}

void StatTracking::LoadDefault() {
    // Only the highest level goes back to 0; the other statistics keep what they hold.
    SetStat("MaxPlanetLevel", 0.0);
}

void StatTracking::ReportState(nlohmann::json& state) const {
    nlohmann::json stats = nlohmann::json::object();
    for (const std::string& name : TrackedStats) {
        // Looked up directly and not through GetStat, so a missing name reports 0 without a log
        // line.
        auto it = statDictionary.find(name);
        stats[name] = it == statDictionary.end() ? 0.0 : it->second;
    }
    state["stats"] = std::move(stats);
}
