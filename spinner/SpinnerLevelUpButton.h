#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class ResourceManager;
class Spinner;

// The spinner's level-up button (formerly SpinnerUpgradeUI): shows the Matter price of the next
// level (1000, ten times more for every further level), is pressable only while the player holds
// more than that, and on press pays it and raises the spinner's level.
class SpinnerLevelUpButton : public eng::Component {
    ENG_COMPONENT(SpinnerLevelUpButton)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    Spinner* spinner = nullptr;
    eng::Button* levelupButton = nullptr;
    eng::Text* costDisplay = nullptr;
    float baseAmountForLevel = 0.0f;
    double cost = 1000.0;

    SpinnerLevelUpButton() = default;

    void UpdateDisplay();
    // The price of the next level for the spinner's present level.
    double CostForLevel(int level) const;

    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    void SetupButton();
    void LevelUp();

    eng::Connection resourceUpdate_, loadSetup_, loadDisplay_;
};
