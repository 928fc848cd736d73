#pragma once
// The game's sounds, made in code (no sound files): short enveloped effects and a quiet
// ambient music loop. Deterministic: the same name always gives the same samples. Made clips
// are kept for the whole process, so several engines share them.
//
// Effects: "Click", "ResourceGenerated" (3 variants), "PlanetPickup", "PlanetDrop",
// "MergePlanets" (2 variants), "DestroyPlanet", "HighlightOrbit", "Warp", "WormholeSpawn",
// "PortalSpawn", "SpaceshipSpawn", "SpaceshipDespawn", "MessageShow", "OrbitWarmup",
// "OrbitPop". Music: "Music" (24 s, loops without a seam).
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace eng {

class SoundSynth {
public:
    // Every name it can make.
    static const std::vector<std::string>& Names();
    // All variants of a sound (empty for a name it does not know).
    static SoundBank::ClipList Make(const std::string& name);
    // A bank provider that makes sounds on first use.
    static SoundBank::Provider Provider();
    // Puts every sound into the bank now.
    static void AddAll(SoundBank& bank);
};

}  // namespace eng
