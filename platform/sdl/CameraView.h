#pragma once
// What a camera sees this frame, worked out once and shared by the painters.
#include <cstdint>

#include "platform/MathUtil.h"

namespace eng {
class Camera;
}

namespace eng::sdl {

struct CameraView {
    Camera* camera = nullptr;
    mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    int width = 1, height = 1;  // target pixels
    bool orthographic = false;
    float tanHalfFov = 0.577f;
    float orthoSize = 5.0f;
    std::uint32_t cullingMask = 0xffffffffu;
    vec4 frustum[6];
    double time = 0.0;
    std::int64_t frame = 0;

    void Build(Camera& cam, int targetW, int targetH, double seconds, std::int64_t frameCount);
    // Distance along the view axis.
    float Depth(vec3 world) const { return glm::dot(world - position, forward); }
    // Screen pixels covered by one world unit at a point.
    float PixelsPerUnit(vec3 world) const;
    bool SphereVisible(vec3 center, float radius) const;
    bool LayerVisible(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
    }
};

}  // namespace eng::sdl
