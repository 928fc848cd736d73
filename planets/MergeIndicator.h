#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"

class PlanetBehaviour;

// A marker that travels between the nodes of two planets of the same level, showing which two
// can be merged. Moves on the hint plane in front of the camera.
class MergeIndicator : public eng::Component {
    ENG_COMPONENT(MergeIndicator)
public:
    // Position between the two ends over game time: 0 at the first node, 1 at the second.
    eng::AnimationCurve mergeAnimation;
    eng::Ref<PlanetBehaviour> first, second;

    void OnEnable() override;
    // The two ends of the marker's travel, in world space; false when it has none.
    bool Ends(eng::vec3& from, eng::vec3& to) const;
    void Update() override;
    void OnCloned() override;

private:
    void FindPair();
};
