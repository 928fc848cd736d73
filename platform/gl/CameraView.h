#pragma once
// What a camera sees this frame, worked out once and shared by the painters.
#include <cstdint>

#include "platform/MathUtil.h"
#include "platform/ScreenArea.h"

namespace eng {
class Camera;
}

namespace eng::gl {

struct CameraView {
    Camera* camera = nullptr;
    mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    int x = 0, y = 0;           // where the picture starts in its target, pixels
    int width = 1, height = 1;  // target pixels
    bool orthographic = false;
    float tanHalfFov = 0.577f;
    float orthoSize = 5.0f;
    std::uint32_t cullingMask = 0xffffffffu;
    vec4 frustum[6];
    double time = 0.0;
    std::int64_t frame = 0;

    // `picture`: where the camera draws in its target (pixels, origin bottom left).
    void Build(Camera& cam, PixelRect picture, double seconds, std::int64_t frameCount);
    // The same view opened out from its picture (at x, y, width x height) to a whole target of
    // targetW x targetH, with the same scale: what lies around the picture, for the sky there.
    void Widen(int targetW, int targetH);
    // Distance along the view axis.
    float Depth(vec3 world) const { return glm::dot(world - position, forward); }
    // Screen pixels covered by one world unit at a point.
    float PixelsPerUnit(vec3 world) const;
    bool SphereVisible(vec3 center, float radius) const;

private:
    void UpdateFrustum();

public:
    bool LayerVisible(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
    }
};

}  // namespace eng::gl
