#pragma once
// content/clock.json: how far ahead of the clock a saved moment is believed.

#include "platform/Content.h"

namespace scenes {

struct ClockSettings {
    // Seconds; a saved moment further ahead of the clock than this counts as now.
    double aheadLimit = 0.0;
};

ClockSettings ReadClockSettings(const eng::ContentNode& file);

}  // namespace scenes
