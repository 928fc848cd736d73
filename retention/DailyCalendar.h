#pragma once
// Calendar days of local dates and times.
#include "platform/clock/DateTime.h"

namespace daily {

// The date of `t` (midnight of its day).
eng::DateTime DateOf(const eng::DateTime& t);
// The date of the day after `t`'s.
eng::DateTime DayAfter(const eng::DateTime& t);

}  // namespace daily
