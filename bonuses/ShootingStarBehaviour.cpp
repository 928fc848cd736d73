/*
 * Turns the star around RotationCenter: Start takes the axis from the camera and a random first
 * angle, then Update adds a small turn each frame. Without a RotationCenter it stays put.
 */
#include "bonuses/ShootingStarBehaviour.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

void ShootingStarBehaviour::Start() {
    BonusBehaviour::Start();
    // Read once, so later camera turns do not tilt the circle; without a camera the axis keeps its
    // current value.
    if (eng::Camera* cam = engine().mainCamera()) axis = cam->transform().forward();
    if (RotationCenter)
        transform().RotateAround(RotationCenter->position(), axis,
                                 static_cast<float>(eng::Random::Range(0, 360)));
}

void ShootingStarBehaviour::Update() {
    // Scaled by frame time: 20 degrees per second makes a full circle in 18 seconds.
    if (RotationCenter)
        transform().RotateAround(RotationCenter->position(), axis,
                                 kDegreesPerSecond * eng::Time::deltaTime());
}

void ShootingStarBehaviour::References(eng::ReferenceVisitor& refs) {
    BonusBehaviour::References(refs);
    refs(RotationCenter, pointLight);
}

void ShootingStarBehaviour::SetColor(eng::vec4 newColor) {
    for (eng::ParticleSystem* p : particles)
        if (p) p->main.startColor = eng::MinMaxGradient(newColor);
    if (pointLight) pointLight->color = newColor;
}
