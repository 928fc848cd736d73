#pragma once
// The texts and amounts of the bonus offers, as plain rules: the manager fills the panel with
// OfferTexts and grants what the same numbers say.
#include <functional>
#include <string>

#include "bonuses/BonusType.h"
#include "platform/MathUtil.h"

namespace bonuses {

struct OfferTexts {
    std::string title;
    std::string description;
    std::string plainButton;
    std::string adButton;
};

// out(s): the ledger's Matter output for s seconds.
using OutputFor = std::function<double(double seconds)>;

// The one plain Resource Generator amount, shown on the button and granted by it.
double PlainResourceAmount(const OutputFor& out);
// The advert's Resource Generator amount with bonus multiplier m.
double AdResourceAmount(const OutputFor& out, float m);
// Orbit speed modifier, discount seconds, spinner boost and frenzy seconds after an advert.
float AdOrbitModifier(float m);
float AdDiscountSeconds(float m);
float AdFrenzySeconds(float m);
// Level of the free planets: ceil(m x starting planet level).
int FreePlanetLevel(float m, int startingPlanetLevel);
// With the best planet on the board (-1: none): three levels under it when that is higher, so
// the planets are still worth having once the run has grown past its starting level.
int FreePlanetLevel(float m, int startingPlanetLevel, int bestOnBoard);

OfferTexts TextsFor(BonusType type, const OutputFor& out, float m);

// The carrier colour of each kind.
eng::vec4 BonusColor(BonusType type);

}  // namespace bonuses
