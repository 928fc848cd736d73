/*
 * Reads the daily rewards and their grid's looks, refusing an empty list and unknown type or tier
 * names through the node that holds them, so the fault points at the right item.
 */
#include "scenes/DailySettings.h"

namespace scenes {

DailySettings ReadDailySettings(const eng::ContentNode& file, const KnownNames& names) {
    DailySettings s;
    const std::size_t count = file.Count("rewards");
    if (count == 0) file.Fail("rewards", "must list at least one reward");
    eng::ContentNode list = file.List("rewards");
    for (std::size_t i = 0; i < count; ++i) {
        eng::ContentNode item = list.Item(i);
        DailyReward r;
        if (!daily::ParseType(item.String("type"), r.type))
            item.Fail("type", "is not one of Resources, PremiumCurrency, FreePlanet, LootBox");
        if (!daily::ParseTier(item.String("tier"), r.tier))
            item.Fail("tier", "is not one of Basic, Uncommon, Rare, Epic, Legendary");
        r.icon = item.Name("icon", names.icons);
        s.rewards.push_back(r);
    }
    eng::ContentNode colors = file.At("colors");
    // The type's name is the key in the file and its value the slot in the array. A new type must
    // be added to this list and needs a larger array.
    for (RewardType t : {RewardType::Resources, RewardType::PremiumCurrency, RewardType::FreePlanet,
                         RewardType::LootBox})
        s.colors[static_cast<std::size_t>(t)] = colors.Color(daily::TypeName(t).c_str());
    s.buttonIcon = file.Name("buttonIcon", names.icons);
    return s;
}

}  // namespace scenes
