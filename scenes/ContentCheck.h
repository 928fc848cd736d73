#pragma once
// Checks of the content the scenes are built from, run before the game starts: content that
// would make the game misbehave is refused with one message naming the file and key at fault.
#include <string>

#include "scenes/Settings.h"

namespace scenes {

// The first fault in the content folder in use, or the empty text: every settings file read
// with the names in `names` checked, then the cross-checks. Content without a fault becomes
// the settings the scenes read (CurrentSettings).
std::string CheckContent(const KnownNames& names = {});

// sun.json against orbits.json: the ring rewards of the sun levels may not outnumber the rings
// that can still be unlocked (a ring reward with every ring open does nothing).
std::string CheckSunRewards(const SunSettings& sun, const OrbitSettings& orbits);

// planets.json against the highest starting planet level: every run's shop window and merges
// must stay inside the planet list.
std::string CheckPlanetRoom(const PlanetSettings& planets);

// central.json against planets.json: every starting planet level the solar levels reach keeps
// the shop's window of planet levels inside the planet list.
std::string CheckCentralLevels(const CentralSettings& central, const PlanetSettings& planets);

}  // namespace scenes
