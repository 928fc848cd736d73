#pragma once

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "platform/clock/IClock.h"

namespace eng {

// A clock that moving the device clock cannot rewind or push forward.
//
// While running, time is an anchor plus the elapsed boot-time counter, which ignores changes of
// the device clock. A stamp {wall, monotonic, boot id} kept in a small file carries the anchor
// across runs: within the same boot the elapsed counter since the stamp is trusted, so device
// clock changes between runs count for nothing. After a reboot (or without a stamp) the device
// clock is used, but never earlier than the stamp. A stamp that would put the time more than
// `aheadLimit` ahead of the device clock was made while that clock was wrong (or is damaged):
// it is not believed, and the device clock is used.
class TamperResistantClock : public IClock {
public:
    using TimeSource = std::function<double()>;
    using BootIdSource = std::function<std::string()>;

    explicit TamperResistantClock(std::filesystem::path stampFile,
                                  TimeSource systemNow = SystemWallSeconds,
                                  TimeSource monotonicNow = BootTimeSeconds,
                                  BootIdSource bootId = ReadBootId,
                                  double aheadLimit = std::numeric_limits<double>::infinity());

    double NowEpochSeconds() override;

    // Writes the stamp for the current trusted time (crash safe). The save system calls this on
    // every save so that the next run can continue from it.
    bool Persist();

    // Why the stamp could not be read or written; empty when all went well.
    std::string LastProblem() const { return lastProblem; }

    const std::filesystem::path& StampFile() const { return stampFile; }

    // The real sources: device clock, CLOCK_BOOTTIME (counts suspend too), and the kernel's boot
    // id (empty when unavailable, which makes every start count as a new boot).
    static double SystemWallSeconds();
    static double BootTimeSeconds();
    static std::string ReadBootId();

private:
    double NowAt(double mono);

    std::filesystem::path stampFile;
    TimeSource systemNow;
    TimeSource monotonicNow;
    std::string bootId;
    double anchorWall = 0.0;
    double anchorMono = 0.0;
    double lastNow = 0.0;
    std::string lastProblem;
};

}  // namespace eng
