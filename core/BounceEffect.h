#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"

// Bobs its object up and down: `displacement` times the curve read at the game clock (the
// curve is expected to repeat). An interface element moves by its anchored position.
class BounceEffect : public eng::Component {
    ENG_COMPONENT(BounceEffect)
public:
    float displacement = 0.0f;
    eng::AnimationCurve animation;
    eng::vec3 startPosition{0.0f};

    void Start() override;
    void Update() override;
};
