#pragma once

#include "platform/clock/IClock.h"

namespace eng {

// A clock that only moves when told to: tests and the headless front.
class ManualClock : public IClock {
public:
    explicit ManualClock(double epochSeconds = 0.0) : now(epochSeconds) {}

    double NowEpochSeconds() override { return now; }
    void Set(double epochSeconds) { now = epochSeconds; }
    void Advance(double seconds) { now += seconds; }

private:
    double now;
};

}  // namespace eng
