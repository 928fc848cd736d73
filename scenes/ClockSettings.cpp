#include "scenes/ClockSettings.h"

#include <cmath>

namespace scenes {

ClockSettings ReadClockSettings(const eng::ContentNode& file) {
    ClockSettings s;
    s.aheadLimit = file.Number("aheadLimit");
    // Less than a day would let a clock set back a day offer that day's reward again.
    if (!std::isfinite(s.aheadLimit) || s.aheadLimit < 86400.0 || s.aheadLimit > 3.2e7)
        file.Fail("aheadLimit", "must be 86400 to 32000000 seconds (a day to about a year)");
    return s;
}

}  // namespace scenes
