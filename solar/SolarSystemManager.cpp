/*
 * Runs the rings around the sun: it finds the ring for a point, moves planets in and out, unlocks
 * rings with a camera move and scales their speed. A drop goes through RingForDrop, the lock and
 * capacity checks, then the effects and events; a restored planet takes a shorter path through
 * AddPlanetToOrbit. The two speed modifiers are multiplied together, and a change to either goes
 * through ChangeModifier, which keeps planet angles and the ledger's rate in step with it. Rings
 * are handed out as pointers into `orbits`, so that list must keep its size while they are in use.
 */
#include "core/NumberFormat.h"
#include "solar/SolarSystemManager.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/MessageHandler.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/Timer.h"
#include "core/TimerHandler.h"
#include "economy/FloatingText.h"
#include "economy/ResourceManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Color.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

void SolarSystemManager::References(eng::ReferenceVisitor& refs) {
    refs(starAnchor, orbitLineTemplate, placementParticles);
}

void SolarSystemManager::OnCloned() {
    // The copied rings still carry the source's manager, planets and lines. They are cut loose
    // here so the copy does not move planets it does not own; Start gives each ring a new line.
    for (Orbit& orbit : orbits) {
        orbit.system = this;
        orbit.orbitingPlanets.clear();
        orbit.OrbitLine = nullptr;
    }
    unlocking = false;
    unlockedOrbitCount = 0;
    // This would otherwise point into the source's ring list, not the copy's.
    currentlyHighlighting = nullptr;
    particleFollow_.Reset(nullptr);
}

void SolarSystemManager::Awake() {
    // When registration is refused, this object becomes neither the income source nor the current
    // rings, and it does not listen for loads.
    if (!RegisterInstance(this)) return;
    SetCurrentSource(this);
    SetCurrentRings(this);
    for (Orbit& orbit : orbits)
        orbit.system = this;
    onLoad_ = SaveManager::OnLoad.Subscribe([this] { RefreshGenerationRate(); });
}

void SolarSystemManager::OnDestroy() {
    // The load handler captures `this`, so the connection is dropped before the object goes away.
    onLoad_.Reset();
    UnregisterInstance(this);
    ClearCurrentSource(this);
    ClearCurrentRings(this);
}

void SolarSystemManager::Start() {
    for (Orbit& orbit : orbits) {
        orbit.system = this;
        eng::GameObject* line = nullptr;
        if (orbitLineTemplate) {
            line = engine().Instantiate(orbitLineTemplate, eng::vec3(0.0f), eng::quat(1, 0, 0, 0),
                                        &transform());
        } else {
            line = engine().CreateObject("Orbit Line", &transform());
            line->AddComponent<eng::LineRenderer>();
        }
        // The created line has no pose of its own yet, so both branches are brought to the same
        // one: world origin, no rotation.
        line->transform().SetPosition(eng::vec3(0.0f));
        line->transform().SetRotation(eng::quat(1, 0, 0, 0));
        orbit.Initialize(line->GetComponent<eng::LineRenderer>());
    }
    // This and the loop above must come before the first unlock. Initialize leaves a line
    // transparent, which would hide the colour the unlock sets, and the unlock moves the camera on
    // from cameraStart.
    if (eng::Camera* cam = engine().mainCamera()) cam->transform().SetPosition(cameraStart);
    // The tutorial will take this over when it arrives.
    if (unlockFirstOrbitAtStart) UnlockOrbit(true);
}

void SolarSystemManager::Update() {
    // Planets move first, so the placement effect below is put on this frame's position and does
    // not trail one frame behind. Once the effect has died out, the planet is let go.
    for (Orbit& orbit : orbits)
        orbit.UpdatePlanetPositions();
    if (PlanetBehaviour* p = particleFollow_.get()) {
        if (placementParticles && placementParticles->IsAlive())
            placementParticles->transform().SetPosition(p->transform().position());
        else
            particleFollow_.Reset(nullptr);
    }
}

eng::vec3 SolarSystemManager::SunPosition() const {
    return starAnchor ? starAnchor->position() : transform().position();
}

float SolarSystemManager::Scale() const {
    // Only x is read, so the distance checks expect an even scale. A ring of radius 10 at scale
    // 0.5 lies 5 world units from the sun.
    return transform().localScale.x;
}

