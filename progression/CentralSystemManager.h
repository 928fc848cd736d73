#pragma once
// The central system: Antimatter poured in by holding the add control becomes solar power; a
// full level raises the starting planet level and unlocks that level's milestones, persistent
// upgrades shown as objects circling the centre.
#include <memory>
#include <string>
#include <vector>

#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "progression/Upgrade.h"

namespace eng {
class Image;
class Material;
class MeshRenderer;
class ParticleSystem;
class Text;
class Transform;
}  // namespace eng
class BlackholeLevelUpUI;
class CameraController;
class IconData;
class RewardIcon;

class MilestoneUpgradeButton;
class ResourceManager;
class MessageHandler;
class SaveManager;
class GameManager;

// One upgrade of a milestone and the object that shows it on its ring.
struct UpgradeHolder {
    UpgradeType Upgrade = UpgradeType::None;
    float EffectAmount = 0.0f;
    eng::Transform* SceneObject = nullptr;
    // Shows the upgrade in its own look once unlocked, in the inactive look before.
    MilestoneUpgradeButton* Object = nullptr;
};

struct Milestone {
    int Level = 0;
    std::vector<UpgradeHolder> upgradeObjects;
    bool Unlocked = false;
    float Offset = 0.0f;
};

class CentralSystemManager : public eng::Component,
                             public eng::SingleInstance<CentralSystemManager>,
                             public ISaveLoad,
                             public eng::IStateReporter {
    ENG_COMPONENT(CentralSystemManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<MessageHandler> messageHandler;
    eng::Ref<SaveManager> saveManager;
    eng::Ref<GameManager> gameManager;
    std::vector<Milestone> milestones;
    eng::Text* levelText = nullptr;
    BlackholeLevelUpUI* levelUI = nullptr;
    int numberOfLevels = 0;
    float maxDistance = 0.0f;
    double startingThreshold = 0.0;
    eng::ParticleSystem* rangeParticles = nullptr;
    eng::ParticleSystem* sunParticles = nullptr;
    eng::ParticleSystem* addingParticles = nullptr;
    CameraController* camControl = nullptr;
    eng::vec3 cameraStart{}, cameraEnd{};
    std::shared_ptr<eng::Material> inactiveMaterial;
    eng::Image* progressBar = nullptr;
    std::shared_ptr<IconData> iconInfo;
    std::vector<RewardIcon*> previewObjects;
    eng::Text* startingPlanetLabel = nullptr;
    // Shown while the solar level is raised: the level and power as numbers.
    eng::Text* powerText = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;

    void StartAddingAntimatter();
    void StopAddingAntimatter();
    void AddAntimatter(double amount);
    void LevelUp();
    void ReturnToMainScene();

    void SetupMilestones();
    void UpdatePreviews();
    void UpdateCameraAndParticlePositions();
    void UpdateObjectPositions();

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void ReportState(nlohmann::json& state) const override;

    int CurrentLevel() const { return currentLevel; }
    double SolarPower() const { return solarPower; }
    double NextLevelThreshold() const { return nextLevelThreshold; }
    bool CanAdd() const { return canAdd; }
    bool AddingAntimatter() const { return addingAntimatter; }
    float AmountToAdd() const { return amountToAdd; }
    // Progress through every solar level, 0..1.
    float Progress() const;
    const std::vector<const Milestone*>& UnlockedMilestones() const { return unlockedMilestones; }
    // The label of a coming milestone in the preview list.
    static std::string PreviewLabel(UpgradeType type, int level);

private:
    void Unlock(Milestone& m, std::vector<Upgrade>& collected);
    void Place(const Milestone& m, double time) const;
    void Activate(UpgradeHolder& h) const;
    void Deactivate(UpgradeHolder& h) const;
    void ShowLevel();
    void FlyIn(float fadeSeconds);
    void SetFill(float fill) const;
    void ShowMessage(const std::string& text) const;

    bool canAdd = false;
    int currentLevel = 0;
    double nextLevelThreshold = 0.0;
    double solarPower = 0.0;
    bool addingAntimatter = false;
    float amountToAdd = 5.0f;
    std::vector<const Milestone*> unlockedMilestones;
};
