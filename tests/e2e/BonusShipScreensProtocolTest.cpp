// A ship that is out can be tapped on whichever screen the player is looking at: it follows the
// player between the main screen (round the sun) and the spinner's screen, which covers the sun.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ProtocolFixture.h"

namespace {

struct ShipCase {
    const char* name;
    bool spinnerFirst;   // it comes out on the spinner screen (else on the main screen)
    const char* before;  // how long it is out before the player changes screens
};

class BonusShipScreens : public ProtocolFixture, public ::testing::WithParamInterface<ShipCase> {};

}  // namespace

TEST_P(BonusShipScreens, TheShipIsTappedOnTheScreenThePlayerTurnsTo) {
    const ShipCase& c = GetParam();
    StartGame(1'760'000'000.0, 1);
    Run("wait 5");
    const char* spinner = "press HUD/SpinnerHud/OpenSpinner";
    if (c.spinnerFirst) {
        ASSERT_EQ(Run(spinner)["ok"], true);
    }
    ASSERT_EQ(Run("bonus spawn TimeWarp")["ok"], true);
    Run(c.before);
    ASSERT_EQ(Run(c.spinnerFirst ? "key Escape" : spinner)["ok"], true);
    Run("wait 3");
    const std::string screen = c.spinnerFirst ? "Game" : "SpinningPlanet";
    ASSERT_EQ(Run("state")["baseState"], screen);
    ASSERT_EQ(Run("tap bonus")["ok"], true);
    ASSERT_EQ(Run("state")["state"], "Bonus") << "the tap reached the ship";
    ASSERT_EQ(Run("press HUD/BonusOffer/Panel/Plain")["ok"], true);
    const nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], screen);
    EXPECT_EQ(s["bonus"]["active"], false) << "taken, it frees the way for the next bonus";
    EXPECT_NE(s["tutorial"]["stage"], "Spaceship");
}

INSTANTIATE_TEST_SUITE_P(
    Bonuses, BonusShipScreens,
    ::testing::Values(ShipCase{"FromSpinnerToMain", true, "wait 3"},
                      ShipCase{"FromSpinnerToMainMidArrival", true, "step 10"},
                      ShipCase{"FromMainToSpinner", false, "wait 3"},
                      ShipCase{"FromMainToSpinnerMidArrival", false, "step 10"}),
    [](const ::testing::TestParamInfo<ShipCase>& i) { return std::string(i.param.name); });
