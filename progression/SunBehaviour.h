#pragma once
// The sun: its mass is the mass of the planets in orbit; each level has a threshold, and
// reaching it offers the level-up rewards. Also counts all Matter ever earned.
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "core/ISaveLoad.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "progression/UpgradeType.h"

namespace eng {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace eng
class ResourceManager;
class SolarSystemManager;
class LevelUpRewardPanel;
class GameStateManager;
class AudioManager;

struct SunLevel {
    // A label for the scene author; not read by the game.
    std::string Name;
    // The sun's look on this level.
    eng::GameObject* ObjectForLevel = nullptr;
    void References(eng::ReferenceVisitor& refs) { refs(ObjectForLevel); }
    // Reward kinds offered when the sun leaves this level.
    UpgradeType AvailableRewards = UpgradeType::None;
    // Computed by CalculateThresholds.
    double Threshold = 0.0;
};

// A planet being swallowed by the level-up animation or the collapse.
struct PlanetHolder {
    eng::Transform* transform = nullptr;
    float startDistance = 0.0f;
    eng::vec3 vel{0.0f};
};

class SunBehaviour : public eng::Component,
                     public eng::SingleInstance<SunBehaviour>,
                     public ISaveLoad,
                     public IResettable,
                     public eng::IStateReporter {
    ENG_COMPONENT(SunBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<SolarSystemManager> solarSystem;
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<AudioManager> audioManager;
    std::vector<SunLevel> levels;
    double initialLevelThreshold = 0.0;
    eng::Image* progressBar = nullptr;
    eng::Text* progressText = nullptr;
    eng::Button* levelUpButton = nullptr;
    eng::Button* blackholeButton = nullptr;
    LevelUpRewardPanel* levelUpUI = nullptr;
    eng::ParticleSystem* levelUpWarmupParticles = nullptr;
    eng::ParticleSystem* levelUpEndParticles = nullptr;
    eng::AnimationCurve sunScaleUnlockCurve = eng::AnimationCurve::Linear(0, 1, 1, 1);
    eng::AnimationCurve planetScaleCurve = eng::AnimationCurve::Linear(0, 1, 1, 0);
    float levelUpMultiplier = 0.0f;
    // Used when there is no warm-up effect to time the animation by.
    float fallbackWarmupTime = 0.0f;

    SunBehaviour() = default;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

    void CalculateThresholds();
    void AddMass(int planetLevel, float rate);
    void RemoveMass(int planetLevel, float rate);
    void UpdateProgress(double amount);
    void IncreaseLevel();
    void SetLevel(int level);
    void AddToLevelUpMultiplier(float amount) { levelUpMultiplier += amount; }
    eng::Routine LevelUpAnimation();
    // What the level-up button does: enters Upgrading and opens the reward choice.
    void OnLevelUpPressed();

    int CurrentLevel() const { return currentLevel; }
    int MaxLevel() const { return maxLevel; }
    int PreviousLevel() const { return previousLevel; }
    double Progress() const { return progress; }
    double CurrentThreshold() const;
    double TotalGenerated() const { return totalGenerated; }
    bool PlayingLevelUp() const { return playingLevelUp; }
    void SetPlayingLevelUp(bool v) { playingLevelUp = v; }

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void Reset() override;
    void ReportState(nlohmann::json& state) const override;

private:
    void Subscribe();

    int currentLevel = 0;
    int maxLevel = 0;
    int previousLevel = 0;
    double progress = 0.0;
    double totalGenerated = 0.0;
    bool playingLevelUp = false;

    eng::Connection planetAdded_, planetRemoved_, resourceAdded_, finishSelection_, onLoad_;
};
