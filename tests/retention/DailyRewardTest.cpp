// The rules of one daily reward: labels, amounts, the free planet's levels, the saved text.
#include <gtest/gtest.h>

#include "retention/DailyCalendar.h"
#include "retention/DailyReward.h"

TEST(DailyRewardRules, LabelsByTypeAndTier) {
    struct Case {
        RewardType type;
        RewardTier tier;
        const char* label;
    };
    // Hours double with the tier, from 1 up to 16, and a single hour takes the singular word.
    // Plasma rises by 5 a tier, from 5 to 25.
    const Case cases[] = {
        {RewardType::Resources, RewardTier::Basic, "+1 hour"},
        {RewardType::Resources, RewardTier::Uncommon, "+2 hours"},
        {RewardType::Resources, RewardTier::Legendary, "+16 hours"},
        {RewardType::PremiumCurrency, RewardTier::Basic, "5 Plasma"},
        {RewardType::PremiumCurrency, RewardTier::Legendary, "25 Plasma"},
        // The player's words: what the planet is, not a tier number.
        {RewardType::FreePlanet, RewardTier::Basic, "Free Planet (1-4 below best)"},
        {RewardType::FreePlanet, RewardTier::Rare, "Free Planet (1-2 below best)"},
        {RewardType::FreePlanet, RewardTier::Epic, "Free Planet (1 below best)"},
        {RewardType::FreePlanet, RewardTier::Legendary, "Free Planet (your best)"},
        {RewardType::LootBox, RewardTier::Legendary, "Legendary Loot Box"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daily::Label({c.type, c.tier, false, ""}), c.label);
}

TEST(DailyRewardRules, FreePlanetLevelsSitBelowTheBestUpToItAtTheTopTier) {
    // Best 2 at Basic means four below to one below, 2 - 4 = -2 to 2 - 1 = 1. The lower end is
    // left negative here, so a caller has to cope with levels under 0.
    EXPECT_EQ(daily::FreePlanetLevels(2, RewardTier::Basic), std::make_pair(-2, 1));
    // From Epic up the range is a single level, with both ends equal.
    EXPECT_EQ(daily::FreePlanetLevels(9, RewardTier::Epic), std::make_pair(8, 8));
    EXPECT_EQ(daily::FreePlanetLevels(9, RewardTier::Legendary), std::make_pair(9, 9));
}

TEST(DailyRewardRules, TheSavedTextIsTwoWholeNumbersTheGameCanReach) {
    struct Case {
        const char* text;
        bool ok;
        int level, days;
    };
    // Text is accepted or refused as a whole: "1,2,3" fails although its first two numbers are
    // good, and "12" fails for want of a second. Zero is the lowest value allowed.
    const Case cases[] = {
        {"12,3", true, 12, 3},  {"0,0", true, 0, 0},   {"12", false, 0, 0},    {"a,3", false, 0, 0},
        {"1,2,3", false, 0, 0}, {"-1,0", false, 0, 0}, {"1.5,2", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both start at 0, so a refused text must leave them at 0, with no half-read value such as
        // the 12 of "12".
        int level = 0, days = 0;
        EXPECT_EQ(daily::ParseSaved(c.text, level, days), c.ok);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(days, c.days);
    }
}

TEST(DailyCalendar, TheDayAfterCrossesMonthsYearsAndLeapDays) {
    struct Case {
        eng::DateTime from, expected;
    };
    // The result is midnight at the start of the next day, whatever the time given. 28 February
    // leads to the 29th in 2024, a leap year, but to 1 March in 2025.
    const Case cases[] = {
        {{2026, 1, 31, 23, 59, 59}, {2026, 2, 1, 0, 0, 0}},
        {{2024, 2, 28, 0, 0, 1}, {2024, 2, 29, 0, 0, 0}},
        {{2025, 2, 28, 12, 0, 0}, {2025, 3, 1, 0, 0, 0}},
        {{2026, 12, 31, 8, 0, 0}, {2027, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daily::DayAfter(c.from), c.expected);
}
