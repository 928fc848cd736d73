#pragma once
// A panel (formerly UpgradeTotalsPanel) listing the totals of every upgrade applied, one line per
// kind, and the total Matter multiplier.
#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "progression/UpgradeType.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng
class IconData;
class ResourceManager;
class RewardIcon;

class UpgradeTotalsPanel : public eng::Component {
    ENG_COMPONENT(UpgradeTotalsPanel)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    RewardIcon* displayTemplate = nullptr;
    std::shared_ptr<IconData> iconData;
    eng::Transform* content = nullptr;
    eng::Text* multiplierLabel = nullptr;

    UpgradeTotalsPanel() = default;
    // A copy has no lines of its own yet.
    void OnCloned() override;

    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

    void Initialise();
    // `type` must be a single flag.
    void UpdateDisplay(UpgradeType type, float amount);
    void UpdateMultiplierDisplay();

    float Total(UpgradeType type) const;
    const RewardIcon* Line(UpgradeType type) const;

private:
    std::map<UpgradeType, RewardIcon*> totalDisplays;
    std::map<UpgradeType, float> totals;
    bool initialised = false;
    eng::Connection resourceUpdate_;
    // The multiplier's text is rebuilt on every payout: one buffer for it.
    std::string multiplierText_;
};
