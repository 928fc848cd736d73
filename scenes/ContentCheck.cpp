/*
 * Reads the settings files, compares the ones whose numbers depend on each other, and publishes
 * the result only when nothing failed. A fault inside one file arrives as an exception from
 * ReadGameSettings, a fault between files as text from one of the three cross-checks, and
 * CheckContent turns both into the same kind of returned string. The cross-checks use only their
 * arguments and constants, so they can run on settings that were never published.
 */
#include "scenes/ContentCheck.h"

#include <utility>

#include "planets/PlanetRules.h"
#include "platform/Content.h"
#include "progression/MilestoneUpgradeManager.h"
#include "scenes/GameSettings.h"

namespace scenes {

std::string CheckContent(const KnownNames& names) {
    try {
        GameSettings s = ReadGameSettings(names);
        // A tutorial step may give the first ring instead of the start.
        OrbitSettings unlockable = s.orbits;
        // Set on the copy, so the settings kept below still say what orbits.json said.
        if (s.tutorial.unlocksFirstRing) unlockable.unlockFirstOrbitAtStart = true;
        // The list runs all three checks before the loop starts; their order decides which fault
        // is reported when several fail.
        for (std::string fault : {CheckCentralLevels(s.central, s.planets),
                                  CheckPlanetRoom(s.planets), CheckSunRewards(s.sun, unlockable)})
            if (!fault.empty()) return fault;
        // Every earlier exit skips this line, so refused content leaves the previously kept
        // settings in place.
        UseSettings(std::move(s));
        return "";
    } catch (const eng::ContentError& e) {
        return e.what();
    }
}

std::string CheckSunRewards(const SunSettings& sun, const OrbitSettings& orbits) {
    const int rings = static_cast<int>(orbits.rings.size());
    // With 5 rings and the first one open, 4 remain: 4 offers pass, 5 are refused.
    const int unlockable = rings - (orbits.unlockFirstOrbitAtStart ? 1 : 0);
    int offered = 0;
    // The last level's rewards are never offered: the sun does not leave it.
    for (std::size_t i = 0; i + 1 < sun.levels.size(); ++i)
        if (HasFlag(sun.levels[i].rewards, UpgradeType::UnlockOrbit)) ++offered;
    if (offered <= unlockable) return "";
    return "content/sun.json: levels[].rewards offers \"UnlockOrbit\" at " +
           std::to_string(offered) + " levels, but content/orbits.json has only " +
           std::to_string(unlockable) + " ring" + (unlockable == 1 ? "" : "s") + " left to unlock";
}

std::string CheckPlanetRoom(const PlanetSettings& planets) {
    const int needed = MilestoneUpgradeManager::kMaxStartingPlanetLevel + planets::kPlanetRange;
    const int listed = static_cast<int>(planets.planets.size());
    if (listed >= needed) return "";
    return "content/planets.json: planets lists " + std::to_string(listed) + " levels, but " +
           std::to_string(needed) + " are needed (highest starting planet level " +
           std::to_string(MilestoneUpgradeManager::kMaxStartingPlanetLevel) + " + shop window " +
           std::to_string(planets::kPlanetRange) + ")";
}

std::string CheckCentralLevels(const CentralSettings& central, const PlanetSettings& planets) {
    // Each solar level raises the starting planet level by one; the shop's window above the
    // highest start must stay inside the planet list.
    const int needed = central.levels + planets::kPlanetRange;
    const int held = static_cast<int>(planets.planets.size());
    if (needed <= held) return "";
    return "content/central.json: levels is " + std::to_string(central.levels) +
           ", but content/planets.json holds " + std::to_string(held) + " planets, fewer than " +
           std::to_string(needed) + " (the highest starting level and the shop's range)";
}

}  // namespace scenes
