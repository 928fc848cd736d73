#pragma once
#include "platform/Component.h"
#include "platform/MathUtil.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// Sits over the node of the first planet that is away in a ring, where a tap calls it back;
// its marker hides while no planet is away.
class ReturnToNodeIndicator : public eng::Component {
    ENG_COMPONENT(ReturnToNodeIndicator)
public:
    eng::Transform* nodeTransform = nullptr;
    eng::GameObject* indicator = nullptr;

    // The two ends of the marker's travel, in world space; false when it has none.
    bool Ends(eng::vec3& from, eng::vec3& to) const;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
};
