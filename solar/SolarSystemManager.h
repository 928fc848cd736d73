#pragma once
// Owns the rings around the sun: which ring a planet is over, planets entering and leaving,
// ring unlocks with the camera move, and the speed modifiers behind the production rate.
#include <string>
#include <vector>

#include "economy/IncomeSource.h"
#include "planets/PlanetRings.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "solar/Orbit.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng
class PlanetBehaviour;
class MessageHandler;
class ObjectPool;
class AudioManager;
class ResourceManager;

// (planetLevel, orbitRate): the ring's speed times the combined modifier at the moment.
using PlanetsModified = eng::Event<int, float>;

class SolarSystemManager : public eng::Component,
                           public eng::SingleInstance<SolarSystemManager>,
                           public IncomeSource,
                           public PlanetRings,
                           public eng::IStateReporter {
    ENG_COMPONENT(SolarSystemManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<MessageHandler> messageHandler;
    eng::Ref<ObjectPool> objectPool;
    eng::Ref<AudioManager> audioManager;
    eng::Ref<ResourceManager> resourceManager;
    // PlanetAdded and PlanetRemoved: the income source's two events.

    // Innermost first.
    std::vector<Orbit> orbits;
    eng::Transform* starAnchor = nullptr;
    eng::GameObject* orbitLineTemplate = nullptr;
    eng::ParticleSystem* placementParticles = nullptr;
    std::string orbitBoostIcon;
    eng::vec3 cameraStart{0.0f, 0.0f, -30.0f};
    eng::vec3 cameraEnd{0.0f, 0.0f, -60.0f};
    float unlockDuration = 0.0f;
    // Nearest ring within this world distance of a point counts as under it.
    float orbitPickDistance = 0.0f;
    // Shown when a planet is dropped by a ring that is still locked.
    std::string lockedMessage;
    // Every run gets its first ring from the scene: it is unlocked (without the camera move)
    // when the scene starts, before the saved rewards unlock the others.
    bool unlockFirstOrbitAtStart = false;

    SolarSystemManager() = default;
    // A copy has its own (empty) events.
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float GetOrbitSpeedModifier() const { return orbitSpeedModifier * temporaryOrbitSpeedModifier; }
    float OrbitSpeedModifier() const { return orbitSpeedModifier; }
    float TemporaryOrbitSpeedModifier() const { return temporaryOrbitSpeedModifier; }
    // Radius of the outermost unlocked ring (ring units); the first ring's when none is unlocked.
    float GetFurthestOrbitDistance() const;
    int GetOrbitID(const Orbit* o) const override;
    Orbit* GetOrbit(int id);
    int OrbitCount() const override { return static_cast<int>(orbits.size()); }
    int UnlockedOrbitCount() const { return unlockedOrbitCount; }
    bool Unlocking() const { return unlocking; }
    const Orbit* CurrentlyHighlighting() const { return currentlyHighlighting; }

    // The ring whose line passes nearest (within orbitPickDistance) to a world point, or none.
    Orbit* CheckForOrbit(eng::vec3 position);
    // The ring a drop at a point of the rings' plane goes to: the ring under it, or the first
    // ring for a drop inside it.
    Orbit* RingForDrop(eng::vec3 at);
    // Where the main camera's ray through a screen point (pixels, origin bottom left) meets the
    // rings' plane; false when it does not. A drop is judged here, where the rings are drawn,
    // whatever plane the dragged planet is shown on.
    bool OrbitPlanePoint(eng::vec2 screen, eng::vec3& point) const override;
    // A dropped planet asks to enter the ring under it; none when it cannot.
    Orbit* AddPlanetToSystem(PlanetBehaviour* p) override;
    // The same for a drop at `at` on the rings' plane: the planet is put there as it enters.
    // A drop by a locked ring or on a full one says why.
    Orbit* AddPlanetToSystem(PlanetBehaviour* p, eng::vec3 at) override;
    void RemoveFromSystem(PlanetBehaviour* p) override;
    // A planet restored from the save straight into ring orbitID. False (logged, nothing
    // raised) when there is no such ring or it is locked or full.
    bool AddPlanetToOrbit(PlanetBehaviour* p, int orbitID) override;
    // Called on every drag move.
    void HighlightOrbit(PlanetBehaviour* p) override;
    void HighlightOrbit(PlanetBehaviour* p, eng::vec3 at) override;
    void UnlockOrbit(bool skipAnimation);

    void SetOrbitSpeedModifier(float value);
    void IncreaseOrbitSpeedModifier(float amount);
    void SetTemporaryOrbitModifier(float value, float time);
    void RefreshGenerationRate();

    // Camera position for k unlocked rings.
    eng::vec3 CameraPositionFor(int k) const;
    // A point on ring k at the orbit plane, in screen pixels (origin bottom-left) through the
    // main camera; used by the headless drag onto a ring.
    eng::vec2 OrbitScreenPosition(int k) const;
    // World position of a point on ring k at angle (radians, around the sun's up axis).
    eng::vec3 OrbitWorldPoint(int k, float angle) const;
    // Point `degrees` (0..360) of ring k's drawn line in screen pixels (origin bottom left)
    // through the main camera; false when there is no such ring or the point is behind it.
    bool LineScreenPoint(int k, int degrees, eng::vec2& screen) const;

    void ReportState(nlohmann::json& state) const override;

private:
    template <class F>
    void ChangeModifier(F&& change);
    eng::vec3 SunPosition() const;
    float Scale() const;
    eng::Routine UnlockAnimation(Orbit* r, float duration);
    void ShowMassText(PlanetBehaviour* p);

    float orbitSpeedModifier = 1.0f;
    float temporaryOrbitSpeedModifier = 1.0f;
    bool unlocking = false;
    int unlockedOrbitCount = 0;
    Orbit* currentlyHighlighting = nullptr;
    // The placement effect follows the planet that last entered a ring.
    eng::Ref<PlanetBehaviour> particleFollow_;
    eng::Connection onLoad_;
};
