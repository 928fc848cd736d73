#pragma once
// content/daily.json: the daily reward cycle and the looks of its grid.
#include <array>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/MathUtil.h"
#include "retention/DailyReward.h"
#include "scenes/Settings.h"

namespace scenes {

struct DailySettings {
    std::vector<DailyReward> rewards;
    // By RewardType.
    std::array<eng::vec4, 4> colors{};
    std::string buttonIcon;
};

DailySettings ReadDailySettings(const eng::ContentNode& file, const KnownNames& names = {});

}  // namespace scenes
