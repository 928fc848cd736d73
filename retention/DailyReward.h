#pragma once
// One place in the daily cycle, and the rules that turn it into a grant.
#include <string>
#include <utility>

enum class RewardType { Resources = 0, PremiumCurrency = 1, FreePlanet = 2, LootBox = 3 };

// Scales every reward by its number.
enum class RewardTier { Basic = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

struct DailyReward {
    RewardType type = RewardType::Resources;
    RewardTier tier = RewardTier::Basic;
    bool claimed = false;  // not read
    std::string icon;      // sprite name
};

namespace daily {

inline int TierNumber(RewardTier t) {
    return static_cast<int>(t);
}
// "+1 hour", "+4 hours", "15 Plasma", "Free Planet (1-2 below best)", "Legendary Loot Box".
std::string Label(const DailyReward& r);
// Hours of Matter production of a Resources reward: 1, 2, 4, 8, 16.
double ResourceSeconds(RewardTier t);
int PlasmaAmount(RewardTier t);
// The levels a free planet is drawn from, both ends included, before clamping to 0..best: from
// best + n - 4 to best - 1, or best itself at the top tier.
std::pair<int, int> FreePlanetLevels(int bestLevel, RewardTier t);
// The place of the next reward in a cycle of `count`.
int NextPlace(int rewardLevel, int count);
// A count of claims or days one higher, stopping at the largest whole number (a saved count
// may be as high as that).
int OneMore(int count);
// "rewards" as saved: "rewardLevel,consecutiveDays". False for anything else, or values the
// game cannot reach (negative).
bool ParseSaved(const std::string& text, int& rewardLevel, int& consecutiveDays);

std::string TypeName(RewardType t);
std::string TierName(RewardTier t);
bool ParseType(const std::string& text, RewardType& out);
bool ParseTier(const std::string& text, RewardTier& out);

}  // namespace daily
