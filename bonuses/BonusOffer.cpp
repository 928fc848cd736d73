/*
 * Pure functions that turn a kind, an output function and the multiplier m into the texts, amounts
 * and colours of an offer. BonusManager calls the same amount rules when it grants a reward that
 * TextsFor calls when it words the buttons, which keeps the two in step. Nothing is stored here,
 * so each result depends on the arguments alone.
 */
#include "bonuses/BonusOffer.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"
#include "economy/ResourceManager.h"
#include "platform/save/NumberText.h"

// These names are matched by the `bonus spawn` command and written to the state report, so
// renaming one changes both.
std::string BonusTypeName(BonusType type) {
    switch (type) {
        case BonusType::ResourceAmount:
            return "ResourceAmount";
        case BonusType::FreePlanets:
            return "FreePlanets";
        case BonusType::TimeWarp:
            return "TimeWarp";
        case BonusType::LimitedDiscount:
            return "LimitedDiscount";
        case BonusType::SpinBoost:
            return "SpinBoost";
        case BonusType::FrenzyMode:
            return "FrenzyMode";
    }
    return "Unknown";
}

namespace bonuses {

// One minute of output plus a flat 50, so a run with no production still gets something: 2 per
// second gives 120 + 50 = 170.
double PlainResourceAmount(const OutputFor& out) {
    return out(60.0) + 50.0;
}

// The multiplier stretches the time and leaves the flat 100 alone: at 2 per second and m = 1.5 it
// is 270 seconds, so 540 + 100 = 640.
double AdResourceAmount(const OutputFor& out, float m) {
    return out(static_cast<double>(180.0f * m)) + 100.0;
}

float AdOrbitModifier(float m) {
    return 3.0f * m;
}

// Rounded up so the button shows whole seconds: m = 1.25 gives 37.5, hence 38.
float AdDiscountSeconds(float m) {
    return std::ceil(30.0f * m);
}

float AdFrenzySeconds(float m) {
    return std::ceil(30.0f * m);
}

int FreePlanetLevel(float m, int startingPlanetLevel) {
    return static_cast<int>(std::ceil(m * static_cast<float>(startingPlanetLevel)));
}

// Start level 2 with m = 1 and a best planet of 9 gives max(2, 6) = 6; with a best of 4 it stays
// at 2. An empty board's -1 becomes -4 and loses to any level from 0 up.
int FreePlanetLevel(float m, int startingPlanetLevel, int bestOnBoard) {
    return std::max(FreePlanetLevel(m, startingPlanetLevel), bestOnBoard - 3);
}

// Calls out only for ResourceAmount, the one kind whose texts depend on production. Figures
// written as plain words have to agree with the literals in BonusManager::ApplyEffect.
OfferTexts TextsFor(BonusType type, const OutputFor& out, float m) {
    using eng::FormatFloat;
    const auto N = [](double x) { return NumberFormat::CurrencyToString(x); };
    switch (type) {
        case BonusType::ResourceAmount:
            return {"Resource Generator",
                    "The wormhole is throwing out debris that can be used to materialise new "
                    "planets.",
                    "Receive " + N(PlainResourceAmount(out)),
                    "WATCH AD for " + N(AdResourceAmount(out, m))};
        case BonusType::FreePlanets:
            return {"Free Planets", "The wormhole is warping planets from another system.",
                    "Spawn 3 planets", "WATCH AD to fill all empty nodes with planets"};
        // The modifier is a factor while the text names the increase, hence the minus 1: m = 1
        // gives a factor of 3, shown as 200%.
        case BonusType::TimeWarp:
            return {"Time Warp",
                    "These aliens have technology which can speed up time for a limited duration "
                    "that they're willing to share with you.",
                    "Increase orbit speed by 50% for 30 seconds",
                    "WATCH AD to increase orbit speed by " +
                        FormatFloat((AdOrbitModifier(m) - 1.0f) * 100.0f) + "% for 30 seconds"};
        case BonusType::LimitedDiscount:
            return {"Wandering Trader",
                    "This spaceship is offering a temporary discount for the planet shop.",
                    "Get a 10% Discount on planets for 30 seconds",
                    "WATCH AD for a 33% discount on planets for " +
                        FormatFloat(AdDiscountSeconds(m)) + "seconds"};
        case BonusType::SpinBoost:
            return {"Spin Boost",
                    "The star is super-charging the planetary generator leading to boosted "
                    "resource generation.",
                    "Increase spinner generation by 50% for 30 seconds",
                    "WATCH AD to increase spinner generation by " + FormatFloat(100.0f * m) +
                        "% for 60 seconds"};
        case BonusType::FrenzyMode:
            return {"FRENZY MODE", "Quick the speed inhibitor is disabled. GO CRAZY!!",
                    "Activate frenzy mode for 10 seconds",
                    "WATCH AD to activate frenzy mode for " + FormatFloat(AdFrenzySeconds(m)) +
                        " seconds"};
    }
    return {};
}

eng::vec4 BonusColor(BonusType type) {
    switch (type) {
        case BonusType::ResourceAmount:
            return {0.8698277f, 0.3254717f, 1.0f, 1.0f};
        case BonusType::FreePlanets:
            return {0.283f, 0.0f, 0.0f, 1.0f};
        case BonusType::TimeWarp:
            return {0.8666667f, 0.2823529f, 0.2876919f, 1.0f};
        case BonusType::LimitedDiscount:
            return {0.2605909f, 0.9056604f, 0.4098423f, 1.0f};
        case BonusType::SpinBoost:
            return {1.0f, 0.6591685f, 0.0f, 1.0f};
        case BonusType::FrenzyMode:
            return {1.0f, 0.113f, 0.9987895f, 1.0f};
    }
    // White serves a value outside the enum; each named kind returns above.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace bonuses
