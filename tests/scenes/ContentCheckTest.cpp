#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "scenes/ContentCheck.h"

namespace {

nlohmann::json Rings(int count, bool unlockFirst) {
    nlohmann::json rings = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        rings.push_back({{"capacity", 2}, {"radius", 8.0 + 4.0 * i}, {"speed", 0.1}});
    return {{"rings", rings}, {"unlockFirstOrbitAtStart", unlockFirst}};
}

nlohmann::json Sun(const std::vector<std::vector<std::string>>& levels) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& rewards : levels)
        list.push_back({{"name", "Level"}, {"rewards", rewards}});
    return {{"levels", list}};
}

}  // namespace

TEST(ContentCheckTest, RingRewardsMayNotOutnumberTheRingsLeftToUnlock) {
    const std::vector<std::string> ring{"UnlockOrbit", "Discount"}, other{"Discount"}, none{};
    struct Case {
        const char* what;
        int rings;
        bool unlockFirst;
        std::vector<std::vector<std::string>> levels;
        bool refused;
    };
    const Case cases[] = {
        {"one ring reward per locked ring", 3, true, {ring, ring, none}, false},
        {"one ring reward too many", 3, true, {ring, ring, ring, none}, true},
        {"the first ring is not opened at the start", 3, false, {ring, ring, ring, none}, false},
        {"the last level's rewards are never offered", 2, true, {ring, other, ring}, false},
        {"no ring left to unlock", 1, true, {ring, none}, true},
        {"fewer ring rewards than rings", 5, true, {ring, other, other, none}, false},
    };
    for (const Case& c : cases) {
        std::string fault = scenes::CheckSunRewards(Sun(c.levels), Rings(c.rings, c.unlockFirst));
        EXPECT_EQ(!fault.empty(), c.refused) << c.what << ": " << fault;
        if (c.refused) {
            EXPECT_NE(fault.find("content/sun.json"), std::string::npos) << fault;
            EXPECT_NE(fault.find("rewards"), std::string::npos) << fault;
        }
    }
}

TEST(ContentCheckTest, TheShippedContentPasses) {
    eng::Content::ClearOverrides();
    EXPECT_EQ(scenes::CheckContent(), "");
}
