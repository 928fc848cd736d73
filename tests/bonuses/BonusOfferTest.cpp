// The offer texts and amounts as plain rules.
#include <gtest/gtest.h>

#include <string>

#include "bonuses/BonusOffer.h"

namespace {

// 10 Matter a second, floored as the ledger does.
double TenPerSecond(double seconds) {
    return std::floor(10.0 * seconds);
}

// One row of the advert table: a bonus type, the m handed to TextsFor, and the exact button text
// expected back.
struct AdTextCase {
    BonusType type;
    float m;
    const char* adButton;
};

}  // namespace

TEST(BonusOffer, AdvertTextsCarryTheMultipliedNumbers) {
    // Each type appears at 1.0 and 1.5 because m acts on a different number in each. For
    // LimitedDiscount and FrenzyMode it stretches 30 seconds to 45, and the 33% stays. For
    // SpinBoost it lifts 100% to 150% and the 60 seconds stay. TimeWarp goes from 200% to 350%,
    // not 300%, so its percentage is not simply multiplied. Spacing counts too, as in "30seconds".
    const AdTextCase cases[] = {
        {BonusType::TimeWarp, 1.0f, "WATCH AD to increase orbit speed by 200% for 30 seconds"},
        {BonusType::LimitedDiscount, 1.0f, "WATCH AD for a 33% discount on planets for 30seconds"},
        {BonusType::SpinBoost, 1.0f,
         "WATCH AD to increase spinner generation by 100% for 60 seconds"},
        {BonusType::FrenzyMode, 1.0f, "WATCH AD to activate frenzy mode for 30 seconds"},
        {BonusType::TimeWarp, 1.5f, "WATCH AD to increase orbit speed by 350% for 30 seconds"},
        {BonusType::LimitedDiscount, 1.5f, "WATCH AD for a 33% discount on planets for 45seconds"},
        {BonusType::SpinBoost, 1.5f,
         "WATCH AD to increase spinner generation by 150% for 60 seconds"},
        {BonusType::FrenzyMode, 1.5f, "WATCH AD to activate frenzy mode for 45 seconds"},
    };
    for (const AdTextCase& c : cases)
        EXPECT_EQ(bonuses::TextsFor(c.type, TenPerSecond, c.m).adButton, c.adButton)
            << BonusTypeName(c.type) << " at m = " << c.m;
}

TEST(BonusOffer, ResourceGeneratorShowsWhatItGrants) {
    // One plain amount for label and grant: a minute of production and 50.
    EXPECT_DOUBLE_EQ(bonuses::PlainResourceAmount(TenPerSecond), 650.0);
    const bonuses::OfferTexts t = bonuses::TextsFor(BonusType::ResourceAmount, TenPerSecond, 1.0f);
    EXPECT_EQ(t.title, "Resource Generator");
    EXPECT_EQ(t.plainButton, "Receive 650");
    // Three minutes of production times m, and 100.
    EXPECT_DOUBLE_EQ(bonuses::AdResourceAmount(TenPerSecond, 1.5f), 2800.0);
    // At m = 1 the advert grants 10 * 180 + 100 = 1900, shown shortened as 1.9k. In the check
    // above, m scales the production alone: 1800 * 1.5 + 100 = 2800.
    EXPECT_EQ(t.adButton, "WATCH AD for 1.9k");
}

TEST(BonusOffer, FreePlanetLevelIsTheCeilingOfMTimesTheStartingLevel) {
    // Rows cover rounding up (1.5 * 3 = 4.5 gives 5), exact products that must not gain a level
    // (2.0 * 4 = 8), and a start of 0, which stays 0.
    struct Case {
        float m;
        int start, level;
    } cases[] = {{1.5f, 3, 5}, {1.0f, 3, 3}, {1.5f, 0, 0}, {2.0f, 4, 8}, {1.5f, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(bonuses::FreePlanetLevel(c.m, c.start), c.level) << c.m << " x " << c.start;
}

TEST(BonusOffer, FreePlanetsComeThreeLevelsUnderTheBestPlanetOnTheBoard) {
    // A first run starts at level 0: without the board's best the planets stay level 0 all run.
    struct Case {
        float m;
        int start, best, level;
    } cases[] = {{1.0f, 0, -1, 0}, {1.0f, 0, 0, 0}, {1.0f, 0, 3, 0},
                 {1.0f, 0, 7, 4},  {1.5f, 3, 4, 5}, {1.5f, 3, 9, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(bonuses::FreePlanetLevel(c.m, c.start, c.best), c.level)
            << c.m << " x " << c.start << ", best " << c.best;
}
