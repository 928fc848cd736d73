/*
 * Holds the resource amounts and turns planet levels into Matter. Planet events from the income
 * source raise and lower resourceGenerationRate, and the readers multiply that rate on its way
 * out; GenerateResource instead pays one planet's yield straight from its level. AddResource,
 * RemoveResource and GenerateResource store the new amount before they raise their events, so
 * listeners read the new balance. Save and Load carry the amounts alone, not the rate or the
 * multipliers.
 */
#include "economy/ResourceManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <variant>

#include "core/RunState.h"
#include "core/SavedText.h"
#include "economy/EconomyRules.h"
#include "economy/IncomeSource.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"

namespace {

constexpr const char* kResourcesTag = "resources";

float PowerOfTwo(int level) {
    return economy::LevelYieldFactor(level);
}

}  // namespace

void ResourceManager::Awake() {
    if (!RegisterInstance(this)) return;
    // The constructor copied startingResources while they were still zero; values set since then
    // take effect here.
    resourceAmount = startingResources;
}

void ResourceManager::Start() {
    // An instance that is not the registered one must not follow the planet events.
    if (Instance() != this) return;
    if (IncomeSource* solar = IncomeSource::Current()) {
        planetAdded_ = solar->PlanetAdded.Subscribe(
            [this](int level, float rate) { AddToResourceGenerationRate(level, rate); });
        planetRemoved_ = solar->PlanetRemoved.Subscribe(
            [this](int level, float rate) { RemoveFromResourceGenerationRate(level, rate); });
    }
    // Brings displays that subscribed before this point up to date; later ones draw themselves
    // when they start.
    OnResourceUpdate.Invoke();
}

void ResourceManager::OnDestroy() {
    planetAdded_.Reset();
    planetRemoved_.Reset();
    UnregisterInstance(this);
}

// --- reading ---------------------------------------------------------------------------------

double ResourceManager::GetResourceAmount(Resource type) const {
    // A negative enum value turns into a huge index here, so the single upper bound check rejects
    // it too.
    const auto i = static_cast<std::size_t>(type);
    return i < resourceAmount.size() ? resourceAmount[i] : 0.0;
}

// One planet's yield per production step without the temporary multiplier: base 1, level 3 and
// multipliers 1.5 and 2 give 1 * 8 * 1.5 * 2 = 24.
double ResourceManager::GetResourceRateForLevel(int level) const {
    return baseResourceGeneration * static_cast<double>(PowerOfTwo(level)) *
           static_cast<double>(resourceGenerationMultiplier) *
           static_cast<double>(prestigeMultiplier);
}

// Whole Matter for a span of time, rounded down and without the temporary multiplier: a rate of
// 2.5 over 3 seconds with multipliers of 1 is 7.5, so 7.
double ResourceManager::GetOutputForSeconds(double numberOfSeconds) const {
    return std::floor(resourceGenerationRate * static_cast<double>(resourceGenerationMultiplier) *
                      static_cast<double>(prestigeMultiplier) * numberOfSeconds);
}

// Unlike GetOutputForSeconds, this counts the temporary multiplier and keeps fractions.
double ResourceManager::GetGenerationRate() const {
    return resourceGenerationRate * static_cast<double>(resourceGenerationMultiplier) *
           static_cast<double>(prestigeMultiplier) * static_cast<double>(temporaryRateMultiplier);
}

float ResourceManager::GetMultiplier() const {
    return resourceGenerationMultiplier * prestigeMultiplier;
}

// --- amounts ---------------------------------------------------------------------------------

void ResourceManager::AddResource(double amount, Resource type) {
    const auto i = static_cast<std::size_t>(type);
    if (i >= resourceAmount.size()) {
        eng::Log::Warning("Unknown resource type " + eng::FormatInt(static_cast<long long>(type)));
        return;
    }
    resourceAmount[i] += amount;
    OnResourceUpdate.Invoke();
    OnResourceAdded.Invoke(amount, type);
}

void ResourceManager::AddResource(float amount) {
    AddResource(static_cast<double>(amount), Resource::Matter);
}

bool ResourceManager::RemoveResource(double amount, Resource type) {
    const auto i = static_cast<std::size_t>(type);
    if (i >= resourceAmount.size()) return false;
    // All or nothing: a short balance stays untouched and raises no event, while an amount equal
    // to the balance is allowed and leaves 0.
    if (resourceAmount[i] < amount) return false;
    resourceAmount[i] -= amount;
    OnResourceUpdate.Invoke();
    OnResourceRemoved.Invoke(amount, type);
    return true;
}

// Pays one production step of a single planet with all three multipliers, the temporary one
// included. It must stay in line with GetResourceRateForLevel, which has the same product without
// the temporary one.
void ResourceManager::GenerateResource(int level) {
    const double amount = baseResourceGeneration * static_cast<double>(PowerOfTwo(level)) *
                          static_cast<double>(resourceGenerationMultiplier) *
                          static_cast<double>(prestigeMultiplier) *
                          static_cast<double>(temporaryRateMultiplier);
    resourceAmount[static_cast<std::size_t>(Resource::Matter)] += amount;
    OnResourceUpdate.Invoke();
    OnResourceAdded.Invoke(amount, Resource::Matter);
}

