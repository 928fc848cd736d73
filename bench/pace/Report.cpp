/*
 * Turns the recorded rows of automated plays into CSV text, Markdown tables and SVG charts.
 * Summarise folds a play's rows into one RunSummary per run, and the tables and the chart of times
 * to the Blackhole are built on those; the other charts read the rows directly. WriteCsv and
 * ReadCsv share one column order, so plays can be stored and reported on later. Rows have to be in
 * the order they were recorded, because waits, income and level gains are worked out from what
 * came before. Nothing is kept between calls.
 */
#include "bench/pace/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "bench/pace/Svg.h"

namespace pace {

namespace {

// Reads the number right after the first occurrence of key, so "wait=12.5 x" with key "wait="
// gives 12.5. A missing key gives 0, which callers can't tell from a real zero.
double DetailNumber(const std::string& detail, const std::string& key) {
    auto at = detail.find(key);
    if (at == std::string::npos) return 0.0;
    return std::atof(detail.c_str() + at + key.size());
}

// Ten significant digits: 12345678901 becomes 1.23456789e+10, so a value read back from the CSV
// may differ slightly from the recorded one.
std::string G(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// A negative time stands for something that did not happen and prints as a dash; 90 seconds prints
// as 1.5.
std::string Minutes(double seconds) {
    if (seconds < 0) return "–";
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", seconds / 60.0);
    return b;
}

// Keeps empty fields and returns at least one element even for an empty line. ReadCsv needs the
// first for rows with an empty detail, and Summarise calls front() on the result without a check.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Besides being shown, this is the key that groups the seeds of one player and a part of the chart
// file names.
std::string Label(const Play& p) {
    return p.route.empty() ? p.model : p.model + " (" + p.route + ")";
}

// The plays of the first seed present, one per model and route, in the order given.
std::vector<const Play*> FirstSeed(const std::vector<Play>& plays) {
    // Keeps the first play met for each label. The pointers lead into the caller's vector, so it
    // must not be changed while they are in use.
    std::vector<const Play*> out;
    std::set<std::string> seen;
    for (const Play& p : plays)
        if (seen.insert(Label(p)).second) out.push_back(&p);
    return out;
}

// The order must match both the output in WriteCsv and the indexes f[0] to f[13] in ReadCsv, which
// also compares whole lines with this text to skip headers. A new column means changing all of
// them and the field count.
const char* const kColumns =
    "model,route,seed,run,kind,game_s,total_s,clock_s,sun,matter,rate,antimatter,solar,detail";

}  // namespace

// Makes a single pass with a little state carried from row to row, then a second step for the
// spinner totals.
std::vector<RunSummary> Summarise(const std::vector<Row>& rows) {
    std::vector<RunSummary> out;
    std::map<int, double> runClockStart;
    std::map<int, double> spunAtStart, spunAtTen;
    int lastSolar = 0;
    double lastSampleAt = -1.0;
    // Runs count from 1. Asking for run 3 first also creates 1 and 2, so the index stays run - 1.
    // Growing the vector can move its elements, which is why each row fetches its reference anew.
    auto Run = [&out](int run) -> RunSummary& {
        while (static_cast<int>(out.size()) < run) {
            RunSummary s;
            s.run = static_cast<int>(out.size()) + 1;
            out.push_back(s);
        }
        return out[run - 1];
    };
    for (const Row& r : rows) {
        RunSummary& s = Run(r.run);
        if (r.kind == "runstart") {
            // Without this row the map yields 0 and the run's clock time would count from the
            // first start of the game.
            runClockStart[r.run] = r.clockSeconds;
            // Game time starts again with each run, so an interval from the previous run's last
            // sample would be meaningless.
            lastSampleAt = -1.0;
        } else if (r.kind == "sunlevel") {
            s.levelUpSeconds.push_back(r.gameSeconds);
        } else if (r.kind == "blackhole") {
            s.blackholeSeconds = r.gameSeconds;
            s.blackholeClockSeconds = r.clockSeconds - runClockStart[r.run];
            s.payout = std::atof(r.detail.c_str());
        } else if (r.kind == "decision" && s.blackholeSeconds < 0) {
            // Only decisions before the Blackhole get here, as blackholeSeconds is still negative
            // until then. A wait of 400 s counts in both totals, over one minute and over five.
            const double wait = DetailNumber(r.detail, "wait=");
            ++s.decisions;
            if (wait > 60.0) ++s.waitsOverMinute;
            if (wait > 300.0) ++s.waitsOverFiveMinutes;
            if (wait > s.longestWait) {
                s.longestWait = wait;
                // The row is stamped when the wait ends: a decision at 500 s with wait=400 began
                // waiting at 100 s. Of equally long waits the first is kept.
                s.longestWaitAt = r.gameSeconds - wait;
            }
        } else if (r.kind == "reward") {
            s.rewards += (s.rewards.empty() ? "" : " ") + Split(r.detail, ' ').front();
        } else if (r.kind == "return") {
            s.antimatterLeft = std::atof(r.detail.c_str());
            // The solar level carries over between runs, so the gain is the difference from the
            // previous return: levels 3 and then 7 give gains of 3 and 4.
            s.solarLevelsGained = r.solarLevel - lastSolar;
            lastSolar = r.solarLevel;
        } else if (r.kind == "sample" && r.gameSeconds <= 600.0) {
            // The spun figure is a running total, so the first and last samples within ten minutes
            // are kept and subtracted at the end.
            const double spun = DetailNumber(r.detail, "spun=");
            if (!spunAtStart.count(r.run)) spunAtStart[r.run] = spun;
            spunAtTen[r.run] = spun;
            // Adds up income as the rate at the end of each interval times its length: samples at
            // 30 s and 60 s, the second with rate 2, add 60. The first sample only sets the
            // starting point.
            if (lastSampleAt >= 0) s.producedFirstTen += r.rate * (r.gameSeconds - lastSampleAt);
            lastSampleAt = r.gameSeconds;
        }
    }
    for (RunSummary& s : out)
        if (spunAtStart.count(s.run)) s.spunFirstTen = spunAtTen[s.run] - spunAtStart[s.run];
    return out;
}

// The reason a play stalled has no column, so it does not survive a trip through the CSV.
void WriteCsv(std::ostream& out, const std::vector<Play>& plays) {
    out << kColumns << "\n";
    for (const Play& p : plays)
        for (const Row& r : p.rows) {
            std::string detail = r.detail;
            // ReadCsv splits at every comma and knows no quoting, so a comma in the detail would
            // give a fifteenth field. The change is not undone on reading.
            std::replace(detail.begin(), detail.end(), ',', ';');
            out << p.model << ',' << p.route << ',' << p.seed << ',' << r.run << ',' << r.kind
                << ',' << G(r.gameSeconds) << ',' << G(r.totalSeconds) << ',' << G(r.clockSeconds)
                << ',' << r.sunLevel << ',' << G(r.matter) << ',' << G(r.rate) << ','
                << G(r.antimatter) << ',' << r.solarLevel << ',' << detail << "\n";
        }
}

// Appends to plays. On a line with the wrong number of fields it returns false, and what was read
// before that line stays in plays. Text where a number belongs is not an error and reads as 0.
bool ReadCsv(std::istream& in, std::vector<Play>& plays, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Headers are skipped wherever they occur, so several CSV files joined end to end can be
        // read as one.
        if (line.empty() || line == kColumns) continue;
        std::vector<std::string> f = Split(line, ',');
        if (f.size() != 14) {
            error = "line " + std::to_string(number) + ": " + std::to_string(f.size()) +
                    " fields, not 14";
            return false;
        }
        const std::uint64_t seed = std::strtoull(f[2].c_str(), nullptr, 10);
        // Rows belong to the same play as long as model, route and seed match the line before, so
        // the rows of one play must stand together.
        if (plays.empty() || plays.back().model != f[0] || plays.back().route != f[1] ||
            plays.back().seed != seed) {
            Play p;
            p.model = f[0];
            p.route = f[1];
            p.seed = seed;
            plays.push_back(p);
        }
        Row r;
        r.run = std::atoi(f[3].c_str());
        r.kind = f[4];
        r.gameSeconds = std::atof(f[5].c_str());
        r.totalSeconds = std::atof(f[6].c_str());
        r.clockSeconds = std::atof(f[7].c_str());
        r.sunLevel = std::atoi(f[8].c_str());
        r.matter = std::atof(f[9].c_str());
        r.rate = std::atof(f[10].c_str());
        r.antimatter = std::atof(f[11].c_str());
        r.solarLevel = std::atoi(f[12].c_str());
        r.detail = f[13];
        plays.back().rows.push_back(r);
    }
    return true;
}

void WriteTable(std::ostream& out, const std::vector<Play>& plays) {
    out << "| player | seed | run | to the Blackhole (min) | clock (h) | / run before | sun "
           "levels at (min) | longest wait (min, at) | waits > 1 / > 5 min | spinner share, "
           "first 10 min | payout | solar levels | Antimatter left | rewards |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Play& p : plays) {
        std::vector<RunSummary> runs = Summarise(p.rows);
        double before = -1.0;
        for (const RunSummary& s : runs) {
            // A run with neither a level-up nor a Blackhole has nothing to show, such as one that
            // had barely begun when the play stopped.
            if (s.blackholeSeconds < 0 && s.levelUpSeconds.empty()) continue;
            // Idle players are timed by the clock, active ones by game time (the same for them).
            const double t = s.blackholeClockSeconds;
            std::string levels;
            for (double l : s.levelUpSeconds)
                levels += (levels.empty() ? "" : " ") + Minutes(l);
            // The dashes stay wherever the value below can't be worked out.
            char ratio[16] = "–", wait[48], share[16] = "–", clock[16] = "–";
            // Above 1 means slower than the run before: 45 minutes after 30 gives 1.50. The first
            // run has nothing to compare with.
            if (before > 0 && t > 0) std::snprintf(ratio, sizeof ratio, "%.2f", t / before);
            std::snprintf(wait, sizeof wait, "%.1f at %.0f", s.longestWait / 60.0,
                          s.longestWaitAt / 60.0);
            // The spinner's part of all Matter gained: 50 spun and 150 produced give 25.0 %. The
            // test also keeps 0 / 0 out of the division.
            if (s.spunFirstTen > 0)
                std::snprintf(share, sizeof share, "%.1f %%",
                              100.0 * s.spunFirstTen / (s.spunFirstTen + s.producedFirstTen));
            if (t >= 0) std::snprintf(clock, sizeof clock, "%.2f", t / 3600.0);
            out << "| " << Label(p) << " | " << p.seed << " | " << s.run << " | "
                << Minutes(s.blackholeSeconds) << " | " << clock << " | " << ratio << " | "
                << levels << " | " << wait << " | " << s.waitsOverMinute << " / "
                << s.waitsOverFiveMinutes << " | " << share << " | " << G(std::round(s.payout))
                << " | " << s.solarLevelsGained << " | "
                << G(std::round(s.antimatterLeft * 10) / 10) << " | " << s.rewards << " |\n";
            // Also set when the Blackhole was not reached; the negative time then leaves the next
            // row's ratio as a dash.
            before = t;
        }
        if (!p.stalled.empty())
            out << "| " << Label(p) << " | " << p.seed << " | stopped: " << p.stalled
                << " |||||||||||\n";
    }
}

