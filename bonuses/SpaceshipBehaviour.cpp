/*
 * Flies a ship along a path computed from game time, so a future position can be worked out as
 * easily as the present one. Start sets the distances, places the ship and runs Appear, which
 * calls TakeOff; from then on Update moves the ship until Leave has shrunk it and destroys the
 * object. isSpawning holds Update back at both ends of the flight, while started_, appearing_ and
 * leaving_ tell OnEnable what a hidden screen interrupted.
 */
#include "bonuses/SpaceshipBehaviour.h"

#include <cmath>

#include "core/AudioManager.h"
#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "core/RotateSimple.h"
#include "solar/SolarSystemManager.h"

namespace {
void PlaySound(AudioManager* audio, const char* name, eng::vec3 at) {
    if (audio) audio->Play(name, at);
}
}  // namespace

double SpaceshipBehaviour::Now() const {
    return engine().time().time;
}

eng::vec3 SpaceshipBehaviour::PositionAt(double now) const {
    const float t = static_cast<float>(now + static_cast<double>(offset)) * speed;
    const float r = minDistance + diff * eng::PerlinNoise(t, t);
    const float theta = eng::kPi + speed * 2.0f * eng::kPi * static_cast<float>(now + offset);
    return eng::vec3(std::sin(theta) * r, transform().localPosition.y, std::cos(theta) * r);
}

void SpaceshipBehaviour::Place(double now) {
    eng::vec3 p = PositionAt(now);
    radius = std::sqrt(p.x * p.x + p.z * p.z);
    transform().localPosition = p;
}

eng::Transform* SpaceshipBehaviour::Centre() const {
    if (centre) return centre;
    SolarSystemManager* solar = solarSystem.get();
    return solar ? &solar->transform() : nullptr;
}

void SpaceshipBehaviour::FitDistances() {
    float furthest = fixedMaxDistance;
    // A positive fixed distance wins over the rings, but it too falls back when below minDistance:
    // a fixed 3 with minDistance 4.5 gives maxDistance 6 and diff 1.5.
    if (furthest <= 0.0f)
        if (SolarSystemManager* solar = solarSystem.get())
            furthest = solar->GetFurthestOrbitDistance();
    maxDistance = furthest < minDistance ? kFallbackMaxDistance : furthest;
    diff = maxDistance - minDistance;
}

void SpaceshipBehaviour::Recentre(eng::Transform* newCentre, float newFixedMaxDistance,
                                  eng::vec3 newFullScale) {
    centre = newCentre;
    fixedMaxDistance = newFixedMaxDistance;
    // An appearance under way grows towards the new full size.
    fullScale_ = newFullScale;
    // During an appearance Appear writes the scale every frame from fullScale_, so setting it here
    // would show one frame at full size.
    if (!appearing_) transform().localScale = newFullScale;
    // Before Start there is nothing to refit: Start itself measures the distances and places the
    // ship.
    if (!started_) return;
    FitDistances();
    // While the ship is still spawning this is left to TakeOff, which asks Centre() again and so
    // gets the new one.
    if (!isSpawning && rotator)
        if (eng::Transform* c = Centre()) rotator->SetTarget(c);
    Place(Now());
    // The jump to the new place would otherwise be drawn as a streak.
    for (eng::TrailRenderer* trail : trails)
        if (trail) trail->Clear();
}

void SpaceshipBehaviour::Start() {
    BonusBehaviour::Start();
    FitDistances();
    if (!rotator) rotator = GetComponent<RotateSimple>();
    Place(Now());
    started_ = true;
    StartRoutine(Appear());
}

void SpaceshipBehaviour::OnEnable() {
    // The first enabling comes before Start, when no animation can have been interrupted.
    if (!started_) return;
    if (leaving_) {
        engine().Destroy(gameObject());
        return;
    }
    // Appear clears this flag when it finishes, so finding it set means the routine was cut short.
    // The lines below do its remaining work, with the take-off only if it had not happened yet.
    if (!appearing_) return;
    appearing_ = false;
    transform().localScale = fullScale_;
    if (isSpawning) TakeOff(0.0f);
    for (eng::ParticleSystem* p : particles)
        if (p) p->Play(true);
}

void SpaceshipBehaviour::TakeOff(float t) {
    for (eng::TrailRenderer* trail : trails)
        if (trail) trail->emitting = true;
    if (rotator)
        if (eng::Transform* c = Centre()) rotator->SetTarget(c);
    // Shifts the path back by the time spent appearing, so the ship leaves from about where it
    // stood. Placed at time 100 and taking off at 101.5 with t = 1.5, it is again at the position
    // for time 100. With 0 it joins the path at the current time.
    offset = -t;
    Place(Now());
    isSpawning = false;
}

