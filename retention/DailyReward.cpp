/*
 * Turns a reward's type and tier into label text, amounts and level ranges, and converts saved
 * text and names to values. The functions share no state beyond the constant name tables. Label
 * uses the same PlasmaAmount and FreePlanetLevels as the claim, so text and grant agree.
 */
#include "retention/DailyReward.h"

#include <limits>

#include <array>
#include <cmath>

#include "platform/save/NumberText.h"

namespace daily {

namespace {
// Indexed by the enum's number in both directions, so the order must follow RewardType.
constexpr std::array<const char*, 4> kTypes{"Resources", "PremiumCurrency", "FreePlanet",
                                            "LootBox"};
constexpr std::array<const char*, 5> kTiers{"Basic", "Uncommon", "Rare", "Epic", "Legendary"};
constexpr int kTopTier = 4;
}  // namespace

std::string Label(const DailyReward& r) {
    const int n = TierNumber(r.tier);
    switch (r.type) {
        case RewardType::Resources:
            // Must stay in step with ResourceSeconds: tier 2 gives 1 << 2 = 4 hours here and 14400
            // seconds there.
            return "+" + std::to_string(1 << n) + " hour" + (n > 0 ? "s" : "");
        case RewardType::PremiumCurrency:
            return std::to_string(PlasmaAmount(r.tier)) + " Plasma";
        case RewardType::FreePlanet: {
            // What the planet will be, counted from the best level reached.
            if (n >= kTopTier) return "Free Planet (your best)";
            // A best level of 0 turns the range into offsets: Uncommon gives -3 and -1, printed as
            // "1-3 below best". Rare gives "1-2", and Epic has equal ends.
            const auto [low, high] = FreePlanetLevels(0, r.tier);
            if (low == high) return "Free Planet (" + std::to_string(-low) + " below best)";
            return "Free Planet (" + std::to_string(-high) + "-" + std::to_string(-low) +
                   " below best)";
        }
        case RewardType::LootBox:
            return TierName(r.tier) + " Loot Box";
    }
    return "";
}

double ResourceSeconds(RewardTier t) {
    return std::ldexp(3600.0, TierNumber(t));
}

int PlasmaAmount(RewardTier t) {
    return 5 * TierNumber(t) + 5;
}

std::pair<int, int> FreePlanetLevels(int bestLevel, RewardTier t) {
    const int n = TierNumber(t);
    // The formula below would give best to best - 1 here, a reversed range.
    if (n >= kTopTier) return {bestLevel, bestLevel};
    return {bestLevel + n - 4, bestLevel - 1};
}

int NextPlace(int rewardLevel, int count) {
    if (count <= 0) return 0;
    // The second modulo brings a negative remainder back into range: -1 of 7 gives 6.
    return ((rewardLevel % count) + count) % count;
}

int OneMore(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

bool ParseSaved(const std::string& text, int& rewardLevel, int& consecutiveDays) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    // Parsed into locals so that a failure leaves the caller's values untouched.
    int level = 0, days = 0;
    if (!eng::ParseInt(text.substr(0, comma), level) ||
        !eng::ParseInt(text.substr(comma + 1), days))
        return false;
    if (level < 0 || days < 0) return false;
    rewardLevel = level;
    consecutiveDays = days;
    return true;
}

std::string TypeName(RewardType t) {
    return kTypes[static_cast<std::size_t>(t)];
}

std::string TierName(RewardTier t) {
    return kTiers[static_cast<std::size_t>(t)];
}

bool ParseType(const std::string& text, RewardType& out) {
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (text == kTypes[i]) {
            out = static_cast<RewardType>(i);
            return true;
        }
    return false;
}

bool ParseTier(const std::string& text, RewardTier& out) {
    for (std::size_t i = 0; i < kTiers.size(); ++i)
        if (text == kTiers[i]) {
            out = static_cast<RewardTier>(i);
            return true;
        }
    return false;
}

}  // namespace daily
