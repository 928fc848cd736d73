#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float Deg2Rad = kPi / 180.0f;
constexpr float Rad2Deg = 180.0f / kPi;

struct Ray {
    vec3 origin{0.0f};
    vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // plane: dot(normal, p) + distance = 0
    Plane() = default;
    Plane(vec3 inNormal, vec3 inPoint)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = glm::dot(ray.direction, normal);
        float ndot = -glm::dot(ray.origin, normal) - distance;
        if (std::fabs(vdot) < 1e-12f) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }
    float GetDistanceToPoint(vec3 p) const { return glm::dot(normal, p) + distance; }
};

// Positions count as equal when their squared distance is below 1e-10.
inline bool Equal(vec3 a, vec3 b) {
    vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

inline float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline vec3 Lerp(vec3 a, vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline vec4 Lerp(vec4 a, vec4 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline vec3 MoveTowards(vec3 current, vec3 target, float maxDelta) {
    vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
inline float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game convention).
inline quat Euler(float x, float y, float z) {
    quat qx = glm::angleAxis(x * Deg2Rad, vec3(1, 0, 0));
    quat qy = glm::angleAxis(y * Deg2Rad, vec3(0, 1, 0));
    quat qz = glm::angleAxis(z * Deg2Rad, vec3(0, 0, 1));
    return qy * qx * qz;
}
inline quat Euler(vec3 e) {
    return Euler(e.x, e.y, e.z);
}
// A rotation whose forward (+z) looks along `forward` with `up` as up.
quat LookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));
// Angle in degrees between two vectors.
float Angle(vec3 a, vec3 b);
// Signed angle in degrees from a to b around axis.
float SignedAngle(vec3 a, vec3 b, vec3 axis);

}  // namespace eng
