#pragma once
// What the pace players record, summed up per run, written as CSV and drawn as SVG plots. The
// summaries come from the rows alone, so a CSV read back gives the same report.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "bench/pace/Player.h"

namespace pace {

// One model's play of one seed.
struct Play {
    std::string model;
    std::string route;
    std::uint64_t seed = 1;
    std::vector<Row> rows;
    std::string stalled;
    std::vector<std::string> errors;
};

struct RunSummary {
    int run = 1;
    // From the run's start to the Blackhole's press; -1 when it never got there.
    double blackholeSeconds = -1.0;
    double blackholeClockSeconds = -1.0;
    std::vector<double> levelUpSeconds;
    double payout = 0.0;
    int solarLevelsGained = 0;
    double antimatterLeft = 0.0;
    // The longest wait between two decisions before the Blackhole, and where it began.
    double longestWait = 0.0;
    double longestWaitAt = 0.0;
    int decisions = 0;
    int waitsOverMinute = 0, waitsOverFiveMinutes = 0;
    // Matter the spinner made and the production in the run's first ten minutes.
    double spunFirstTen = 0.0, producedFirstTen = 0.0;
    std::string rewards;
};

std::vector<RunSummary> Summarise(const std::vector<Row>& rows);

void WriteCsv(std::ostream& out, const std::vector<Play>& plays);
// Reads rows written by WriteCsv (any number of plays, in file order).
bool ReadCsv(std::istream& in, std::vector<Play>& plays, std::string& error);

// The table of times per model, seed and run (Markdown).
void WriteTable(std::ostream& out, const std::vector<Play>& plays);
// Per model: each run's time to the Blackhole over the seeds, the worst speed-up, the longest
// wait, solar levels per collapse, Antimatter left (Markdown).
void WriteSummary(std::ostream& out, const std::vector<Play>& plays);
// The plots, as SVG files in `dir`; returns the file names written.
std::vector<std::string> WritePlots(const std::vector<Play>& plays, const std::string& dir);

}  // namespace pace
