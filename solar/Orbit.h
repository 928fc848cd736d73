#pragma once
// One ring around the sun: a fixed number of places, spread evenly, turning together.
// A plain record held and driven by the SolarSystemManager.
#include <vector>

#include "platform/MathUtil.h"
#include "platform/Routine.h"

namespace eng {
class LineRenderer;
}
class MessageHandler;
class PlanetBehaviour;
class SolarSystemManager;

class Orbit {
public:
    int Capacity = 3;
    // In the solar system's local units (its local scale scales every ring).
    float Radius = 10.0f;
    eng::vec4 defaultColor{1.0f, 1.0f, 1.0f, 0.5f};
    eng::vec4 fullColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Revolutions per second at a speed modifier of 1.
    float speed = 0.1f;
    // Phase in seconds, added to the game clock.
    float offset = 0.0f;
    bool shifting = false;
    bool locked = true;
    eng::LineRenderer* OrbitLine = nullptr;
    std::vector<PlanetBehaviour*> orbitingPlanets;
    // The manager whose speed modifier turns this ring (none: modifier 1).
    SolarSystemManager* system = nullptr;

    static constexpr int kLinePoints = 361;

    bool IsLocked() const { return locked; }
    bool IsFull() const { return static_cast<int>(orbitingPlanets.size()) >= Capacity; }
    float GetOrbitSpeed() const { return speed; }
    const std::vector<PlanetBehaviour*>& GetPlanets() const { return orbitingPlanets; }
    int PlanetCount() const { return static_cast<int>(orbitingPlanets.size()); }

    // Random phase, keeps and draws the line, then makes it transparent.
    void Initialize(eng::LineRenderer* renderer);
    void Unlock() { locked = false; }
    void SetLineColor(eng::vec4 c);
    void ResetLineColour();
    // False (with "Orbit already occupied...") when the ring is full.
    // A full ring refuses the planet and says so through `messages` (may be null).
    bool AddToOrbit(PlanetBehaviour* p, MessageHandler* messages);
    void RemoveFromOrbit(PlanetBehaviour* p);
    // Keeps every planet's angle across a change of the speed modifier.
    void RecalculateOffset(float previousModifier);
    void UpdatePlanetPositions();
    // Glide to the new even spacing over two seconds; run on the manager.
    eng::Routine RedistributePlanets();

    // Angle of place i of n at game time `time`.
    float AngleOf(int i, int n, double time) const;
    // Target local position of place i of n at game time `time`, keeping height y.
    eng::vec3 PlacePosition(int i, int n, double time, float y) const;
    // A point of the drawn ring (k in degrees, 0..360), in the ring's local space.
    eng::vec3 LinePoint(int k) const;

private:
    float Modifier() const;
    static void RevolutionTest(PlanetBehaviour* p, float newX);
    // Counts redistributions started, so only the newest one clears `shifting`.
    int redistributions_ = 0;
};
