#pragma once
#include "platform/Component.h"
#include "platform/MathUtil.h"

namespace eng {

enum class LightType { Directional, Point };

// A light for the "Standard" shader. Directional lights shine along the object's forward
// (+z); point lights fade out to nothing at `range`.
class Light : public Component {
    ENG_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;

    vec3 direction() const;  // world direction the light travels (directional lights)
    vec3 position() const;   // world position (point lights)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
