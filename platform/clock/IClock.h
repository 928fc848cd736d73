#pragma once

#include <cmath>

#include "platform/clock/DateTime.h"

namespace eng {

// The time the game trusts for time stamps and absences.
class IClock {
public:
    virtual ~IClock() = default;

    // Seconds since the epoch (fractional).
    virtual double NowEpochSeconds() = 0;

    // Local date and time.
    DateTime Now() {
        return DateTime::FromEpochSeconds(static_cast<long long>(std::floor(NowEpochSeconds())));
    }
};

}  // namespace eng
