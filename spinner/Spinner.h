#pragma once
#include <string>
#include <vector>

#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

namespace eng {
class GameObject;
class ParticleSystem;
class RectTransform;
}  // namespace eng
class ProgressionData;
class GameStateManager;
class ResourceManager;
class AudioManager;
class ObjectPool;

// The spinner (formerly RotationGenerator): a planet the player spins with horizontal swipes.
// Swipes add angular speed, the spin decays back to a slow idle turn, and every 360 degrees turned
// pays Matter. Angles in degrees, speeds in degrees per second, times in seconds.
class Spinner : public eng::Component,
                public eng::SingleInstance<Spinner>,
                public eng::IBeginDragHandler,
                public eng::IDragHandler,
                public eng::IEndDragHandler,
                public ISaveLoad,
                public eng::IStateReporter {
    ENG_COMPONENT(Spinner)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<AudioManager> audioManager;
    eng::Ref<ObjectPool> objectPool;
    ProgressionData* progressionData = nullptr;

    std::vector<eng::ParticleSystem*> spinningParticles;
    std::vector<eng::ParticleSystem*> maxChargeParticles;
    eng::GameObject* indicator = nullptr;
    std::string boostIcon;
    std::string frenzyIcon;
    eng::GameObject* model = nullptr;

    bool spinning = false;
    bool frenzy = false;
    float speed = 0.0f;
    float defaultSpeed = 0.0f;
    float startMaxSpeed = 0.0f;
    float maxSpeed = 0.0f;  // startMaxSpeed times the upgrades' multiplier
    float previousPointerX = 0.0f;
    float baseResourceGeneration = 0.0f;
    // A turn also pays this many seconds of what the rings make, so the spinner keeps pace with
    // the run instead of fading to nothing once the rings pay millions.
    float ringSecondsPerTurn = 0.0f;
    float decayTime = 0.0f;
    float timer = 0.0f;
    float endSpeed = 0.0f;
    float angleTotal = 0.0f;
    float lastSwipeTime = 0.0f;
    float temporaryGenerationMultiplier = 1.0f;
    float temporaryMaxSpeedMultiplier = 1.0f;
    float maxSpeedMultiplier = 1.0f;
    eng::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The interface area that relays the swipe to the spinner (SpinnerSwipeArea), if any.
    eng::RectTransform* swipeArea = nullptr;

    int Level() const { return level_; }
    int MaxLevel() const { return maxLevel_; }
    double TotalGenerated() const { return totalGenerated_; }

    void IncreaseLevel();
    void SetLevel(int level);
    void ResetTotalGenerated() { totalGenerated_ = 0.0; }
    void IncreaseMaxSpeedMultiplier(float amount);
    void SetTemporaryGenerationBoost(float multiplier, float time);
    void ActivateFrenzyMode(float time);
    // Matter paid for one revolution at the present level and boost.
    double RevolutionAmount() const;

    // Where a headless swipe starts: the centre of the swipe area on screen (or the model's
    // screen position under the main camera when there is no area).
    eng::vec2 SwipeScreenPosition() const;

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void ReportState(nlohmann::json& state) const override;

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Create();
    void ApplyModel();
    void Pay();
    void UpdateEffects();
    float Now() const;

    int level_ = 0;
    int maxLevel_ = 0;
    double totalGenerated_ = 0.0;
    // An opening was announced, so disabling announces the closing.
    bool announcedOpen_ = false;
};
