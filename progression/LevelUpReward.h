#pragma once
// One reward the level-up panel can offer, with its button and selection.
#include "progression/UpgradeType.h"

class LevelUpRewardButton;
class LevelUpRewardPanel;

class LevelUpReward {
public:
    // A single flag.
    UpgradeType Type = UpgradeType::None;
    LevelUpRewardButton* RewardButton = nullptr;
    LevelUpRewardPanel* Handler = nullptr;

    bool Selected() const { return selected; }
    // Tints the button (grey when selected) and gives it exactly one click listener, the toggle.
    void SetSelected(bool value);
    // A click on the reward's button.
    void Toggle();

private:
    bool selected = false;
};
