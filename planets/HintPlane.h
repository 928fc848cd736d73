#pragma once
// The plane the tutorial's hint markers move on: facing the camera, 20 units in front of it
// (nearer than the grid, which sits at the grid distance), so a marker drawn there shows over
// whatever its line of sight reaches. It moves with the camera: the camera pulls back as rings
// unlock, and a plane fixed in the world would end up behind the grid.
#include "platform/Camera.h"
#include "platform/MathUtil.h"
#include "platform/Transform.h"

namespace hints {

constexpr float kHintPlaneDistance = 20.0f;

// Where the line of sight from the camera to `world` crosses the hint plane; false when it
// does not.
inline bool ProjectOntoHintPlane(const eng::Camera& camera, eng::vec3 world, eng::vec3& out) {
    const eng::Transform& t = camera.transform();
    eng::Plane plane;
    plane.normal = glm::normalize(t.forward());
    plane.distance = -(glm::dot(plane.normal, t.position()) + kHintPlaneDistance);
    eng::vec3 towards = world - t.position();
    if (glm::dot(towards, towards) < 1e-12f) return false;
    eng::Ray ray{t.position(), glm::normalize(towards)};
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    out = ray.GetPoint(enter);
    return true;
}

}  // namespace hints
