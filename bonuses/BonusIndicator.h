#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class BonusBehaviour;
namespace eng {
class GameObject;
}

// A marker on the line of sight from the camera to the bonus that is out, on the plane 10 units
// along the camera's forward axis, so it reads on top of whatever hides the carrier.
class BonusIndicator : public eng::Component {
    ENG_COMPONENT(BonusIndicator)
public:
    static constexpr float kPlaneDistance = 10.0f;

    // The carrier it follows, until that carrier is destroyed.
    eng::Ref<BonusBehaviour> bonusTransform;
    // What is drawn: shown only while the carrier it follows is the one out.
    eng::GameObject* marker = nullptr;

    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
};
