#pragma once
// A label with an icon: one line of a reward or upgrade list.
#include "platform/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class RewardIcon : public eng::Component {
    ENG_COMPONENT(RewardIcon)
public:
    eng::Text* Label = nullptr;
    eng::Image* Icon = nullptr;

    void References(eng::ReferenceVisitor& refs) override;
};
