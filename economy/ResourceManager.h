#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/IResettable.h"
#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

class IncomeSource;

// Index into the ledger's amounts.
enum class Resource : std::int32_t { Matter = 0, Antimatter = 1, Plasma = 2 };

// The ledger: amounts of the three resources, the Matter production rate and its multipliers.
class ResourceManager : public eng::Component,
                        public eng::SingleInstance<ResourceManager>,
                        public ISaveLoad,
                        public IResettable,
                        public eng::IStateReporter {
    ENG_COMPONENT(ResourceManager)
public:
    static constexpr int ResourceCount = 3;

    std::array<double, ResourceCount> startingResources{};
    std::array<double, ResourceCount> resourceAmount{};
    // Matter a level-0 planet yields per production step; level L yields this times 2^L.
    double baseResourceGeneration = 0.0;
    // Summed rate of the orbiting planets before multipliers (Matter per second).
    double resourceGenerationRate = 0.0;
    float resourceGenerationMultiplier = 1.0f;
    float temporaryRateMultiplier = 1.0f;
    float prestigeMultiplier = 1.0f;

    // Something in the ledger changed (amounts, rate or a multiplier).
    eng::Event<> OnResourceUpdate;
    eng::Event<double, Resource> OnResourceAdded;
    eng::Event<double, Resource> OnResourceRemoved;

    ResourceManager() { resourceAmount = startingResources; }
    double GetResourceAmount(Resource type) const;
    double GetResourceRateForLevel(int level) const;
    double GetOutputForSeconds(double numberOfSeconds) const;
    double GetGenerationRate() const;
    float GetMultiplier() const;

    void AddResource(double amount, Resource type);
    // Matter with a single-precision amount (the debug panel).
    void AddResource(float amount);
    bool RemoveResource(double amount, Resource type);
    void GenerateResource(int level);

    void AddToResourceGenerationRate(int level, float rate);
    void RemoveFromResourceGenerationRate(int level, float rate);
    void ResetGenerationRate();

    void ModifyResourceGenerationMultiplier(float amount);
    void ModifyTemporaryGenerationMultiplier(float amount);
    void SetPrestigeGenerationMultiplier(float value);

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void Reset() override;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Connection planetAdded_;
    eng::Connection planetRemoved_;
};