float SolarSystemManager::GetFurthestOrbitDistance() const {
    if (orbits.empty()) return 0.0f;
    // The last unlocked ring has index count - 1. With nothing unlocked that is -1 and is raised
    // to 0; a count beyond the list is held at the last ring.
    int k = unlockedOrbitCount - 1;
    if (k < 0) k = 0;
    if (k >= OrbitCount()) k = OrbitCount() - 1;
    return orbits[static_cast<std::size_t>(k)].Radius;
}

int SolarSystemManager::GetOrbitID(const Orbit* o) const {
    for (int i = 0; i < OrbitCount(); ++i)
        if (&orbits[static_cast<std::size_t>(i)] == o) return i;
    return -1;
}

Orbit* SolarSystemManager::GetOrbit(int id) {
    if (id < 0 || id >= OrbitCount()) return nullptr;
    // The pointer leads into the vector's own storage. Adding or removing rings would leave it
    // dangling, along with the highlighted ring and the one a running unlock holds.
    return &orbits[static_cast<std::size_t>(id)];
}

Orbit* SolarSystemManager::CheckForOrbit(eng::vec3 position) {
    float best = 100.0f;
    Orbit* result = nullptr;
    // Compares distances from the sun, not distances to points on the line. With radii 10, 20 and
    // 30, scale 1 and a pick distance of 5, a point 18 out is 8 from the first ring (too far), 2
    // from the second (taken) and 12 from the third, which ends the search. The starting best of
    // 100 also caps the reach, however large orbitPickDistance is.
    float fromSun = glm::length(position - SunPosition());
    for (Orbit& orbit : orbits) {
        float d = std::fabs(orbit.Radius * Scale() - fromSun);
        if (d < best && d < orbitPickDistance) {
            best = d;
            result = &orbit;
        }
        // Rings are ordered by radius: once the distance grows it only grows further.
        if (d > best) break;
    }
    return result;
}

