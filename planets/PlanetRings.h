#pragma once
// The rings round the sun as the planets and their grid use them: a dragged planet highlights
// the ring under it and enters it when dropped; the grid restores saved rings. The solar
// system implements it and is the current one while it is the scene's single instance.
#include "platform/MathUtil.h"

class Orbit;
class PlanetBehaviour;

class PlanetRings {
public:
    // The point of the rings' plane under a screen position.
    virtual bool OrbitPlanePoint(eng::vec2 screen, eng::vec3& point) const = 0;
    // The ring the planet entered, or null when none took it.
    virtual Orbit* AddPlanetToSystem(PlanetBehaviour* p) = 0;
    virtual Orbit* AddPlanetToSystem(PlanetBehaviour* p, eng::vec3 at) = 0;
    virtual void RemoveFromSystem(PlanetBehaviour* p) = 0;
    virtual bool AddPlanetToOrbit(PlanetBehaviour* p, int orbitID) = 0;
    virtual void HighlightOrbit(PlanetBehaviour* p) = 0;
    virtual void HighlightOrbit(PlanetBehaviour* p, eng::vec3 at) = 0;
    virtual int GetOrbitID(const Orbit* o) const = 0;
    virtual int OrbitCount() const = 0;

    // Null with no rings in the scene.
    static PlanetRings* Current() { return current_; }

protected:
    ~PlanetRings() = default;
    static void SetCurrentRings(PlanetRings* rings) { current_ = rings; }
    static void ClearCurrentRings(PlanetRings* rings) {
        if (current_ == rings) current_ = nullptr;
    }

private:
    static inline PlanetRings* current_ = nullptr;
};
