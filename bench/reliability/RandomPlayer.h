#pragma once
// A player that does anything a person could, at random: presses whatever control is showing,
// drags planets anywhere, waits, pauses, leaves, restarts (also into the other scene and with
// the clock set back or far ahead), swipes, taps, asks for adverts; it plays with the developer
// tools (--dev), so the O key opens the debug panel. After every step it checks
// the game's invariants (bench/reliability/GameInvariants.h); after every restart, that the
// game came back as it was saved.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace reliability {

struct RandomPlayOptions {
    double gameHours = 0.25;
    // Also stop after this many steps (0: no limit).
    int maxSteps = 0;
    std::uint64_t seed = 1;
    // Stop at the first step that breaks an invariant.
    bool stopAtFault = true;
    // Every command sent, with the simulated seconds since the start.
    std::function<void(double seconds, const std::string& line)> trace;
};

struct RandomPlayResult {
    int steps = 0;
    double gameSeconds = 0.0;
    int presses = 0, drags = 0, waits = 0, pauses = 0, aways = 0, restarts = 0, sceneChanges = 0,
        clockJumps = 0, adverts = 0;
    // Times the O key opened the developers' debug panel (the player runs with --dev).
    int debugPanels = 0;
    // One line each: the step, the command that led to it and what broke.
    std::vector<std::string> faults;
};

// Plays a game in `options.dataDir` (a fresh one when the folder holds no save).
RandomPlayResult PlayRandomly(const app::Options& options, const RandomPlayOptions& play);

}  // namespace reliability
