#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Component.h"

// Hands the scene's yield bounce curve to every planet.
class PlanetStaticSetter : public eng::Component {
    ENG_COMPONENT(PlanetStaticSetter)
public:
    eng::AnimationCurve ResourceGenerationBounceAnimation;

    void Awake() override;
};
