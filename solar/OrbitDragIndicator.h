#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"

namespace eng {
class Transform;
}
class PlanetBehaviour;
class NodeManager;

// A pointer that travels from the first planet on the grid to a ring, showing the drag that
// puts a planet into orbit. Moves on the hint plane in front of the camera.
class OrbitDragIndicator : public eng::Component {
    ENG_COMPONENT(OrbitDragIndicator)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<NodeManager> nodeManager;
    // Travel fraction over game time.
    eng::AnimationCurve dragAnimation;
    // A point on the ring the pointer ends at.
    eng::Transform* orbitAnchor = nullptr;
    eng::Ref<PlanetBehaviour> toDrag;

    void OnEnable() override;
    // The two ends of the marker's travel, in world space; false when it has none.
    bool Ends(eng::vec3& from, eng::vec3& to) const;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;
};
