#pragma once
#include "bonuses/BonusBehaviour.h"

namespace eng {
class Light;
class RectTransform;
class Transform;
}  // namespace eng

// The scene's one shooting star, reused for every star bonus: circles RotationCenter about the
// camera's forward axis while active. Its start angle is drawn the first time it shows.
class ShootingStarBehaviour : public BonusBehaviour {
    ENG_COMPONENT(ShootingStarBehaviour)
public:
    static constexpr float kDegreesPerSecond = 20.0f;

    eng::Transform* RotationCenter = nullptr;
    eng::vec3 axis{0.0f, 0.0f, 1.0f};
    eng::Light* pointLight = nullptr;

    void Start() override;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
    // Effects and light take exactly this colour.
    void SetColor(eng::vec4 newColor) override;
};
