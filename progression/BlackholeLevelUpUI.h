#pragma once
// The panel that announces a new solar level: the new starting planet, the prestige multiplier
// and one line for each upgrade the level unlocked.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "progression/Upgrade.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace eng
class IconData;
class RewardIcon;

class BlackholeLevelUpUI : public eng::Component {
    ENG_COMPONENT(BlackholeLevelUpUI)
public:
    eng::Transform* rewardTextHolder = nullptr;
    // An inert template object carrying a RewardIcon.
    eng::GameObject* rewardTemplate = nullptr;
    eng::Text* startingLevelText = nullptr;
    eng::Text* multiplierText = nullptr;
    std::shared_ptr<IconData> upgradeIcons;
    // Lines made in advance.
    int buffer = 5;
    // The panel fits its lines: `panel` is `panelChrome` tall (all but the lines' column) plus
    // the column's preferred height.
    eng::RectTransform* panel = nullptr;
    float panelChrome = 0.0f;

    void Awake() override;
    void References(eng::ReferenceVisitor& refs) override;

    void Open(int level, const std::vector<Upgrade>& toShow);
    void Open(int level);
    void Close();
    RewardIcon* FindAvailableIcon();

    const std::vector<RewardIcon*>& Rewards() const { return rewards; }
    // The line's text for one flag of an upgrade of amount `amount`.
    static std::string LabelFor(UpgradeType flag, float amount);

private:
    RewardIcon* MakeLine();
    void FitPanel();

    std::vector<RewardIcon*> rewards;
};