// --- rate and multipliers ----------------------------------------------------------------------

void ResourceManager::AddToResourceGenerationRate(int level, float rate) {
    // With base 1, a level 2 planet at ring rate 0.5 adds 1 * 4 * 0.5 = 2. Removal subtracts the
    // same product, so it has to be given the level and rate the planet was added with, or a
    // remainder stays in the rate.
    resourceGenerationRate +=
        baseResourceGeneration * static_cast<double>(PowerOfTwo(level)) * static_cast<double>(rate);
    OnResourceUpdate.Invoke();
}

void ResourceManager::RemoveFromResourceGenerationRate(int level, float rate) {
    resourceGenerationRate -=
        baseResourceGeneration * static_cast<double>(PowerOfTwo(level)) * static_cast<double>(rate);
    OnResourceUpdate.Invoke();
}

void ResourceManager::ResetGenerationRate() {
    // Raises no event; listeners see the zero rate with the next update.
    resourceGenerationRate = 0.0;
}

void ResourceManager::ModifyResourceGenerationMultiplier(float amount) {
    // The amount is added, not multiplied: 0.5 takes a multiplier of 1 to 1.5, and passing -0.5
    // later takes it back.
    resourceGenerationMultiplier += amount;
    OnResourceUpdate.Invoke();
}

void ResourceManager::ModifyTemporaryGenerationMultiplier(float amount) {
    temporaryRateMultiplier += amount;
    OnResourceUpdate.Invoke();
}

void ResourceManager::SetPrestigeGenerationMultiplier(float value) {
    const double oldFactor =
        static_cast<double>(resourceGenerationMultiplier) * static_cast<double>(prestigeMultiplier);
    const double newFactor =
        static_cast<double>(resourceGenerationMultiplier) * static_cast<double>(value);
    if (oldFactor != 0.0) {
        resourceGenerationRate = resourceGenerationRate / oldFactor * newFactor;
    } else {
        // Dividing by zero would poison the rate for good; the solar system rebuilds it anyway.
        eng::Log::Warning("Generation multiplier is 0; the production rate was not rescaled.");
    }
    prestigeMultiplier = value;
    OnResourceUpdate.Invoke();
}

// --- saving ----------------------------------------------------------------------------------

void ResourceManager::Save(SaveDataWrapper& saveData) {
    std::string text;
    // Amounts are stored by position in the order of the Resource enum, so reordering its values
    // would change what existing saves mean.
    for (std::size_t i = 0; i < resourceAmount.size(); ++i) {
        if (i) text += ',';
        text += eng::FormatDouble(resourceAmount[i]);
    }
    saveData.Add(kResourcesTag, text);
}

void ResourceManager::Load(LoadDataWrapper loadedData) {
    // Without the tag the current amounts stay and no event is raised.
    if (!loadedData.HasTag(kResourcesTag)) return;
    std::string text;
    const bool isText = saved::Text(loadedData, kResourcesTag, text);
    const std::vector<std::string_view> parts =
        isText ? saved::Split(text, ',') : std::vector<std::string_view>();
    // Each amount is judged alone: "100,x" restores Matter as 100, then Antimatter (unreadable)
    // and Plasma (missing) fall back to their starting amounts. Extra parts are ignored. A tag
    // that is not text yields no parts, so all the amounts fall back without a log line for each.
    for (std::size_t i = 0; i < resourceAmount.size(); ++i) {
        // Amounts are never negative and always finite; anything else is a damaged value.
        if (i < parts.size() && saved::Amount(parts[i], resourceAmount[i])) continue;
        if (isText)
            saved::LogBadValue(
                std::string(kResourcesTag) + " " + eng::FormatInt(static_cast<long long>(i)),
                i < parts.size() ? parts[i] : std::string_view("(missing)"),
                "the starting amount is used");
        resourceAmount[i] = startingResources[i];
    }
    OnResourceUpdate.Invoke();
}

// Leaves the amounts alone; Awake is what fills in the starting ones.
void ResourceManager::LoadDefault() {}

void ResourceManager::Reset() {
    const int level = RunState::CurrentStartingPlanetLevel();
    // Only Matter is set again; Antimatter and Plasma carry over. With 10 starting Matter and
    // starting level 2 the factor is 5^2 = 25, so the run begins with 250.
    const float factor = std::pow(economy::kLevelPriceFactor, static_cast<float>(level));
    resourceAmount[static_cast<std::size_t>(Resource::Matter)] =
        startingResources[static_cast<std::size_t>(Resource::Matter)] * static_cast<double>(factor);
}

void ResourceManager::ReportState(nlohmann::json& state) const {
    state["resources"] = {{"matter", resourceAmount[0]},
                          {"antimatter", resourceAmount[1]},
                          {"plasma", resourceAmount[2]}};
    state["rate"] = GetGenerationRate();
    state["multiplier"] = GetMultiplier();
}
