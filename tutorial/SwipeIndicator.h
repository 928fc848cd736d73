#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Component.h"

namespace eng {
class Transform;
}

// A pointer that travels between two points to show a drag. Interface elements move by their
// anchored positions (the layout pass owns their transforms), other objects by position.
class SwipeIndicator : public eng::Component {
    ENG_COMPONENT(SwipeIndicator)
public:
    // Travel fraction over game time.
    eng::AnimationCurve mergeAnimation;
    eng::Transform* startAnchor = nullptr;
    eng::Transform* endAnchor = nullptr;

    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
};
