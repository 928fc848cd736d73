// pellion_pace: plays fresh games with automated players through the headless protocol and
// reports the pace: level-up times, the Blackhole per run, waits, a CSV and SVG plots.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "bench/pace/Player.h"
#include "bench/pace/Report.h"
#include "platform/save/NumberText.h"

namespace {

// The model and route names here repeat those in ModelByName and RouteByName, so a name added
// there has to be added here by hand.
const char* const kHelp =
    "pellion_pace [--models M,M..|all] [--routes R,R..] [--seeds N,N..] [--runs N]\n"
    "             [--levels N] [--idle-minutes M] [--max-hours H] [--csv FILE] [--plots DIR]\n"
    "             [--table FILE] [--summary FILE] [--jobs N] [--from-csv FILE] [--trace] [game "
    "options]\n"
    "Plays fresh games through the headless protocol, one per model, route and seed.\n"
    "  models: greedy payback bonus adverts careless idle idle-open (all: every one)\n"
    "  routes: first orbit speed discount (the level-up reward taken first; default: the\n"
    "          model's own)\n"
    "  --runs N      collapses to play through (default 1)\n"
    "  --levels N    no collapse: stop at sun level N and print the level-up times\n"
    "  --from-csv F  no play: the table and plots of a CSV written before\n"
    "game options as pellion's: --content-dir DIR, --sim-dt S (waits of a minute or more), --dt "
    "S\n";

// Splits at commas and drops empty items: "1,,2" gives "1" and "2", and an empty text gives an
// empty list.
std::vector<std::string> List(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(part);
    return out;
}

// One play to run. The route is kept as it was typed, empty when the model's own is used, because
// it labels the play in the reports.
struct Job {
    pace::PlayOptions play;
    std::string route;
};

// Plays one job on a copy of the shared options, so only the seed differs between jobs that use
// the same model, and turns the result into the form the reports take.
pace::Play RunJob(const app::Options& base, const Job& job) {
    app::Options o = base;
    o.seed = job.play.seed;
    pace::PlayResult r = pace::PlayFreshGame(o, job.play);
    // With tracing on, the last state is printed for a play that stopped early, to show where it
    // stood.
    if (job.play.trace && !r.stalled.empty()) std::cerr << r.lastState.dump() << "\n";
    pace::Play p;
    p.model = job.play.model.name;
    p.route = job.route;
    p.seed = job.play.seed;
    p.rows = std::move(r.rows);
    p.stalled = r.stalled;
    p.errors = r.errors;
    return p;
}

}  // namespace

