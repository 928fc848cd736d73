// pellion_longplay: the random player for hours of simulated play, checking the game after
// every step.
//   pellion_longplay [--hours H] [--seed N] [--dt SECONDS] [--content-dir DIR] [--trace]
// Exits 1 when an invariant broke (each fault on its own line), 0 otherwise.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bench/reliability/RandomPlayer.h"
#include "platform/save/NumberText.h"
#include "tests/TempDir.h"

// Fills one set of options for the game and one for the player from the arguments, runs
// PlayRandomly once on a temporary data folder, then prints the tallies and the faults. An
// argument it cannot use ends the program with 2 before anything is played.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    reliability::RandomPlayOptions play;
    // Replaces the quarter hour that RandomPlayOptions starts with. stopAtFault keeps its default
    // of true, so the play ends early at the first step that leaves a fault.
    play.gameHours = 48.0;
    app::Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        double v = 0;
        int n = 0;
        // A missing or unusable value fails the whole condition and falls through to the usage
        // text: "--hours 0" exits with 2 rather than playing 48 hours.
        if (a == "--hours" && hasValue && eng::ParseDouble(args[i + 1], v) && v > 0) {
            play.gameHours = v;
            ++i;
        } else if (a == "--seed" && hasValue && eng::ParseInt(args[i + 1], n) && n >= 0) {
            play.seed = static_cast<std::uint64_t>(n);
            ++i;
        } else if (a == "--dt" && hasValue && eng::ParseDouble(args[i + 1], v) && v >= 0.001 &&
                   v <= 1) {
            options.dt = static_cast<float>(v);
            ++i;
        } else if (a == "--content-dir" && hasValue) {
            options.contentDir = args[++i];
        } else if (a == "--trace") {
            play.trace = [](double s, const std::string& line) {
                std::printf("%10.1f %s\n", s, line.c_str());
            };
        } else {
            std::cerr << "pellion_longplay [--hours H] [--seed N] [--dt SECONDS] "
                         "[--content-dir DIR] [--trace]\n";
            return a == "--help" ? 0 : 2;
        }
    }
    TempDir dir("pellion-longplay");
    options.dataDir = dir.path().string();
    // One number seeds both the game and the player's choices.
    options.seed = play.seed;
    // A fixed starting time keeps the calendar days of a run independent of the day it is run on.
    options.clockStart = 1'750'000'000.0;
    const reliability::RandomPlayResult r = reliability::PlayRandomly(options, play);
    std::printf(
        "%d steps, %.1f simulated hours: %d presses, %d drags, %d waits, %d pauses, %d aways, "
        "%d restarts, %d scene changes, %d clock jumps, %d advert commands, %d debug panels\n",
        r.steps, r.gameSeconds / 3600.0, r.presses, r.drags, r.waits, r.pauses, r.aways, r.restarts,
        r.sceneChanges, r.clockJumps, r.adverts, r.debugPanels);
    for (const std::string& f : r.faults)
        std::printf("fault: %s\n", f.c_str());
    return r.faults.empty() ? 0 : 1;
}