void SpaceshipBehaviour::Update() {
    if (!isSpawning) Place(Now());
}

// Returns null when there is no pool or the pool gives nothing, so callers test the result. The
// effect starts at scale zero because both animations grow it to full size over their first
// second.
eng::GameObject* SpaceshipBehaviour::Portal(eng::vec3 worldPosition) {
    ObjectPool* pool = objectPool.get();
    eng::GameObject* effect = pool ? pool->GetFromPool("Spawn Particles") : nullptr;
    if (!effect) return nullptr;
    effect->transform().SetPosition(worldPosition);
    effect->transform().localScale = eng::vec3(0.0f);
    if (auto* p = effect->GetComponent<eng::ParticleSystem>()) p->Play(true);
    return effect;
}

eng::Routine SpaceshipBehaviour::Appear() {
    const float length = spawnAnimation.LastKeyTime();
    // Must be read before the loop below overwrites the scale. The loop uses the field, not a
    // copy, so a new size from Recentre takes effect midway.
    fullScale_ = transform().localScale;
    appearing_ = true;
    eng::Ref<eng::GameObject> portal(Portal(transform().position()));
    PlaySound(audioManager.get(), "PortalSpawn", transform().position());
    float t = 0.0f;
    while (t < length) {
        transform().localScale = fullScale_ * spawnAnimation.Evaluate(t);
        if (portal) portal->transform().localScale = eng::vec3(eng::Clamp01(t));
        // TakeOff clears isSpawning, so this runs once; with a 2 second curve it happens at 1.5
        // seconds.
        if (t >= 0.75f * length && isSpawning) {
            TakeOff(t);
            PlaySound(audioManager.get(), "SpaceshipSpawn", transform().position());
        }
        t += eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    transform().localScale = fullScale_;
    appearing_ = false;
    for (eng::ParticleSystem* p : particles)
        if (p) p->Play(true);
    if (portal)
        if (auto* p = portal->GetComponent<eng::ParticleSystem>()) p->Stop(true);
}

void SpaceshipBehaviour::DisableBonus() {
    BonusBehaviour::DisableBonus();
    StartRoutine(Leave());
}

eng::Routine SpaceshipBehaviour::Leave() {
    const float length = spawnAnimation.LastKeyTime();
    const eng::vec3 s = transform().localScale;
    // Set before the first wait, so a screen hidden at any point of the departure leads OnEnable
    // to destroy the ship.
    leaving_ = true;
    // The portal opens where the ship will be when it has shrunk away.
    eng::vec3 ahead = PositionAt(Now() + static_cast<double>(length));
    // PositionAt answers in the parent's frame, while Portal needs a world position.
    eng::Transform* parent = transform().parent();
    eng::vec3 world = parent ? parent->TransformPoint(ahead) : ahead;
    eng::Ref<eng::GameObject> portal(Portal(world));
    PlaySound(audioManager.get(), "PortalSpawn", transform().position());
    float t = 0.0f;
    while (t < length) {
        transform().localScale = s * (1.0f - spawnAnimation.Evaluate(t));
        if (portal) portal->transform().localScale = eng::vec3(eng::Clamp01(t));
        t += eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    PlaySound(audioManager.get(), "SpaceshipDespawn", transform().position());
    for (eng::ParticleSystem* p : particles)
        if (p) p->Stop(true);
    // Stops Update from moving the ship, so the trails fade out where it vanished.
    isSpawning = true;
    transform().localScale = eng::vec3(0.0f);
    const float trailTime = (!trails.empty() && trails.front()) ? trails.front()->time : 0.0f;
    // The trails belong to the ship, so it stays alive, at zero size, for as long as the first
    // trail lasts.
    co_await eng::Seconds(trailTime);
    if (portal)
        if (auto* p = portal->GetComponent<eng::ParticleSystem>()) p->Stop(true);
    engine().Destroy(gameObject());
}

void SpaceshipBehaviour::OnCloned() {
    BonusBehaviour::OnCloned();
    // A copy of a ship in flight must go through its own Start and Appear; an inherited leaving_
    // would make OnEnable destroy it.
    isSpawning = true;
    offset = 0.0f;
    started_ = appearing_ = leaving_ = false;
}

void SpaceshipBehaviour::References(eng::ReferenceVisitor& refs) {
    BonusBehaviour::References(refs);
    refs(trails, renderer, rotator, centre);
}

void SpaceshipBehaviour::SetColor(eng::vec4 newColor) {
    if (!renderer) return;
    eng::MaterialPropertyBlock block;
    // Fetching the current block first keeps the slot's other overridden properties.
    renderer->GetPropertyBlock(block, 1);
    block.SetColor("_BaseColor", newColor);
    renderer->SetPropertyBlock(block, 1);
}