// Works in three stages: read the command line, get the plays (from a CSV, in this process, or in
// child processes), then write the outputs asked for. Exit code 2 means a bad command line; 1
// means a failed read, play or CSV write, or at least one refused command.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    // Only a starting value: RunJob replaces it with the seed of each job.
    options.seed = 1;
    options.clockStart = 1700000000.0;
    std::vector<std::string> models = {"greedy"}, routes, seeds = {"1"};
    int runs = 1, levels = 0, jobs = 1;
    double idleMinutes = 0.0, maxHours = 0.0;
    std::string csvPath, plotDir, tablePath, summaryPath, fromCsv;
    bool trace = false;
    // Arguments not known here are collected and handed to ParseOptions as game options. An option
    // of this tool that lacks its value ends up there too.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Reads the next argument as a whole number of at least the given least. It moves i on,
        // but a still refers to the option itself, so the message names the option and not its
        // value.
        auto Whole = [&](int& out, int least) {
            if (!eng::ParseInt(args[++i], out) || out < least) {
                std::cerr << "pellion_pace: " << a << " needs a whole number of at least " << least
                          << "\n";
                return false;
            }
            return true;
        };
        if ((a == "--models" || a == "--model") && hasValue) {
            // The condition moves i first, so List then reads the same argument that was compared
            // with "all".
            models = args[++i] == "all" ? pace::ModelNames() : List(args[i]);
        } else if (a == "--routes" && hasValue) {
            routes = List(args[++i]);
        } else if (a == "--seeds" && hasValue) {
            seeds = List(args[++i]);
        } else if (a == "--runs" && hasValue) {
            if (!Whole(runs, 1)) return 2;
        } else if (a == "--levels" && hasValue) {
            if (!Whole(levels, 1)) return 2;
        } else if (a == "--jobs" && hasValue) {
            if (!Whole(jobs, 1)) return 2;
        } else if ((a == "--idle-minutes" || a == "--max-hours") && hasValue) {
            double v = 0;
            // Written as !(v > 0) so that a NaN is refused as well, which v <= 0 would let
            // through.
            if (!eng::ParseDouble(args[++i], v) || !(v > 0)) {
                std::cerr << "pellion_pace: " << a << " needs a number above 0\n";
                return 2;
            }
            (a == "--idle-minutes" ? idleMinutes : maxHours) = v;
        } else if (a == "--csv" && hasValue) {
            csvPath = args[++i];
        } else if (a == "--plots" && hasValue) {
            plotDir = args[++i];
        } else if (a == "--table" && hasValue) {
            tablePath = args[++i];
        } else if (a == "--summary" && hasValue) {
            summaryPath = args[++i];
        } else if (a == "--from-csv" && hasValue) {
            fromCsv = args[++i];
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--help") {
            std::cout << kHelp;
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

    std::vector<pace::Play> plays;
    if (!fromCsv.empty()) {
        std::ifstream in(fromCsv);
        if (!in || !pace::ReadCsv(in, plays, error)) {
            std::cerr << "pellion_pace: " << fromCsv << ": " << (in ? error : "cannot read")
                      << "\n";
            return 1;
        }
    } else {
        std::vector<Job> todo;
        for (const std::string& seedText : seeds)
            for (const std::string& name : models) {
                // Without --routes the list holds one empty name, so the loop below still runs
                // once and the model keeps its own route.
                std::vector<std::string> routeList =
                    routes.empty() ? std::vector<std::string>{""} : routes;
                for (const std::string& route : routeList) {
                    Job job;
                    // This must come before RouteByName, because it resets the whole model and
                    // would wipe a route set earlier.
                    if (!pace::ModelByName(name, job.play.model)) {
                        std::cerr << "pellion_pace: no player model " << name << "\n";
                        return 2;
                    }
                    if (!route.empty() && !pace::RouteByName(route, job.play.model)) {
                        std::cerr << "pellion_pace: no reward route " << route << "\n";
                        return 2;
                    }
                    job.route = route;
                    int seed = 0;
                    if (!eng::ParseInt(seedText, seed) || seed < 0) {
                        std::cerr << "pellion_pace: a seed is a whole number, not " << seedText
                                  << "\n";
                        return 2;
                    }
                    job.play.seed = static_cast<std::uint64_t>(seed);
                    // Only models that already check in take the new interval. Giving it to the
                    // others would turn them into idle players.
                    if (idleMinutes > 0 && job.play.model.checkInMinutes > 0)
                        job.play.model.checkInMinutes = idleMinutes;
                    // With --levels a single run is enough, as the play stops at that sun level.
                    // Otherwise levels is 0, which Player takes as no target.
                    job.play.runs = levels > 0 ? 1 : runs;
                    job.play.targetLevel = levels;
                    // Left alone when --max-hours is not given, so the default limit in
                    // PlayOptions holds.
                    if (maxHours > 0) job.play.maxClockSeconds = maxHours * 3600.0;
                    if (trace)
                        job.play.trace = [](double t, const std::string& line) {
                            std::fprintf(stderr, "%9.1f %s\n", t, line.c_str());
                        };
                    todo.push_back(job);
                }
            }
        // One slot per job, filled by index, so the reports follow the order of seeds, models and
        // routes.
        plays.resize(todo.size());
        try {
            if (jobs <= 1) {
                for (std::size_t k = 0; k < todo.size(); ++k)
                    plays[k] = RunJob(options, todo[k]);
            } else {
                // One process a play (the game keeps one of each manager per process), each
                // writing its rows to a file read back in order, so the output does not depend
                // on which ends first.
                const std::string dir = (std::filesystem::temp_directory_path() /
                                         ("pellion-pace-jobs-" + std::to_string(::getpid())))
                                            .string();
                // The process id in the name keeps two runs of this tool at the same time out of
                // each other's files.
                std::filesystem::create_directories(dir);
                std::size_t next = 0, running = 0;
                auto Part = [&dir](std::size_t k) {
                    return dir + "/" + std::to_string(k) + ".csv";
                };
                // Starts children while there are jobs and free places, else waits for one to end.
                // With three plays and --jobs 2 it forks 0 and 1, waits, forks 2, then waits twice
                // more.
                while (next < todo.size() || running > 0) {
                    if (next < todo.size() && running < static_cast<std::size_t>(jobs)) {
                        const std::size_t k = next++;
                        pid_t pid = ::fork();
                        if (pid == 0) {
                            // From here on this is the child. It must not fall back into the loop,
                            // or it would start plays of its own, so it leaves through _exit on
                            // success and on failure.
                            int code = 0;
                            try {
                                pace::Play p = RunJob(options, todo[k]);
                                std::ofstream out(Part(k));
                                pace::WriteCsv(out, {p});
                                // The note carries the stop reason and the refused commands beside
                                // the rows: the reason on the first line, empty if there is none,
                                // then one error per line. The parent reads them in that order.
                                std::ofstream note(Part(k) + ".note");
                                note << p.stalled << "\n";
                                for (const std::string& e : p.errors)
                                    note << e << "\n";
                            } catch (const std::exception& e) {
                                std::cerr << "pellion_pace: " << e.what() << "\n";
                                code = 1;
                            }
                            // _exit does not flush C streams, so that is done here. The two file
                            // streams were already closed when the try block ended.
                            std::fflush(nullptr);
                            ::_exit(code);
                        }
                        if (pid < 0) throw std::runtime_error("cannot start a play process");
                        ++running;
                        continue;
                    }
                    int status = 0;
                    if (::wait(&status) > 0) --running;
                }
                for (std::size_t k = 0; k < todo.size(); ++k) {
                    std::vector<pace::Play> part;
                    std::ifstream in(Part(k));
                    // A child that failed before writing leaves no file, and that is noticed here.
                    // Each file must hold exactly one play.
                    if (!in || !pace::ReadCsv(in, part, error) || part.size() != 1)
                        throw std::runtime_error("play " + std::to_string(k) + " left no rows");
                    plays[k] = part.front();
                    // The label comes from the job list and not from the file, so it matches what
                    // a play run in this process would carry.
                    plays[k].route = todo[k].route;
                    std::ifstream note(Part(k) + ".note");
                    std::getline(note, plays[k].stalled);
                    for (std::string line; std::getline(note, line);)
                        plays[k].errors.push_back(line);
                }
                std::filesystem::remove_all(dir);
            }
        } catch (const std::exception& e) {
            std::cerr << "pellion_pace: " << e.what() << "\n";
            return 1;
        }
    }

    if (levels > 0) {
        for (const pace::Play& p : plays) {
            std::printf("%s seed %llu\n", p.model.c_str(), static_cast<unsigned long long>(p.seed));
            // Starts again for each play. Level-ups at 60 s and 150 s print as +60.0 and +90.0.
            double previous = 0.0;
            for (const pace::RunSummary& s : pace::Summarise(p.rows))
                for (std::size_t l = 0; l < s.levelUpSeconds.size(); ++l) {
                    const double t = s.levelUpSeconds[l];
                    std::printf("level %zu at %7.1f s (%5.1f min, +%.1f s)\n", l + 1, t, t / 60.0,
                                t - previous);
                    previous = t;
                }
        }
    }
    if (!csvPath.empty()) {
        // Binary mode keeps the line endings as WriteCsv produces them on every platform.
        std::ofstream out(csvPath, std::ios::binary);
        pace::WriteCsv(out, plays);
        if (!out) {
            std::cerr << "pellion_pace: cannot write " << csvPath << "\n";
            return 1;
        }
    }
    if (!plotDir.empty()) {
        std::filesystem::create_directories(plotDir);
        for (const std::string& f : pace::WritePlots(plays, plotDir))
            std::fprintf(stderr, "wrote %s/%s\n", plotDir.c_str(), f.c_str());
    }
    if (!tablePath.empty()) {
        std::ofstream out(tablePath);
        pace::WriteTable(out, plays);
    }
    if (!summaryPath.empty()) {
        std::ofstream out(summaryPath);
        pace::WriteSummary(out, plays);
    }
    // With --levels the level-up times printed above take the place of the table.
    if (levels == 0) pace::WriteTable(std::cout, plays);
    // Only refused commands make the exit code 1. A play that stopped early is reported on stderr
    // but does not count as a failure.
    int refused = 0;
    for (const pace::Play& p : plays) {
        for (const std::string& e : p.errors)
            std::fprintf(stderr, "%s seed %llu refused: %s\n", p.model.c_str(),
                         static_cast<unsigned long long>(p.seed), e.c_str());
        if (!p.stalled.empty())
            std::fprintf(stderr, "%s seed %llu stopped: %s\n", p.model.c_str(),
                         static_cast<unsigned long long>(p.seed), p.stalled.c_str());
        refused += static_cast<int>(p.errors.size());
    }
    return refused == 0 ? 0 : 1;
}
