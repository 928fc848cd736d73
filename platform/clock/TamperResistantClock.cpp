/*
 * Works out epoch seconds as an anchor plus the progress of a monotonic counter. The constructor
 * reads the stamp file, combines it with one reading of each time source into anchorWall and
 * anchorMono, and writes a fresh stamp at once. After that the device clock is not read again:
 * NowEpochSeconds and Persist both go through NowAt, which keeps the highest time given so far in
 * lastNow. Problems with reading or writing the stamp end up as text in lastProblem.
 */
#include "platform/clock/TamperResistantClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/save/DurableFile.h"

namespace eng {

namespace {

struct Stamp {
    double wall = 0.0;
    double mono = 0.0;
    std::string bootId;
};

// On false, problem says why, and stamp must not be used, as its fields may already be filled.
bool ReadStamp(const std::filesystem::path& path, Stamp& stamp, std::string& problem) {
    std::string text;
    switch (ReadWholeFile(path, text, problem)) {
        case FileReadStatus::Missing:
            problem = "no clock stamp at " + path.string();
            return false;
        case FileReadStatus::Failed:
            return false;
        case FileReadStatus::Ok:
            break;
    }
    // Parsing without exceptions turns malformed text into a discarded value, so a damaged stamp
    // is reported through problem and the constructor carries on.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "clock stamp " + path.string() + " is not valid JSON";
        return false;
    }
    auto wall = doc.find("wall");
    auto mono = doc.find("mono");
    auto boot = doc.find("bootId");
    if (wall == doc.end() || !wall->is_number() || mono == doc.end() || !mono->is_number() ||
        boot == doc.end() || !boot->is_string()) {
        problem = "clock stamp " + path.string() + " lacks wall, mono or bootId";
        return false;
    }
    stamp.wall = wall->get<double>();
    stamp.mono = mono->get<double>();
    stamp.bootId = boot->get<std::string>();
    if (!std::isfinite(stamp.wall) || !std::isfinite(stamp.mono)) {
        problem = "clock stamp " + path.string() + " holds a non-finite time";
        return false;
    }
    return true;
}

double ReadClock(clockid_t id) {
    timespec ts{};
    if (::clock_gettime(id, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

TamperResistantClock::TamperResistantClock(std::filesystem::path stampFile, TimeSource systemNow,
                                           TimeSource monotonicNow, BootIdSource bootIdSource,
                                           double aheadLimit)
    : stampFile(std::move(stampFile)),
      systemNow(std::move(systemNow)),
      monotonicNow(std::move(monotonicNow)),
      bootId(bootIdSource ? bootIdSource() : std::string()) {
    // The plain names mean the constructor's parameters, which were moved from above; this->
    // reaches the members.
    const double mono = this->monotonicNow();
    const double wall = this->systemNow();
    Stamp stamp;
    const bool haveStamp = ReadStamp(this->stampFile, stamp, lastProblem);
    // Two empty boot ids would compare equal without proving the same boot, and a counter below
    // the stamp's cannot be a continuation of it. With a stamp of wall 1000 and mono 50, a counter
    // at 80 gives 1030.
    if (haveStamp && !bootId.empty() && stamp.bootId == bootId && mono >= stamp.mono) {
        // Same boot: the counter has run on since the stamp, whatever the device clock says.
        anchorWall = stamp.wall + (mono - stamp.mono);
    } else if (haveStamp) {
        anchorWall = std::max(wall, stamp.wall);
    } else {
        anchorWall = wall;
    }
    // With the default infinite limit this is never true. With a limit of 600, a device clock at
    // 1000 and an anchor of 5000, the lead of 4000 drops the anchor back to 1000.
    if (anchorWall - wall > aheadLimit) {
        lastProblem = "clock stamp " + this->stampFile.string() + " is " +
                      std::to_string(static_cast<long long>(anchorWall - wall)) +
                      " s ahead of the device clock; the device clock is used";
        anchorWall = wall;
    }
    anchorMono = mono;
    lastNow = anchorWall;
    // Persist clears lastProblem when it succeeds, so the reading problem is copied first.
    std::string readProblem = lastProblem;
    Persist();
    // A missing stamp on the first start is worth reporting more than the write that follows.
    if (!readProblem.empty() && lastProblem.empty()) lastProblem = readProblem;
}

double TamperResistantClock::NowEpochSeconds() {
    return NowAt(monotonicNow());
}

double TamperResistantClock::NowAt(double mono) {
    // Never step backwards, even if the counter source misbehaves.
    lastNow = std::max(lastNow, anchorWall + std::max(0.0, mono - anchorMono));
    return lastNow;
}

bool TamperResistantClock::Persist() {
    // One counter reading for both fields, so that a chain of runs does not drift.
    const double mono = monotonicNow();
    nlohmann::json doc = {{"wall", NowAt(mono)}, {"mono", mono}, {"bootId", bootId}};
    std::error_code ec;
    if (stampFile.has_parent_path())
        std::filesystem::create_directories(stampFile.parent_path(), ec);
    std::string problem;
    if (!ReplaceFileDurably(stampFile, doc.dump() + "\n", problem)) {
        lastProblem = problem;
        return false;
    }
    lastProblem.clear();
    return true;
}

double TamperResistantClock::SystemWallSeconds() {
    return ReadClock(CLOCK_REALTIME);
}

double TamperResistantClock::BootTimeSeconds() {
    // Reads the clock here and not through ReadClock, whose 0.0 on failure could not be told from
    // a real reading. The fallback counter stands still during suspend.
    timespec ts{};
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) == 0) {
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    return ReadClock(CLOCK_MONOTONIC);
}

std::string TamperResistantClock::ReadBootId() {
    std::string text;
    std::string problem;
    if (ReadWholeFile("/proc/sys/kernel/random/boot_id", text, problem) != FileReadStatus::Ok) {
        return {};
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace eng
