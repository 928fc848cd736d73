/*
 * Each update either faces the object towards a target or turns it about its axis at a speed
 * rebuilt from baseSpeed, which Start and SetSpeed fill. A timed run counts t up to rotateTime and
 * then disables the component; RotateForSeconds enables it again.
 */
#include "core/RotateSimple.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {

eng::vec3 Normalised(eng::vec3 v) {
    float length = glm::length(v);
    // An axis too short to give a direction falls back to z, which avoids dividing by zero.
    return length > 1e-6f ? v / length : eng::vec3(0.0f, 0.0f, 1.0f);
}

float Symmetric(float bound) {
    return eng::Random::Range(-bound, bound);
}

}  // namespace

void RotateSimple::SetSpeed(float newSpeed) {
    baseSpeed = newSpeed;
    speed = newSpeed;
}

void RotateSimple::SetRotation(float newSpeed, eng::vec3 newAxis) {
    speed = newSpeed;
    axis = newAxis;
}

void RotateSimple::SetTarget(eng::Transform* newTarget) {
    target = newTarget;
}

void RotateSimple::RotateForSeconds(float time) {
    SetEnabled(true);
    rotateForSeconds = true;
    rotateTime += time;
}

void RotateSimple::References(eng::ReferenceVisitor& refs) {
    refs(target);
}

void RotateSimple::Start() {
    if (randomizeAxisOnStart) {
        axis = eng::vec3(Symmetric(axis.x), Symmetric(axis.y), Symmetric(axis.z));
        axis = Normalised(axis);
    }
    if (randomizeRotationOnStart) {
        eng::vec3 euler(Symmetric(startRotation.x), Symmetric(startRotation.y),
                        Symmetric(startRotation.z));
        if (localRotation)
            transform().SetLocalEulerAngles(euler);
        else
            transform().SetEulerAngles(euler);
    }
    baseSpeed = speed = randomizeSpeedOnStart ? eng::Random::Range(minSpeed, maxSpeed) : minSpeed;
    if (DisableAfterSetting) SetEnabled(false);
}

void RotateSimple::Update() {
    float dt = eng::Time::deltaTime();
    if (target) {
        transform().LookAt(target->position());
    } else if (!rotateForSeconds || rotateTime > 0.0f) {
        speed = baseSpeed;
        if (useNoise) {
            float at = static_cast<float>(eng::Time::time()) * 0.25f;
            // Stretches noise from 0 to 1 over -1 to 1, so 0.75 gives half speed and 0.25 half
            // speed backwards.
            speed *= 2.0f * eng::PerlinNoise(at, at) - 1.0f;
        }
        // With t at 1 and rotateTime at 4 this is a quarter of the speed. The branch condition
        // keeps rotateTime above 0 here.
        if (lerpToSpeed && rotateForSeconds) speed = speed * std::clamp(t / rotateTime, 0.0f, 1.0f);
        transform().localRotation =
            transform().localRotation * glm::angleAxis(speed * dt * eng::Deg2Rad, Normalised(axis));
        if (rotateForSeconds) t += dt;
    }
    // t grows only while rotating, so time spent facing a target does not use up the run.
    if (rotateForSeconds && t > rotateTime) {
        SetEnabled(false);
        t = 0.0f;
        rotateTime = 0.01f;
    }
}
