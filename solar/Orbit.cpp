/*
 * Moves planets around a ring and triggers their payouts. Angles are computed afresh from the
 * clock plus offset, scaled by speed and the system's modifier, so a modifier change needs
 * RecalculateOffset to avoid a jump. UpdatePlanetPositions places planets directly, while
 * RedistributePlanets glides them to new spacing and holds shifting so that the two do not
 * compete. Both pass x to RevolutionTest, which detects the payout.
 */
#include "solar/Orbit.h"

#include <algorithm>
#include <cmath>

#include "core/MessageHandler.h"
#include "planets/PlanetBehaviour.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Color.h"
#include "platform/render/LineRenderer.h"
#include "solar/SolarSystemManager.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kDegToRad = static_cast<float>(kPi / 180.0);
}  // namespace

void Orbit::Initialize(eng::LineRenderer* renderer) {
    offset = eng::Random::Range(0.0f, static_cast<float>(2.0 * kPi));
    OrbitLine = renderer;
    if (OrbitLine) {
        OrbitLine->useWorldSpace = false;
        OrbitLine->loop = false;
        OrbitLine->SetPositionCount(kLinePoints);
        for (int k = 0; k < kLinePoints; ++k)
            OrbitLine->SetPosition(k, LinePoint(k));
        OrbitLine->SetEnabled(true);
    }
    SetLineColor(eng::Color::clear());
}

eng::vec3 Orbit::LinePoint(int k) const {
    float a = static_cast<float>(k) * kDegToRad;
    return eng::vec3(std::sin(a) * Radius, 0.0f, std::cos(a) * Radius);
}

void Orbit::SetLineColor(eng::vec4 c) {
    if (OrbitLine) OrbitLine->SetColors(c, c);
}

void Orbit::ResetLineColour() {
    SetLineColor(IsFull() ? fullColor : defaultColor);
}

bool Orbit::AddToOrbit(PlanetBehaviour* p, MessageHandler* messages) {
    // An empty ring restarts its phase so the first planet starts half a turn before it pays.
    if (orbitingPlanets.empty()) offset = static_cast<float>(-eng::Time::time());
    if (static_cast<int>(orbitingPlanets.size()) < Capacity) {
        orbitingPlanets.push_back(p);
        return true;
    }
    if (messages) messages->ShowMessage("Orbit already occupied...");
    return false;
}

void Orbit::RemoveFromOrbit(PlanetBehaviour* p) {
    auto it = std::find(orbitingPlanets.begin(), orbitingPlanets.end(), p);
    if (it != orbitingPlanets.end()) orbitingPlanets.erase(it);
    // Zero is not below zero, so the first test on another ring cannot pay against this ring's old
    // x.
    if (p) p->previousX = 0.0f;
}

float Orbit::Modifier() const {
    return system ? system->GetOrbitSpeedModifier() : 1.0f;
}

void Orbit::RecalculateOffset(float previousModifier) {
    double now = eng::Time::time();
    float current = Modifier();
    if (current == 0.0f) return;  // a stopped ring has no phase to keep
    // Keeps (now + offset) * modifier unchanged; Modifier() must already return the new value. At
    // now 10 and offset 2, going from 1 to 2 gives 12 * 1 / 2 - 10 = -4, and (10 - 4) * 2 is 12
    // again.
    offset = static_cast<float>((now + offset) * previousModifier / current - now);
}

float Orbit::AngleOf(int i, int n, double time) const {
    double m = Modifier();
    double place = n > 0 ? (2.0 * kPi / n) * i : 0.0;
    // Speed times modifier is turns per second. The added kPi puts phase 0 of place 0 at x = 0, z
    // = -Radius.
    return static_cast<float>(place + (time + offset) * 2.0 * kPi * m * speed + kPi);
}

eng::vec3 Orbit::PlacePosition(int i, int n, double time, float y) const {
    float a = AngleOf(i, n, time);
    return eng::vec3(std::sin(a) * Radius, y, std::cos(a) * Radius);
}

void Orbit::RevolutionTest(PlanetBehaviour* p, float newX) {
    // The sign of zero counts as positive: a planet pays as x turns non-negative.
    if (p->previousX < 0.0f && newX >= 0.0f) p->GenerateResources();
    p->previousX = newX;
}

void Orbit::UpdatePlanetPositions() {
    if (shifting) return;
    double now = eng::Time::time();
    int n = PlanetCount();
    // A payout runs inside this loop, so the count is read again to keep the index valid if
    // planets leave.
    for (int i = 0; i < n && i < PlanetCount(); ++i) {
        PlanetBehaviour* p = orbitingPlanets[static_cast<std::size_t>(i)];
        if (!p) continue;
        eng::Transform& t = p->transform();
        eng::vec3 target = PlacePosition(i, n, now, t.localPosition.y);
        t.localPosition = target;
        RevolutionTest(p, target.x);
    }
}

eng::Routine Orbit::RedistributePlanets() {
    shifting = true;
    // If run 2 starts while run 1 is gliding, run 1 finds 2 instead of its own 1 and leaves
    // shifting set for run 2.
    const int generation = ++redistributions_;
    float t = 0.0f;
    const int initialCount = PlanetCount();
    while (t < 1.0f && PlanetCount() == initialCount) {
        double now = eng::Time::time();
        int n = PlanetCount();
        for (int i = 0; i < n; ++i) {
            PlanetBehaviour* p = orbitingPlanets[static_cast<std::size_t>(i)];
            if (!p) continue;
            eng::Transform& tr = p->transform();
            eng::vec3 target = PlacePosition(i, n, now, tr.localPosition.y);
            // Blends from the current position, so t is the share of the remaining gap closed this
            // frame: at 0.25, a gap of 4 becomes 3.
            tr.localPosition = eng::Lerp(tr.localPosition, target, t);
            RevolutionTest(p, tr.localPosition.x);
        }
        t += eng::Time::deltaTime() * 0.5f;
        co_await eng::NextFrame{};
    }
    // A changed count normally means a newer redistribution of this ring is running, and that
    // one clears the flag; only when none was started does this one clear it (no frozen ring).
    if (generation == redistributions_) shifting = false;
}
