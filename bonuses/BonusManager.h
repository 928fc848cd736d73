#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bonuses/AdAccess.h"
#include "bonuses/BonusType.h"
#include "core/ISaveLoad.h"
#include "platform/Commands.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

namespace eng {
class Button;
class GameObject;
class Transform;
}  // namespace eng
class BonusBehaviour;
class BonusHotspot;
class BonusDisplay;
class NodeManager;
class Spinner;
class ShootingStarBehaviour;
class ShopBehaviour;
class SpaceshipBehaviour;
class Timer;
class WormholeBehaviour;
class ResourceManager;
class GameStateManager;
class SolarSystemManager;
class SaveManager;
class MessageHandler;

// Decides when the next bonus comes and which, puts out its carrier, fills the offer panel when
// the carrier is tapped and applies the chosen effect through the manager that owns it. Also
// runs the extra production boost an advert buys, and saves it.
class BonusManager : public eng::Component,
                     public eng::SingleInstance<BonusManager>,
                     public ISaveLoad,
                     public eng::ICommandProvider,
                     public eng::IStateReporter {
    ENG_COMPONENT(BonusManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<SolarSystemManager> solarSystem;
    eng::Ref<SaveManager> saveManager;
    eng::Ref<MessageHandler> messageHandler;
    static constexpr float kFirstSpawnDelay = 30.0f;
    static constexpr float kExtraBoostSeconds = 900.0f;
    static constexpr float kExtraBoostAmount = 0.5f;
    static inline const std::string kSaveTag = "ExtraBoostData";

    // From content/bonuses.json.
    float minSpawnDelay = 0.0f;
    float maxSpawnDelay = 0.0f;
    WormholeBehaviour* wormholeTemplate = nullptr;
    SpaceshipBehaviour* spaceshipTemplate = nullptr;
    ShootingStarBehaviour* shootingStar = nullptr;
    // The spinner screen covers the sun: a ship that comes out there circles the spinner on its
    // stage (this centre, drawn on `stageLayer`, at most `stageMaxDistance` out) and is tapped
    // through the hotspot on the spinner's picture.
    eng::Transform* stageShipCentre = nullptr;
    BonusHotspot* stageShipHotspot = nullptr;
    int stageLayer = 0;
    float stageMaxDistance = 0.0f;
    Spinner* spinner = nullptr;
    BonusDisplay* bonusUI = nullptr;
    ShopBehaviour* shop = nullptr;
    NodeManager* nodes = nullptr;
    AdAccess ads;

    float bonusMultiplier = 1.0f;
    double nextSpawnTime = 0.0;
    bool activeBonus = false;

    // Extra boost.
    eng::GameObject* extraBonusUI = nullptr;
    eng::Button* extraBoostButton = nullptr;
    Timer* extraBoostTimer = nullptr;
    eng::GameObject* extraBoostIndicator = nullptr;
    std::vector<std::string> extraBoostIcons;
    std::optional<OptionalBonusType> extraBoost;

    BonusBehaviour* GetCurrentBonus() const { return currentBonus_.get(); }
    // The kind of the bonus out (or last out).
    BonusType CurrentKind() const { return currentKind_; }

    // Puts out a bonus now: draws a kind for the base state and makes its carrier. With no free
    // node a wormhole kind makes nothing, and the next frame draws again.
    void SpawnBonus();
    // The same with a chosen kind (the headless `bonus spawn`); false when nothing came out.
    bool SpawnBonus(BonusType type);
    void IncreaseBonusMultiplier(float amount);

    // The extra boost panel's advert button.
    void ActivateExtraBoostWithAd(int toActivate);
    void ActivateExtraBoost(int toActivate);
    float ExtraBoostSecondsLeft() const;

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override {}

    // `tap bonus` (a real tap on the carrier) and `bonus spawn KIND`.
    void ProvideCommands(eng::CommandTable& table) override;
    // "bonus": active, kind, carrier, nextSpawnTime, multiplier, extraBoost (seconds left).
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    double Now() const;
    // The scheduling step every offer's action runs first.
    void ScheduleNext();
    BonusBehaviour* MakeCarrier(BonusType type);
    SpaceshipBehaviour* MakeStageShip();
    void KeepShipOnScreen();
    void OpenOffer(BonusType type, BonusBehaviour* carrier);
    void Resolve(BonusType type, BonusBehaviour* carrier, bool adWatched, AdResult result,
                 int spawnLevel, bool& taken);
    void ApplyEffect(BonusType type, bool adWatched, int spawnLevel);
    void EndExtraBoost();
    void Message(const std::string& text) const;
    void SaveReward();

    eng::Ref<BonusBehaviour> currentBonus_;
    BonusType currentKind_ = BonusType::ResourceAmount;
};
