/*
 * Checks the upgrade button's price text, its pressable state and what a press does to the ledger
 * and the spinner. Prices grow tenfold from 1000, and the matter held must exceed the price, not
 * just equal it. The parametrised test sets level and matter directly, while the others buy
 * through real taps.
 */
#include <ostream>

#include "tests/spinner/SpinnerFixture.h"

namespace {

class SpinnerLevelUpButtonTest : public SpinnerFixture {};

struct DisplayCase {
    const char* name;
    int level;
    double matter;
    const char* shown;
    bool pressable;
};

// By its name, which names the test too: otherwise the case prints as its bytes, pointers and
// all, into every test name the test runner lists.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinnerLevelUpButtonPriceTest : public SpinnerFixture,
                                      public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(SpinnerLevelUpButtonPriceTest, ShowsTheNextPriceAndIsPressableOnlyAboveIt) {
    Build();
    spinner->SetLevel(GetParam().level);
    // The price follows the loaded level at the end of loading.
    SaveManager::OnLoad.Invoke();
    // Comes after the load event, so that the amount is compared with the price of the new level.
    SetMatter(GetParam().matter);
    EXPECT_EQ(upgrade->costDisplay->text(), GetParam().shown);
    EXPECT_EQ(upgrade->levelupButton->IsInteractable(), GetParam().pressable);
    // A button that cannot be pressed is greyed out, not hidden, even at the last level.
    EXPECT_TRUE(upgrade->levelupButton->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinnerLevelUpButtonPriceTest,
                         ::testing::Values(DisplayCase{"short", 0, 999.0, "1k", false},
                                           DisplayCase{"exactPriceIsNotEnough", 0, 1000.0, "1k",
                                                       false},
                                           DisplayCase{"enough", 0, 1001.0, "1k", true},
                                           DisplayCase{"level2", 2, 100001.0, "100k", true},
                                           DisplayCase{"lastLevel", 3, 1e12, "MAX", false}),
                         ::testing::PrintToStringParamName());

TEST_F(SpinnerLevelUpButtonTest, PressPaysRaisesTheLevelAndShowsTheNextPrice) {
    Build(1001.0);
    // Starts the total at zero, so the check after the press shows that buying does not count as
    // generating.
    spinner->ResetTotalGenerated();
    ASSERT_TRUE(upgrade->levelupButton->IsInteractable());
    Tap(upgrade->levelupButton);
    EXPECT_EQ(Matter(), 1.0);
    EXPECT_EQ(spinner->Level(), 1);
    EXPECT_EQ(spinner->TotalGenerated(), 0.0);
    EXPECT_EQ(upgrade->cost, 10000.0);
    EXPECT_EQ(upgrade->costDisplay->text(), "10k");
    EXPECT_FALSE(upgrade->levelupButton->IsInteractable());
    // Doubled yield per revolution.
    EXPECT_EQ(spinner->RevolutionAmount(), 20.0);
}

TEST_F(SpinnerLevelUpButtonTest, LastLevelStaysAtMaxWhateverTheMatter) {
    // Doubles hold whole numbers exactly at this size, so the exact comparisons below are sound.
    Build(1e15);
    // Three purchases cost 1000 + 10000 + 100000 = 111000 and reach level 3, the last one.
    for (int i = 0; i < 3; ++i)
        Tap(upgrade->levelupButton);
    EXPECT_EQ(spinner->Level(), 3);
    EXPECT_EQ(Matter(), 1e15 - 1000.0 - 10000.0 - 100000.0);
    EXPECT_EQ(upgrade->costDisplay->text(), "MAX");
    EXPECT_FALSE(upgrade->levelupButton->IsInteractable());
    // A fourth tap must neither raise the level nor take matter.
    Tap(upgrade->levelupButton);
    EXPECT_EQ(spinner->Level(), 3);
    EXPECT_EQ(Matter(), 1e15 - 111000.0);
}

}  // namespace
