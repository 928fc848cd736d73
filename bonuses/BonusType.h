#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/AdResult.h"

// The bonus kinds; the draw picks among the first kBonusTypeCount values.
enum class BonusType : std::int32_t {
    ResourceAmount = 0,
    FreePlanets = 1,
    TimeWarp = 2,
    LimitedDiscount = 3,
    SpinBoost = 4,
    FrenzyMode = 5,
};
constexpr int kBonusTypeCount = 6;

// The extra boosts an advert buys outside the bonus offers.
enum class OptionalBonusType : std::int32_t { GenerationMultiplier = 0 };

// What an offer does with the player's choice: adWatched false for the plain button (the panel
// passes Fail), true with the advert's result.
using BonusAction = std::function<void(bool adWatched, AdResult result)>;

std::string BonusTypeName(BonusType type);
