/*
 * Builds rotations and measures angles, giving vectors too short to have a direction a fixed
 * answer instead of dividing by nearly zero.
 */
#include "platform/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

quat LookRotation(vec3 forward, vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return quat(1, 0, 0, 0);
    vec3 f = forward / len;
    vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right vector
        r = glm::cross(std::fabs(f.y) < 0.99f ? vec3(0, 1, 0) : vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::quat_cast(m);
}

float Angle(vec3 a, vec3 b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

// The side of axis on which the cross product falls gives the sign: from +x to +y around +z is
// +90, the reverse is -90.
float SignedAngle(vec3 a, vec3 b, vec3 axis) {
    float ang = Angle(a, b);
    float s = glm::dot(axis, glm::cross(a, b));
    return s < 0 ? -ang : ang;
}

}  // namespace eng
