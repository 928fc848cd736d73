#pragma once
#include "platform/Component.h"
#include "platform/MathUtil.h"

namespace eng {
class Transform;
}

// Turns its object about an axis by itself: for ever, or for a while after RotateForSeconds
// (then it switches itself off), or towards a target when one is set. Angles are degrees,
// speeds degrees per second.
class RotateSimple : public eng::Component {
    ENG_COMPONENT(RotateSimple)
public:
    bool randomizeAxisOnStart = false;
    bool randomizeRotationOnStart = false;
    bool localRotation = true;
    bool randomizeSpeedOnStart = false;
    eng::vec3 axis{0.0f, 0.0f, 1.0f};
    // Bounds of the random start rotation, per Euler angle.
    eng::vec3 startRotation{0.0f};
    float maxSpeed = 100.0f;
    float minSpeed = 5.0f;
    // Only set the start values, then switch off.
    bool DisableAfterSetting = false;
    bool rotateForSeconds = false;
    // The speed wobbles between -1 and 1 times its base with smooth noise.
    bool useNoise = false;
    // In timed mode the speed ramps up from 0 over the run.
    bool lerpToSpeed = false;
    float speed = 5.0f;
    // When set, the object faces it instead of rotating.
    eng::Transform* target = nullptr;
    float t = 0.0f;
    float rotateTime = 0.0f;
    float baseSpeed = 0.0f;

    void SetSpeed(float newSpeed);
    // Leaves baseSpeed as it is.
    void SetRotation(float newSpeed, eng::vec3 newAxis);
    void SetTarget(eng::Transform* newTarget);
    // Switches the rotator on in timed mode and adds `time` to what is left of the run.
    void RotateForSeconds(float time);

    void Start() override;
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
};
