#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

// Keeps its object at the target's world position; without a target it stays where it is.
class FollowObject : public eng::Component {
    ENG_COMPONENT(FollowObject)
public:
    eng::Ref<eng::GameObject> target;

    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
};