void WriteSummary(std::ostream& out, const std::vector<Play>& plays) {
    // Per model (and route): each run's time to the Blackhole over the seeds (clock time, the
    // same as game time for a player who stays), with the worst ratio to the run before.
    std::vector<std::string> order;
    // Label, then seed, then run. The map sorts by label, so order keeps the sequence in which the
    // players were given.
    std::map<std::string, std::vector<std::vector<RunSummary>>> byLabel;
    for (const Play& p : plays) {
        const std::string label = Label(p);
        // Must come before byLabel[label], which would create the entry and make every label look
        // already known.
        if (!byLabel.count(label)) order.push_back(label);
        byLabel[label].push_back(Summarise(p.rows));
    }
    // Taken over all players so that every row of the table has the same number of columns.
    std::size_t maxRuns = 0;
    for (auto& [label, seeds] : byLabel)
        for (auto& runs : seeds)
            maxRuns = std::max(maxRuns, runs.size());
    out << "| player |";
    for (std::size_t r = 1; r <= maxRuns; ++r)
        out << " run " << r << " (min) |";
    out << " worst run / run before | longest wait to the first Blackhole (min) | solar levels "
           "per collapse | Antimatter left after run 5 | stopped |\n|---|";
    // The five extra are the columns after the runs; the player column's rule is already written
    // with the header.
    for (std::size_t r = 0; r < maxRuns + 5; ++r)
        out << "---|";
    out << "\n";
    for (const std::string& label : order) {
        const auto& seeds = byLabel[label];
        out << "| " << label << " |";
        std::vector<double> worstRatio(maxRuns, 0.0);
        double longest = 0.0, left = 0.0;
        // fewest starts far above a real gain; if it is still there at the end, no seed reached a
        // Blackhole and 0 is printed.
        int fewest = 1 << 20, most = 0, stopped = 0;
        for (std::size_t r = 0; r < maxRuns; ++r) {
            double lo = 1e300, hi = -1.0;
            for (const auto& runs : seeds) {
                // Counts missing runs, not plays: with five run columns, a seed that stalls during
                // run 3 adds 3.
                if (r >= runs.size() || runs[r].blackholeClockSeconds < 0) {
                    ++stopped;
                    continue;
                }
                const double t = runs[r].blackholeClockSeconds / 60.0;
                lo = std::min(lo, t), hi = std::max(hi, t);
                // Each seed is compared with its own previous run, and the highest ratio over the
                // seeds is kept.
                if (r > 0 && runs[r - 1].blackholeClockSeconds > 0)
                    worstRatio[r] = std::max(worstRatio[r], runs[r].blackholeClockSeconds /
                                                                runs[r - 1].blackholeClockSeconds);
                if (r == 0) longest = std::max(longest, runs[r].longestWait / 60.0);
                if (runs[r].blackholeSeconds >= 0) {
                    fewest = std::min(fewest, runs[r].solarLevelsGained);
                    most = std::max(most, runs[r].solarLevelsGained);
                }
                if (r + 1 == maxRuns) left = std::max(left, runs[r].antimatterLeft);
            }
            char cell[48];
            // hi still negative means no seed finished this run. Seeds less than 0.05 minutes
            // apart show one number, others a range, without decimals once hi reaches 100: 98.4
            // and 120.2 give 98–120.
            if (hi < 0)
                std::snprintf(cell, sizeof cell, "–");
            else if (hi - lo < 0.05)
                std::snprintf(cell, sizeof cell, hi >= 100 ? "%.0f" : "%.1f", hi);
            else
                std::snprintf(cell, sizeof cell, hi >= 100 ? "%.0f–%.0f" : "%.1f–%.1f", lo, hi);
            out << " " << cell << " |";
        }
        std::string ratios;
        // Starts at the second run, the first with one before it. A ratio of 0.00 means no seed
        // finished both runs.
        for (std::size_t r = 1; r < maxRuns; ++r) {
            char b[16];
            std::snprintf(b, sizeof b, "%.2f", worstRatio[r]);
            ratios += (ratios.empty() ? "" : ", ") + std::string(b);
        }
        char tail[160];
        std::snprintf(tail, sizeof tail, " %s | %.1f | %d–%d | %s | %d |", ratios.c_str(), longest,
                      fewest == (1 << 20) ? 0 : fewest, most, G(std::round(left)).c_str(), stopped);
        out << tail << "\n";
    }
}

