// pellion_pace: times the sun's level-ups of a fresh game played by the greedy player.
//
//   pellion_pace [--levels N] [--max-hours H] [--content-dir DIR] [--seed N] [--dt SECONDS]
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "bench/pace/GreedyPlayer.h"
#include "platform/save/NumberText.h"

// Reads the command line, plays one greedy game and prints when each sun level was reached. Its
// own flags are taken out first and the remaining arguments go to app::ParseOptions, which fills
// in the same options the game then runs with. Timings go to standard output, while the trace,
// refusals and errors go to standard error. The exit code is 0 for a run without refusals, 1 for
// refusals or an exception and 2 for bad arguments.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    // Fixed seed and clock, set before the options are parsed, so that runs can be compared unless
    // the command line says otherwise.
    options.seed = 1;
    options.clockStart = 1700000000.0;
    pace::GreedyOptions greedy;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag that comes last has no value to read; it falls through to the remaining arguments
        // and ParseOptions judges it.
        bool hasValue = i + 1 < args.size();
        if (a == "--levels" && hasValue) {
            if (!eng::ParseInt(args[++i], greedy.targetLevel) || greedy.targetLevel < 1) {
                std::cerr << "pellion_pace: --levels needs a whole number above 0\n";
                return 2;
            }
        } else if (a == "--max-hours" && hasValue) {
            double hours = 0;
            // Written as !(hours > 0) so that NaN is turned down too; hours <= 0 would let it
            // pass.
            if (!eng::ParseDouble(args[++i], hours) || !(hours > 0)) {
                std::cerr << "pellion_pace: --max-hours needs a number above 0\n";
                return 2;
            }
            greedy.maxGameSeconds = hours * 3600.0;
        } else if (a == "--trace") {
            greedy.trace = [](double t, const std::string& line) {
                std::fprintf(stderr, "%8.1f %s\n", t, line.c_str());
            };
        } else if (a == "--help") {
            std::cout << "pellion_pace [--levels N] [--max-hours H] [--content-dir DIR] "
                         "[--seed N] [--dt SECONDS] [--trace]\n"
                         "Plays a fresh game greedily and prints the game time of each sun "
                         "level-up.\n";
            return 0;
        } else {
            rest.push_back(a);
        }
    }
    std::string error;
    if (!app::ParseOptions(rest, options, error)) {
        std::cerr << "pellion_pace: " << error << "\n";
        return 2;
    }
    try {
        pace::GreedyResult r = pace::PlayFreshGame(options, greedy);
        double previous = 0.0;
        for (const pace::LevelUpTime& l : r.levelUps) {
            std::printf("level %d at %7.1f s (%5.1f min, +%.1f s)\n", l.level, l.gameSeconds,
                        l.gameSeconds / 60.0, l.gameSeconds - previous);
            previous = l.gameSeconds;
        }
        std::printf("stopped at %.1f s; %d purchases, %d merges, %d placements\n", r.endSeconds,
                    r.purchases, r.merges, r.placements);
        // Dumped only when tracing, to show the board on which the run stopped.
        if (greedy.trace) std::cerr << r.lastState.dump() << "\n";
        for (const std::string& e : r.errors)
            std::fprintf(stderr, "refused: %s\n", e.c_str());
        // Running out of game time before the target level is not an error; only refused commands
        // change the code here.
        return r.errors.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "pellion_pace: " << e.what() << "\n";
        return 1;
    }
}
