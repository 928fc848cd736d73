#pragma once
// The level-up reward choice (formerly LevelUpRewardPanel): offers the kinds of the sun's level,
// takes one choice (more with the multi-select upgrade), applies it, refunds the surplus mass as
// Matter. Shown while the game state is Upgrading.
#include <memory>
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "progression/LevelUpReward.h"
#include "progression/UpgradeType.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng
class IconData;
class LevelUpRewardButton;
class ShopBehaviour;
class GameStateManager;
class SolarSystemManager;
class ResourceManager;
class AudioManager;

class LevelUpRewardPanel : public eng::Component,
                           public eng::SingleInstance<LevelUpRewardPanel>,
                           public ISaveLoad,
                           public IResettable,
                           public eng::IStateReporter {
    ENG_COMPONENT(LevelUpRewardPanel)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<SolarSystemManager> solarSystem;
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<AudioManager> audioManager;
    eng::Event<> OnFinishSelection;

    // Template (a component on an inert template object) and parent of the reward buttons.
    LevelUpRewardButton* buttonTemplate = nullptr;
    eng::Transform* buttonHolder = nullptr;
    // Prices the refund.
    ShopBehaviour* shop = nullptr;
    std::shared_ptr<IconData> upgradeIcons;
    eng::Text* choiceText = nullptr;
    eng::Text* resourceRefundText = nullptr;
    eng::Text* multiplierText = nullptr;
    // Every reward the panel can offer, in display order.
    std::vector<LevelUpReward> levelUpRewards;
    int maxSelected = 1;

    LevelUpRewardPanel() = default;
    // A copy has its own (empty) event and is not set up.
    void OnCloned() override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

    void UpdateDisplay(UpgradeType toDisplay, double overflowMass, float multiplierToApply,
                       const std::string& otherRewards);
    void IncreaseMaxSelected();
    void SetupDisplay();
    void ClaimSelectedRewards();

    int SelectedCount() const { return selectedCount; }
    // Completes the choice when it reaches maxSelected or the number of rewards shown.
    void SetSelectedCount(int value);

    UpgradeType CurrentlySelected() const { return currentlySelected; }
    void AddToSelection(UpgradeType t) { currentlySelected |= t; }
    void RemoveFromSelection(UpgradeType t) { currentlySelected &= ~t; }
    int CurrentlyDisplayed() const { return currentlyDisplayed; }
    double CurrentRefundAmount() const { return currentRefundAmount; }
    const std::vector<UpgradeType>& CollectedRewards() const { return collectedRewards; }
    bool IsSetup() const { return isSetup; }
    // The kinds of `kinds` worth offering now: no ring reward once every ring is open.
    UpgradeType Offerable(UpgradeType kinds) const;
    // The refund of a choice opened with this overflow mass.
    double RefundFor(double overflowMass) const;

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void Reset() override;
    void ReportState(nlohmann::json& state) const override;

private:
    ShopBehaviour* Shop() const;

    std::vector<UpgradeType> collectedRewards;
    UpgradeType currentlySelected = UpgradeType::None;
    int currentlyDisplayed = 0;
    double currentRefundAmount = 0.0;
    bool isSetup = false;
    int selectedCount = 0;
};