// Returns the file names, without dir, of those charts that WriteSvg reported as written.
std::vector<std::string> WritePlots(const std::vector<Play>& plays, const std::string& dir) {
    std::vector<std::string> written;
    auto Write = [&](const Chart& c, const std::string& name) {
        if (WriteSvg(c, dir + "/" + name)) written.push_back(name);
    };
    const std::vector<const Play*> first = FirstSeed(plays);
    const std::uint64_t seed = plays.empty() ? 1 : plays.front().seed;
    const std::string seedText = " (seed " + std::to_string(seed) + ")";

    // Income over game time, every run one after the other; and per player Matter with it.
    {
        Chart all;
        all.title = "Income over game time, all runs one after the other" + seedText;
        all.xLabel = "game time since the first start (minutes)";
        all.yLabel = "Matter per second";
        all.logY = true;
        for (const Play* p : first) {
            Chart c = all;
            c.title = "Matter (solid) and income per second (dashed): " + Label(*p) + seedText;
            c.yLabel = "Matter, Matter per second";
            Series m, r;
            m.name = "Matter";
            r.name = "income";
            r.dashed = true;
            r.colour = 1;
            for (const Row& row : p->rows)
                if (row.kind == "sample") {
                    // Total time keeps growing across runs, so they follow one another instead of
                    // overlapping.
                    m.points.push_back({row.totalSeconds / 60.0, row.matter});
                    r.points.push_back({row.totalSeconds / 60.0, row.rate});
                }
            // Replaces the series rather than adding to them: c was copied from all, which already
            // holds the income of the players before this one.
            c.series = {m, r};
            Write(c, "matter-income-" + Label(*p) + ".svg");
            // The same income points serve a second time, now named after the player for the chart
            // that compares everyone.
            r.name = Label(*p);
            r.dashed = false;
            r.colour = -1;
            all.series.push_back(r);
        }
        Write(all, "income.svg");
    }
    // Per player: the sun level against minutes into each run, and the waits between decisions.
    for (const Play* p : first) {
        Chart levels, waits;
        levels.title = "Sun level over each run, to the Blackhole: " + Label(*p) + seedText;
        levels.xLabel = "minutes into the run (game time)";
        levels.yLabel = "sun level";
        waits.title = "Waits between decisions before the Blackhole: " + Label(*p) + seedText;
        waits.xLabel = "minutes into the run (game time)";
        waits.yLabel = "wait before the decision (minutes)";
        waits.logY = true;
        waits.lines = {{1.0, "1 minute"}, {5.0, "5 minutes"}};
        std::map<int, Series> byRun, waitsByRun;
        std::map<int, bool> collapsed;
        for (const Row& row : p->rows) {
            Series& s = byRun[row.run];
            // The first row of a run, whatever its kind, starts its line at level 0.
            if (s.points.empty()) s.points.push_back({0.0, 0.0});
            if (row.kind == "sunlevel")
                s.points.push_back({row.gameSeconds / 60.0, static_cast<double>(row.sunLevel)});
            if (row.kind == "blackhole") {
                // Draws the last level on to the moment of the Blackhole; otherwise the line would
                // end at the last level-up.
                s.points.push_back({row.gameSeconds / 60.0, static_cast<double>(row.sunLevel)});
                collapsed[row.run] = true;
            }
            if (row.kind == "decision" && !collapsed[row.run]) {
                const double wait = DetailNumber(row.detail, "wait=");
                // The logarithmic axis has no place for a wait of 0, and very short ones would
                // only crowd the chart. A wait of 120 s ending at 600 s is drawn at minute 8 with
                // height 2.
                if (wait > 0.5)
                    waitsByRun[row.run].points.push_back(
                        {(row.gameSeconds - wait) / 60.0, wait / 60.0});
            }
        }
        for (auto& [run, s] : byRun) {
            s.name = "run " + std::to_string(run);
            s.steps = true;
            levels.series.push_back(s);
        }
        for (auto& [run, s] : waitsByRun) {
            s.name = "run " + std::to_string(run);
            s.dots = true;
            // Coloured by run number, not by position, because a run without a long enough wait
            // has no series here.
            s.colour = run - 1;
            waits.series.push_back(s);
        }
        Write(levels, "sun-level-" + Label(*p) + ".svg");
        Write(waits, "waits-" + Label(*p) + ".svg");
    }
    // Time to the Blackhole per run: the mean over seeds of every model (and of every route).
    {
        Chart byModel, byRoute;
        byModel.title = "Time to the Blackhole per run (mean over seeds, clock time)";
        byModel.xLabel = "run";
        byModel.yLabel = "minutes";
        byModel.logY = true;
        byRoute = byModel;
        byRoute.title = "Time to the Blackhole per run and reward route (mean over seeds)";
        std::map<std::string, std::map<int, std::pair<double, int>>> sums;
        std::map<std::string, std::string> modelOf;
        std::vector<std::string> order;
        int maxRun = 0;
        for (const Play& p : plays) {
            const std::string label = Label(p);
            if (!sums.count(label)) order.push_back(label);
            modelOf[label] = p.model;
            for (const RunSummary& s : Summarise(p.rows))
                if (s.blackholeClockSeconds >= 0) {
                    // Holds the sum of minutes and the number of seeds that got there, so 30 and
                    // 40 give a mean of 35. Seeds that did not reach the Blackhole in this run are
                    // left out of it.
                    auto& cell = sums[label][s.run];
                    cell.first += s.blackholeClockSeconds / 60.0;
                    cell.second += 1;
                    maxRun = std::max(maxRun, s.run);
                }
        }
        // Decides the chart for each label: a model played with several routes goes to the route
        // chart, one with a single route to the model chart.
        std::map<std::string, int> routesOfModel;
        for (const std::string& label : order)
            routesOfModel[modelOf[label]]++;
        for (const std::string& label : order) {
            Series s;
            s.name = label;
            for (auto& [run, cell] : sums[label])
                s.points.push_back({static_cast<double>(run), cell.first / cell.second});
            (routesOfModel[modelOf[label]] > 1 ? byRoute : byModel).series.push_back(s);
        }
        for (int i = 1; i <= maxRun; ++i) {
            byModel.xCategories.push_back(std::to_string(i));
            byRoute.xCategories.push_back(std::to_string(i));
        }
        Write(byModel, "blackhole-per-run.svg");
        if (!byRoute.series.empty()) Write(byRoute, "blackhole-per-route.svg");
    }
    // Progress over clock hours: sun levels reached, all runs counted.
    {
        Chart c;
        c.title = "Progress over clock hours: sun levels reached in all runs" + seedText;
        c.xLabel = "clock hours since the first start (play and time away)";
        c.yLabel = "sun levels reached, all runs";
        for (const Play* p : first) {
            Series s;
            s.name = Label(*p);
            s.steps = true;
            s.points.push_back({0.0, 0.0});
            // Counts level-ups instead of using the row's sun level, which starts over with each
            // run and would make the line drop.
            int reached = 0;
            for (const Row& row : p->rows)
                if (row.kind == "sunlevel")
                    s.points.push_back({row.clockSeconds / 3600.0, static_cast<double>(++reached)});
            // Carries the line to the play's last row, so time at the end without a level-up shows
            // as a flat stretch.
            if (!p->rows.empty())
                s.points.push_back(
                    {p->rows.back().clockSeconds / 3600.0, static_cast<double>(reached)});
            c.series.push_back(s);
        }
        Write(c, "progress-clock.svg");
    }
    return written;
}

}  // namespace pace