bool SolarSystemManager::OrbitPlanePoint(eng::vec2 screen, eng::vec3& point) const {
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return false;
    const eng::Ray ray = cam->ScreenPointToRay(screen);
    // The lines are drawn in the manager's space at height 0.
    const eng::Plane plane(transform().TransformDirection(eng::vec3(0.0f, 1.0f, 0.0f)),
                           transform().position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    point = ray.GetPoint(enter);
    return true;
}

Orbit* SolarSystemManager::AddPlanetToSystem(PlanetBehaviour* p) {
    if (!p) return nullptr;
    return AddPlanetToSystem(p, p->transform().position());
}

Orbit* SolarSystemManager::AddPlanetToSystem(PlanetBehaviour* p, eng::vec3 at) {
    if (!p) return nullptr;
    // Both refusals up to the lock check return before anything changes, so the caller can still
    // put the planet back where it was.
    Orbit* o = RingForDrop(at);
    if (!o) return nullptr;
    if (o->IsLocked()) {
        if (MessageHandler* messages = messageHandler.get(); messages && !lockedMessage.empty())
            messages->ShowMessage(lockedMessage);
        return nullptr;
    }
    // The highlight ends here, before the capacity check, so a full ring that refuses the planet
    // loses its highlight too.
    currentlyHighlighting = nullptr;
    o->ResetLineColour();
    if (!o->AddToOrbit(p, messageHandler.get())) return nullptr;
    StartRoutine(o->RedistributePlanets());
    // It enters where it was dropped: on the rings' plane, whatever plane it was dragged on.
    p->transform().SetPosition(at);
    // The position is set in world space first, and the parent change then keeps it. From here on
    // the planet moves with the system.
    p->transform().SetParent(&transform(), true);
    // The rate is the ring's speed times the combined modifier: speed 0.1 with a permanent 1.5 and
    // a temporary 2 reports 0.3.
    PlanetAdded.Invoke(p->PlanetLevel, o->speed * GetOrbitSpeedModifier());
    if (placementParticles) {
        placementParticles->shape.radius = p->Radius();
        placementParticles->transform().SetPosition(p->transform().position());
        placementParticles->Play();
        particleFollow_.Reset(p);
    }
    ShowMassText(p);
    o->ResetLineColour();
    GameEvents::Raise(engine(), PlanetEnteredOrbit{p, o, GetOrbitID(o), p->PlanetLevel});
    return o;
}

void SolarSystemManager::ShowMassText(PlanetBehaviour* p) {
    ObjectPool* pool = objectPool.get();
    if (!pool) return;
    eng::GameObject* go = pool->GetFromPool("Mass Text");
    if (!go) return;
    // The label is parented to the planet only to place it 1.5 radii above the centre in the
    // planet's own units. It is then detached with its world position kept, so it stays where the
    // planet entered and is not carried round the ring.
    go->transform().SetParent(&p->transform(), false);
    go->transform().localPosition = eng::vec3(0.0f, 1.5f * p->Radius(), 0.0f);
    go->transform().SetParent(nullptr, true);
    if (auto* text = go->GetComponent<FloatingText>())
        text->UpdateText("+" + NumberFormat::CurrencyToString(p->Mass()) + " Mass");
}

void SolarSystemManager::RemoveFromSystem(PlanetBehaviour* p) {
    if (!p) return;
    Orbit* o = p->GetCurrentOrbit();
    if (!o) return;
    // Raised while the planet is still in the ring, with the modifier of this moment. That matches
    // the rate held in the ledger, because ChangeModifier adds every planet again whenever the
    // modifier changes.
    PlanetRemoved.Invoke(p->PlanetLevel, o->speed * GetOrbitSpeedModifier());
    o->RemoveFromOrbit(p);
    o->ResetLineColour();
    StartRoutine(o->RedistributePlanets());
}

bool SolarSystemManager::AddPlanetToOrbit(PlanetBehaviour* p, int orbitID) {
    Orbit* o = GetOrbit(orbitID);
    // The null test must come first, since the other two read the ring. Checking for a full ring
    // here also means AddToOrbit below has room for the planet.
    if (!p) return false;
    // A saved ring index that this scene cannot honour: the planet stays on its node, and
    // neither the sun's mass nor the rate hears of it.
    const char* refusal = !o              ? "there is no such orbit"
                          : o->IsLocked() ? "that orbit is locked"
                          : o->IsFull()   ? "that orbit is full"
                                          : nullptr;
    if (refusal) {
        eng::Log::Warning("A saved planet of level " + std::to_string(p->PlanetLevel) +
                          " stays on its node: " + refusal + " (orbit " + std::to_string(orbitID) +
                          ").");
        return false;
    }
    // Unlike a drop, a restored planet starts no glide to new spacing, plays no effect, shows no
    // mass text and raises no PlanetEnteredOrbit. PlanetAdded alone announces it.
    o->AddToOrbit(p, messageHandler.get());
    // A planet just put on its node may still be gliding there; in a ring it must not.
    p->StopAllRoutines();
    p->transform().SetParent(&transform(), true);
    p->SetOrbit(o);
    p->ResetScale();
    o->ResetLineColour();
    PlanetAdded.Invoke(p->PlanetLevel, o->speed * GetOrbitSpeedModifier());
    return true;
}

void SolarSystemManager::HighlightOrbit(PlanetBehaviour* p) {
    if (!p) return;
    HighlightOrbit(p, p->transform().position());
}

Orbit* SolarSystemManager::RingForDrop(eng::vec3 at) {
    // A ring within pick distance wins. Otherwise, with a first ring of radius 10 at scale 1 and a
    // pick distance of 5, a drop 3 units from the sun is 7 from that ring, too far to be under it,
    // but still goes to it because 3 is less than 10.
    if (Orbit* o = CheckForOrbit(at)) return o;
    // Between the sun and the first ring no other ring can be meant.
    if (!orbits.empty() && glm::length(at - SunPosition()) < orbits.front().Radius * Scale())
        return &orbits.front();
    return nullptr;
}

void SolarSystemManager::HighlightOrbit(PlanetBehaviour* p, eng::vec3 at) {
    if (!p) return;
    Orbit* o = RingForDrop(at);
    // Leaving the rings or passing over a locked one clears the old highlight, so coming back to
    // the same ring lights it and plays the sound again.
    if (!o || o->IsLocked()) {
        if (currentlyHighlighting) currentlyHighlighting->ResetLineColour();
        currentlyHighlighting = nullptr;
        return;
    }
    // This runs on every drag move; returning here keeps the sound to once per ring entered.
    if (o == currentlyHighlighting) return;
    if (!o->IsFull()) {
        o->SetLineColor(eng::Color::green());
        if (AudioManager* audio = audioManager.get())
            audio->Play("HighlightOrbit", p->transform().position(), 0.75f);
    }
    if (currentlyHighlighting) currentlyHighlighting->ResetLineColour();
    // A full ring is remembered as well, although it was neither coloured nor given a sound. The
    // previous ring still loses its colour, and further moves over the full one return early.
    currentlyHighlighting = o;
}

eng::vec3 SolarSystemManager::CameraPositionFor(int k) const {
    float span = static_cast<float>(OrbitCount() - 1);
    // With four rings and the default ends, k = 1 is a third of the way, at z = -40, and k = 3
    // reaches -60. A single ring has no span, so 1 is used instead of dividing by zero.
    float f = span > 0.0f ? static_cast<float>(k) / span : 1.0f;
    return eng::Lerp(cameraStart, cameraEnd, f);
}

void SolarSystemManager::UnlockOrbit(bool skipAnimation) {
    Orbit* r = nullptr;
    for (Orbit& orbit : orbits)
        if (orbit.IsLocked()) {
            r = &orbit;
            break;
        }
    if (!r) return;
    // The lock opens at once, even when the camera move has yet to run. A second call made
    // meanwhile therefore finds the next ring, and this one already accepts planets.
    r->Unlock();
    if (skipAnimation) {
        ++unlockedOrbitCount;
        if (eng::Camera* cam = engine().mainCamera())
            cam->transform().SetPosition(CameraPositionFor(unlockedOrbitCount));
        r->ResetLineColour();
    } else {
        StartRoutine(UnlockAnimation(r, unlockDuration));
    }
}

eng::Routine SolarSystemManager::UnlockAnimation(Orbit* r, float duration) {
    // Unlock moves run one after the other.
    while (unlocking)
        co_await eng::NextFrame{};
    unlocking = true;
    ++unlockedOrbitCount;
    float t = 0.0f;
    eng::Camera* cam = engine().mainCamera();
    eng::vec3 start = cam ? cam->transform().position() : cameraStart;
    eng::vec3 end = CameraPositionFor(unlockedOrbitCount);
    // A duration of 0 skips the loop and with it the division; the camera then goes straight to
    // its end. The line gets its colour only once the camera has arrived.
    while (t < duration) {
        if (cam) cam->transform().SetPosition(eng::Lerp(start, end, t / duration));
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    if (cam) cam->transform().SetPosition(end);
    r->ResetLineColour();
    unlocking = false;
}

template <class F>
void SolarSystemManager::ChangeModifier(F&& change) {
    // Applies `change` to a modifier and rebuilds what depends on it. The old combined value must
    // be read before the change, as RecalculateOffset needs it to keep each planet's angle. The
    // ledger is emptied first so no planet counts twice: at ring speed 0.1, going from 1 to 2
    // replaces a rate of 0.1 with 0.2. Without a ledger the offsets are still corrected.
    ResourceManager* ledger = resourceManager.get();
    if (ledger) ledger->ResetGenerationRate();
    float previous = GetOrbitSpeedModifier();
    change();
    for (Orbit& orbit : orbits) {
        orbit.RecalculateOffset(previous);
        if (!ledger) continue;
        for (PlanetBehaviour* planet : orbit.orbitingPlanets)
            if (planet)
                ledger->AddToResourceGenerationRate(planet->PlanetLevel,
                                                    orbit.speed * GetOrbitSpeedModifier());
    }
}

void SolarSystemManager::SetOrbitSpeedModifier(float value) {
    ChangeModifier([&] { orbitSpeedModifier = value; });
}

void SolarSystemManager::IncreaseOrbitSpeedModifier(float amount) {
    ChangeModifier([&] { orbitSpeedModifier += amount; });
}

void SolarSystemManager::SetTemporaryOrbitModifier(float value, float time) {
    // A new boost replaces the running value and does not multiply with it: 2 followed by 3 gives
    // 3.
    ChangeModifier([&] { temporaryOrbitSpeedModifier = value; });
    eng::Ref<SolarSystemManager> self(this);
    // The first boost timer to end resets the modifier, even if a later boost still shows.
    TimerAction end = [self] {
        if (SolarSystemManager* s = self.get())
            s->ChangeModifier([s] { s->temporaryOrbitSpeedModifier = 1.0f; });
    };
    TimerHandler::Countdown(*this, time, orbitBoostIcon, {std::move(end)}, "the orbit boost");
}

void SolarSystemManager::RefreshGenerationRate() {
    ResourceManager* ledger = resourceManager.get();
    if (!ledger) return;
    // Adds up the same rates as ChangeModifier, but the modifier stays as it is, so the ring
    // offsets need no correction. The reset keeps repeated loads from counting planets twice.
    ledger->ResetGenerationRate();
    for (Orbit& orbit : orbits)
        for (PlanetBehaviour* planet : orbit.orbitingPlanets)
            if (planet)
                ledger->AddToResourceGenerationRate(planet->PlanetLevel,
                                                    orbit.speed * GetOrbitSpeedModifier());
}

eng::vec3 SolarSystemManager::OrbitWorldPoint(int k, float angle) const {
    if (k < 0 || k >= OrbitCount()) return SunPosition();
    // Angle 0 lies on the local z axis and a quarter turn on the x axis. Radius is in local units;
    // TransformPoint applies the system's scale.
    eng::vec3 local(std::sin(angle) * orbits[static_cast<std::size_t>(k)].Radius, 0.0f,
                    std::cos(angle) * orbits[static_cast<std::size_t>(k)].Radius);
    return transform().TransformPoint(local);
}

bool SolarSystemManager::LineScreenPoint(int k, int degrees, eng::vec2& screen) const {
    eng::Camera* cam = engine().mainCamera();
    if (!cam || k < 0 || k >= OrbitCount()) return false;
    const Orbit& orbit = orbits[static_cast<std::size_t>(k)];
    // C++ keeps the sign in a remainder, hence the second step: -30 becomes 330, 360 becomes 0 and
    // 725 becomes 5.
    const int point = ((degrees % 360) + 360) % 360;
    eng::vec3 local = orbit.LinePoint(point);
    // The line's own points where it has them: that is what is drawn.
    if (orbit.OrbitLine && orbit.OrbitLine->positionCount() > point)
        local = orbit.OrbitLine->GetPosition(point);
    const eng::Transform& space = orbit.OrbitLine ? orbit.OrbitLine->transform() : transform();
    const eng::vec3 s = cam->WorldToScreenPoint(space.TransformPoint(local));
    // A point behind the camera still gets x and y values, but they mean nothing on screen.
    if (s.z <= 0.0f) return false;
    screen = eng::vec2(s.x, s.y);
    return true;
}

eng::vec2 SolarSystemManager::OrbitScreenPosition(int k) const {
    eng::Camera* cam = engine().mainCamera();
    if (!cam || k < 0 || k >= OrbitCount()) return eng::vec2(0.0f);
    const float w = static_cast<float>(cam->pixelWidth());
    const float h = static_cast<float>(cam->pixelHeight());
    const float margin = 0.04f * std::min(w, h);
    const eng::vec3 sunScreen = cam->WorldToScreenPoint(SunPosition());
    // Prefer the point of the ring level with the sun on screen (far from the grid below and
    // the bar above), on the right side; fall back to any visible point of the ring.
    eng::vec2 best(-1.0f);
    float bestScore = 1e30f;
    constexpr int kSamples = 72;
    for (int i = 0; i < kSamples; ++i) {
        // Tries the ring every 5 degrees; the lowest score wins.
        float a = static_cast<float>(i) * 6.2831853f / kSamples;
        eng::vec3 s = cam->WorldToScreenPoint(OrbitWorldPoint(k, a));
        if (s.z <= 0.0f) continue;
        bool inside = s.x >= margin && s.x <= w - margin && s.y >= margin && s.y <= h - margin;
        // With h = 1000, a point 100 above the sun on its left scores 100 + 250 = 350 and loses to
        // one 300 above on the right, at 300. Lying outside the margin adds 10000, so such points
        // serve as a fallback.
        float score = std::fabs(s.y - sunScreen.y) + (s.x < sunScreen.x ? 0.25f * h : 0.0f);
        if (!inside) score += 10.0f * h;
        if (score < bestScore) {
            bestScore = score;
            best = eng::vec2(s.x, s.y);
        }
    }
    // Stays at (-1, -1) when every sample is behind the camera, while a missing camera or ring
    // gives (0, 0).
    return best;
}

void SolarSystemManager::ReportState(nlohmann::json& state) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Orbit& orbit : orbits) {
        list.push_back({{"locked", orbit.IsLocked()},
                        {"capacity", orbit.Capacity},
                        {"planets", orbit.PlanetCount()},
                        {"radius", orbit.Radius},
                        {"full", orbit.IsFull()}});
    }
    state["orbits"] = list;
    // The combined modifier, so a running boost shows here.
    state["orbitSpeed"] = GetOrbitSpeedModifier();
}
