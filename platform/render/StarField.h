#pragma once
// A sky of fixed stars drawn as points behind everything, centred on the camera.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/MathUtil.h"

namespace eng {

struct Star {
    vec3 direction{0.0f, 0.0f, 1.0f};  // unit; the star sits at direction x radius
    float brightness = 1.0f;           // 0..1
    float size = 1.0f;                 // point size in pixels
    float phase = 0.0f;                // twinkle phase, radians
    vec4 color{1.0f};
};

class StarField : public Component {
    ENG_COMPONENT(StarField)
public:
    int count = 1500;
    float radius = 500.0f;
    std::uint32_t seed = 1;
    // How much the stars flicker: brightness swings by up to this fraction.
    float twinkle = 0.3f;
    float twinkleSpeed = 1.5f;  // radians per second
    vec4 tint{1.0f};

    // The stars, made again only when count or seed change; the same seed gives the same sky.
    const std::vector<Star>& stars() const;
    // Brightness of star i at a time in seconds (real time, so the sky moves while paused).
    float BrightnessAt(const Star& s, double seconds) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    mutable std::vector<Star> stars_;
    mutable int madeCount_ = -1;
    mutable std::uint32_t madeSeed_ = 0;
};

}  // namespace eng
