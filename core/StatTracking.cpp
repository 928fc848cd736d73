#include "core/StatTracking.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "platform/Log.h"
#include "platform/save/NumberText.h"

namespace {
constexpr const char* kStatsTag = "Stats";
constexpr const char* kNotTracked = "Stat not tracked.";
}  // namespace

void StatTracking::Awake() {
    if (!RegisterInstance(this)) return;
    for (const std::string& name : TrackedStats) {
        statDictionary[name] = 0.0;
        eventDictionary[name];
    }
}

void StatTracking::OnDestroy() {
    UnregisterInstance(this);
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

eng::EventHandle StatTracking::SubscribeToStatChangeEvent(const std::string& toListenFor,
                                                          StatHandler handler) {
    if (!IsTracked(toListenFor)) return 0;
    return eventDictionary[toListenFor].Subscribe(std::move(handler));
}

void StatTracking::UnsubscribeFromStatChangeEvent(const std::string& toListenFor,
                                                  eng::EventHandle handle) {
    if (!IsTracked(toListenFor)) return;
    eventDictionary[toListenFor].Unsubscribe(handle);
}

void StatTracking::Save(SaveDataWrapper& saveData) {
    std::string text;
    for (const std::string& name : TrackedStats) {
        if (!text.empty()) text += ';';
        auto it = statDictionary.find(name);
        text += name;
        text += ',';
        text += eng::FormatDouble(it == statDictionary.end() ? 0.0 : it->second);
    }
    saveData.Add(kStatsTag, text);
}

void StatTracking::Load(LoadDataWrapper loadedData) {
    if (!loadedData.HasTag(kStatsTag)) return;
    const std::string text = loadedData.LoadData<std::string>(kStatsTag, "");
    if (text.empty()) return;
    const std::string_view all(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find(';', start);
        const std::string_view entry =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t comma = entry.find(',');
        double value = 0.0;
        // Entries before a bad one stay loaded; the save manager logs the failure.
        if (comma == std::string_view::npos ||
            entry.find(',', comma + 1) != std::string_view::npos ||
            !eng::ParseDouble(entry.substr(comma + 1), value) || !std::isfinite(value))
            throw std::runtime_error("malformed Stats entry \"" + std::string(entry) + "\"");
        const std::string name(entry.substr(0, comma));
        statDictionary[name] = value;
        SetStat(name, value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void StatTracking::LoadDefault() {
    SetStat("MaxPlanetLevel", 0.0);
}

void StatTracking::ReportState(nlohmann::json& state) const {
    nlohmann::json stats = nlohmann::json::object();
    for (const std::string& name : TrackedStats) {
        auto it = statDictionary.find(name);
        stats[name] = it == statDictionary.end() ? 0.0 : it->second;
    }
    state["stats"] = std::move(stats);
}
