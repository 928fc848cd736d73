#pragma once
// The parts of one reward button of the level-up choice.
#include "platform/Component.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class LevelUpRewardButton : public eng::Component {
    ENG_COMPONENT(LevelUpRewardButton)
public:
    eng::Text* DescriptionText = nullptr;
    eng::Image* IconImage = nullptr;
    eng::Button* Button = nullptr;

    void References(eng::ReferenceVisitor& refs) override;
};
