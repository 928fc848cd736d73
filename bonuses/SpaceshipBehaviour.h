#pragma once
#include <vector>

#include "bonuses/BonusBehaviour.h"
#include "platform/AnimationCurve.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
class Transform;
class MeshRenderer;
class TrailRenderer;
}  // namespace eng
class RotateSimple;
class AudioManager;
class SolarSystemManager;
class ObjectPool;

// A bonus circling the sun in the solar system's frame, its distance drifting on smooth noise
// between minDistance and the outermost ring. Appears through a portal and starts flying at
// three quarters of its appearing animation; leaves through another portal ahead of it.
class SpaceshipBehaviour : public BonusBehaviour {
    ENG_COMPONENT(SpaceshipBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<AudioManager> audioManager;
    eng::Ref<SolarSystemManager> solarSystem;
    eng::Ref<ObjectPool> objectPool;
    // Scale factor over seconds; its last key's time is the length of both animations.
    eng::AnimationCurve spawnAnimation;
    std::vector<eng::TrailRenderer*> trails;
    eng::MeshRenderer* renderer = nullptr;
    float minDistance = 4.5f;
    float maxDistance = 6.0f;
    float diff = 1.5f;
    // Revolutions per second.
    float speed = 0.15f;
    float radius = 0.0f;
    float offset = 0.0f;
    bool isSpawning = true;
    RotateSimple* rotator = nullptr;
    // What it circles and faces: the solar system unless set (the spinner on its stage).
    eng::Transform* centre = nullptr;
    // Above 0: the largest distance, in place of the outermost ring's.
    float fixedMaxDistance = 0.0f;

    // The largest distance when the rings reach less far than minDistance.
    static constexpr float kFallbackMaxDistance = 6.0f;

    // Local position by the position rule at game time `now`.
    eng::vec3 PositionAt(double now) const;

    void Start() override;
    void Update() override;
    // Back in view after its screen was hidden (routines stop while hidden): an appearance cut
    // short ends at once, a departure cut short is over.
    void OnEnable() override;
    void OnCloned() override;
    // Moved under another parent while out: circle `newCentre` (none: the solar system) with
    // that largest distance, at `newFullScale`, going on from where it is in its flight.
    void Recentre(eng::Transform* newCentre, float newFixedMaxDistance, eng::vec3 newFullScale);
    void References(eng::ReferenceVisitor& refs) override;
    void DisableBonus() override;
    // Material slot 1 of the ship's renderer, through its own property block.
    void SetColor(eng::vec4 newColor) override;

private:
    double Now() const;
    void Place(double now);
    eng::Routine Appear();
    eng::Routine Leave();
    eng::GameObject* Portal(eng::vec3 worldPosition);
    eng::Transform* Centre() const;
    void TakeOff(float t);
    void FitDistances();
    bool started_ = false, appearing_ = false, leaving_ = false;
    eng::vec3 fullScale_{1.0f};
};
