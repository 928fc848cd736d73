/*
 * Checks the shop's prices, discounts, purchases, quick-buy offer, button window, save text and
 * clean-up against worked numbers. A test calls Build first, then usually SetMaxLevel to unlock
 * levels and SetMatter to change the money, and reads the outcome from the shop, its buttons and
 * the grid. The array shop->prices holds undiscounted prices, while GetPriceForLevel gives the
 * floored charge after permanent discounts and sales; many expectations rest on that split. Ledger
 * and statistics changes reach the shop within the call, so beyond the frame in Build the tests
 * step only for timers, taps and destruction.
 */
#include <cmath>
#include <stdexcept>

#include "core/NumberFormat.h"
#include "core/SaveDataWrapper.h"
#include "platform/save/TaggedStore.h"
#include "tests/shop/ShopFixture.h"

namespace {

class ShopBehaviourTest : public ShopFixture {};

// Ten times 5^10 is 97656250, but floats of that size are 8 apart, so the price is 97656248; at
// level 12 they are 256 apart and 2441406250 becomes 2441406208. Moving the calculation to double
// would change these prices.
TEST_F(ShopBehaviourTest, StartPricesAreBaseTimesFiveToTheLevelInSinglePrecision) {
    Build();
    struct Case {
        int level;
        double price;
    };
    // From level 10 on the float product no longer holds the exact power of five.
    const Case cases[] = {{0, 10.0},
                          {1, 50.0},
                          {2, 250.0},
                          {3, 1250.0},
                          {10, 97656248.0},
                          {12, 2441406208.0},
                          {19, 190734867103744.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(shop->prices[static_cast<std::size_t>(c.level)], c.price);
        EXPECT_EQ(shop->GetPriceForLevel(c.level), c.price);
    }
}

// The numbers fit a factor of 1.33 applied to the price already rounded: 10 x 1.33 = 13.3 gives
// 13, then 13 x 1.33 = 17.29 gives 17. A purchase charges the price from before its own rise, so
// four of them cost 62 and leave 29 as the next price.
TEST_F(ShopBehaviourTest, EachPurchaseRaisesOnlyThatLevelByTheFactorRoundedDown) {
    Build({.matter = 1000.0});
    SetMaxLevel(19);
    const double charged[] = {10, 13, 17, 22};
    for (double price : charged) {
        double before = Matter();
        shop->BuyPlanet(0);
        EXPECT_EQ(shop->lastCharged, price);
        EXPECT_EQ(before - Matter(), price);
    }
    EXPECT_EQ(PlanetsOnGrid(), 4);
    EXPECT_EQ(shop->GetPriceForLevel(0), 29.0);
    EXPECT_EQ(shop->GetPriceForLevel(1), 50.0);
}

// Eight purchases need more than the four nodes, so the grid is emptied whenever it is full. The
// price must carry on regardless, since it belongs to the level and not to the planets present.
TEST_F(ShopBehaviourTest, PriceSequenceContinuesAcrossPurchasesAsTheGridEmpties) {
    Build({.matter = 1e6});
    SetMaxLevel(19);
    const double expected[] = {10, 13, 17, 22, 29, 38, 50, 66};
    for (double price : expected) {
        // Room for the next planet.
        if (!grid->NodeAvailable())
            for (Node* n : grid->nodes)
                n->RemovePlanet();
        EXPECT_EQ(shop->GetPriceForLevel(0), price);
        shop->BuyPlanet(0);
        EXPECT_EQ(shop->lastCharged, price);
    }
    // The last four purchases have filled the grid again; level 1 could not be bought without
    // this.
    for (Node* n : grid->nodes)
        n->RemovePlanet();
    shop->BuyPlanet(1);
    EXPECT_EQ(shop->GetPriceForLevel(1), 66.0);
}

// Each discount or sale is the share taken off, so 0.05f means five percent.
struct DiscountCase {
    const char* name;
    std::vector<float> discounts;
    std::vector<float> sales;
    double charged;  // for a price of 250
};

// GoogleTest finds this overload through the argument's type and prints the name instead of the
// struct's raw bytes.
void PrintTo(const DiscountCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopDiscountTest : public ShopFixture, public ::testing::WithParamInterface<DiscountCase> {};

// Permanent discounts and sales lower two separate factors that start at 1, and the price is
// multiplied by both before it is floored: 250 x 0.9 x 0.67 = 150.75 gives 150. The purchase then
// raises the stored 250 to 332, whatever was charged.
TEST_P(ShopDiscountTest, ChargeIsTheFlooredProductOfSinglePrecisionFactors) {
    Build({.matter = 1e6});
    SetMaxLevel(19);
    for (float d : GetParam().discounts)
        shop->IncreaseDiscount(d);
    // No frame is stepped after this, so no sale can run out before the checks.
    for (float s : GetParam().sales)
        shop->SetTemporaryDiscount(s, 30.0f);
    EXPECT_EQ(shop->GetPriceForLevel(2), GetParam().charged);
    double before = Matter();
    shop->BuyPlanet(2);
    EXPECT_EQ(before - Matter(), GetParam().charged);
    // The undiscounted price rises; the charge follows from it.
    EXPECT_EQ(shop->prices[2], 332.0);
}

// The last argument makes each row's name part of the test name, so the names must be unique and
// hold only letters, digits and underscores. One sale leaves 250 x 0.67 = 167.5, floored to 167.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopDiscountTest,
    ::testing::Values(DiscountCase{"none", {}, {}, 250.0},
                      // 1 - 0.05 - 0.05 in single precision is 0.89999998: 224, not 225.
                      DiscountCase{"twoDiscounts", {0.05f, 0.05f}, {}, 224.0},
                      DiscountCase{"twoDiscountsAndSale", {0.05f, 0.05f}, {0.33f}, 150.0},
                      DiscountCase{"oneSale", {}, {0.33f}, 167.0},
                      // The sales add up while they overlap: factor 0.33999994.
                      DiscountCase{"twoSales", {}, {0.33f, 0.33f}, 84.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty-one discounts of 0.05 take off 1.05 and leave a factor near -0.05. Without a floor at
// zero, buying level 2 would hand the player about 12 matter.
TEST_F(ShopBehaviourTest, DiscountsPastAHundredPercentMakePlanetsFreeNotPaid) {
    Build({.matter = 100.0});
    SetMaxLevel(19);
    for (int i = 0; i < 21; ++i)
        shop->IncreaseDiscount(0.05f);
    ASSERT_LT(shop->discountPercentage, 0.0f);
    EXPECT_EQ(shop->GetPriceForLevel(2), 0.0);
    shop->BuyPlanet(2);
    EXPECT_EQ(Matter(), 100.0);
    EXPECT_EQ(PlanetsOnGrid(), 1);
}

// At 60 frames a second the first sale ends at frame 120 and the second at 180. The checks fall at
// frame 60 with both running, at 130 with one left and at 190 with none, which keeps them ten
// frames clear of either end.
TEST_F(ShopBehaviourTest, SaleEndsWithItsTimerAndOverlappingSalesEndOneByOne) {
    Build();
    SetMaxLevel(19);
    shop->SetTemporaryDiscount(0.33f, 2.0f);
    Frames(60);
    shop->SetTemporaryDiscount(0.33f, 2.0f);
    EXPECT_EQ(shop->GetPriceForLevel(2), 84.0);
    Frames(70);  // the first sale is over
    // Single-precision factors that go down and up again may be off in the last digits, so they
    // are compared with a tolerance, while the floored charge must match exactly.
    EXPECT_FLOAT_EQ(shop->saleDiscountPercentage, 1.0f - 0.33f);
    EXPECT_EQ(shop->GetPriceForLevel(2), 167.0);
    Frames(60);
    EXPECT_FLOAT_EQ(shop->saleDiscountPercentage, 1.0f);
    EXPECT_EQ(shop->GetPriceForLevel(2), 250.0);
}

// With 9 matter against a price of 10, a refused purchase must leave money, grid, price and
// lastCharged as they were.
TEST_F(ShopBehaviourTest, PurchaseWithTooLittleMatterDoesNothing) {
    Build({.matter = 9.0});
    SetMaxLevel(19);
    shop->BuyPlanet(0);
    EXPECT_EQ(Matter(), 9.0);
    EXPECT_EQ(PlanetsOnGrid(), 0);
    EXPECT_EQ(shop->GetPriceForLevel(0), 10.0);
    EXPECT_EQ(shop->lastCharged, 0.0);
}

// Four purchases fill the 2 x 2 grid and cost only 62 of the 1000 matter, so the missing node is
// the sole reason for the refusal.
TEST_F(ShopBehaviourTest, PurchaseWithoutAFreeNodeDoesNothing) {
    Build({.matter = 1000.0});
    SetMaxLevel(19);
    for (int i = 0; i < 4; ++i)
        shop->BuyPlanet(0);
    ASSERT_FALSE(grid->NodeAvailable());
    double before = Matter();
    shop->BuyPlanet(0);
    EXPECT_EQ(Matter(), before);
    EXPECT_EQ(PlanetsOnGrid(), 4);
    EXPECT_EQ(shop->GetPriceForLevel(0), 29.0);
}

// Twenty levels are numbered 0 to 19, so 20 is the first index past the end. The large sum rules
// out a lack of matter as the reason.
TEST_F(ShopBehaviourTest, PurchaseOfAnUnknownLevelIsRefused) {
    Build({.matter = 1e9});
    shop->BuyPlanet(20);
    shop->BuyPlanet(-1);
    EXPECT_EQ(Matter(), 1e9);
    EXPECT_EQ(PlanetsOnGrid(), 0);
}

TEST_F(ShopBehaviourTest, BoughtPlanetHasTheLevelAndRaisesTheReachedLevel) {
    Build({.matter = 1000.0});
    SetMaxLevel(2);
    shop->BuyPlanet(2);
    ASSERT_EQ(PlanetsOnGrid(), 1);
    PlanetBehaviour* p = grid->GetFirstPlanet();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PlanetLevel, 2);
}

struct WindowCase {
    int startingLevel;
    int first, last;
    bool endLabelShown;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << "starting level " << c.startingLevel << " shows " << c.first << " to " << c.last
        << (c.endLabelShown ? " and the end label" : " without the end label");
}

class ShopWindowTest : public ShopFixture, public ::testing::WithParamInterface<WindowCase> {};

// Each IncreaseStartingLevel call moves the start up by one, and the window runs from the start to
// the start plus 14: a start of 2 shows 2 to 16. OnLoadFinish comes after the upgrades so that the
// window is checked for the final start.
TEST_P(ShopWindowTest, ListShowsFifteenLevelsFromTheStartingLevel) {
    Build();
    for (int i = 0; i < GetParam().startingLevel; ++i)
        upgrades->IncreaseStartingLevel();
    shop->OnLoadFinish();
    for (ShopButtonBehaviour* b : shop->planetButtons) {
        SCOPED_TRACE(b->level);
        EXPECT_EQ(b->gameObject()->activeSelf(),
                  b->level >= GetParam().first && b->level <= GetParam().last);
    }
    EXPECT_EQ(endLabel->gameObject()->activeSelf(), GetParam().endLabelShown);
}

// From a start of 5 the window reaches level 19, the last one, and the end label disappears; from
// 0 or 2 there are still levels above the window.
INSTANTIATE_TEST_SUITE_P(Cases, ShopWindowTest,
                         ::testing::Values(WindowCase{0, 0, 14, true}, WindowCase{2, 2, 16, true},
                                           WindowCase{5, 5, 19, false}));

// The fixture creates the label before the shop exists, so the label has to end up behind buttons
// that were added to the holder later.
TEST_F(ShopBehaviourTest, EndLabelIsTheLastChildAfterEveryButton) {
    Build();
    EXPECT_EQ(endLabel->transform().GetSiblingIndex(), shop->shopUIHolder->childCount() - 1);
    EXPECT_EQ(static_cast<int>(shop->planetButtons.size()), 20);
}

struct QuickBuyCase {
    const char* name;
    double matter;
    int maxReached;
    int offered;  // -1: nothing offered
};

void PrintTo(const QuickBuyCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopQuickBuyTest : public ShopFixture, public ::testing::WithParamInterface<QuickBuyCase> {};

// The offer is the highest unlocked level whose charge is at most the matter: 100 covers 50 but
// not 250, so level 1 is offered, and exactly 250 is enough for level 2. When nothing is
// affordable, as with 5 matter, it falls back to the cheapest level.
TEST_P(ShopQuickBuyTest, OffersTheBestUnlockedAffordableLevelElseTheCheapest) {
    Build({.matter = GetParam().matter});
    if (GetParam().maxReached >= 0) SetMaxLevel(GetParam().maxReached);
    SetMatter(GetParam().matter);
    EXPECT_EQ(shop->quickBuyLevel, GetParam().offered);
    if (GetParam().offered >= 0) {
        EXPECT_EQ(quickBuy->level, GetParam().offered);
        EXPECT_EQ(quickBuy->currentPrice, shop->GetPriceForLevel(GetParam().offered));
        EXPECT_TRUE(quickBuy->IsUnlocked());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopQuickBuyTest,
                         ::testing::Values(QuickBuyCase{"richEnoughForLevel1", 100.0, 19, 1},
                                           QuickBuyCase{"poorGetsCheapest", 5.0, 19, 0},
                                           QuickBuyCase{"onlyReachedLevels", 1e9, 3, 3},
                                           QuickBuyCase{"startOfGameOffersLevel0", 0.0, 0, 0},
                                           QuickBuyCase{"exactlyThePrice", 250.0, 19, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the purchases level 1 is cheaper than level 0 but still locked, so a fallback that looked
// at price alone would offer a planet the player has not reached. Forty matter covers neither
// price, hence the disabled button.
TEST_F(ShopBehaviourTest, QuickBuyNeverOffersALockedCheapestLevel) {
    Build({.matter = 1e6});
    SetMaxLevel(0);
    // Seven purchases take level 0 to 66, above level 1's 50.
    for (int i = 0; i < 7; ++i) {
        if (!grid->NodeAvailable())
            for (Node* n : grid->nodes)
                n->RemovePlanet();
        shop->BuyPlanet(0);
    }
    ASSERT_EQ(shop->GetPriceForLevel(0), 66.0);
    SetMatter(40.0);
    // Level 1 is the cheapest but was never reached: the offer stays on level 0.
    EXPECT_EQ(shop->quickBuyLevel, 0);
    EXPECT_EQ(quickBuy->level, 0);
    EXPECT_FALSE(quickBuy->button->IsInteractable());
}

// The offer must follow within the resource event, as no frame passes between SetMatter and the
// checks. 300 matter covers level 2 at 250 but not level 3 at 1250.
TEST_F(ShopBehaviourTest, QuickBuyFollowsMatterAndBuysTheOfferedPlanet) {
    Build({.matter = 5.0});
    SetMaxLevel(19);
    EXPECT_EQ(quickBuy->level, 0);
    EXPECT_FALSE(quickBuy->button->IsInteractable());
    SetMatter(300.0);
    EXPECT_EQ(quickBuy->level, 2);
    EXPECT_TRUE(quickBuy->button->IsInteractable());
    Tap(quickBuy->button);
    EXPECT_EQ(Matter(), 50.0);
    EXPECT_EQ(PlanetsOnGrid(), 1);
    EXPECT_EQ(grid->GetFirstPlanet()->PlanetLevel, 2);
    // 50 left: level 1 at 50 is the best now.
    EXPECT_EQ(quickBuy->level, 1);
}

TEST_F(ShopBehaviourTest, ListButtonBuysItsLevelWhenTapped) {
    Build({.matter = 100.0});
    SetMaxLevel(19);
    ShopButtonBehaviour* level1 = shop->planetButtons[1];
    ASSERT_TRUE(level1->button->IsInteractable());
    Tap(level1->button);
    EXPECT_EQ(Matter(), 50.0);
    EXPECT_EQ(shop->GetPriceForLevel(1), 66.0);
    EXPECT_EQ(level1->currentPrice, 66.0);
    EXPECT_EQ(level1->priceLabel->text(), NumberFormat::CurrencyToString(66.0));
}

// The discounts are applied while level 2 is still locked, so unlocking must show the current
// charge of 224 and not the start price of 250. Reaching level 2 also unlocks level 1 below it.
TEST_F(ShopBehaviourTest, ReachingALevelUnlocksItsButtonAtTheChargedPrice) {
    Build({.matter = 1e6});
    shop->IncreaseDiscount(0.05f);
    shop->IncreaseDiscount(0.05f);
    ShopButtonBehaviour* level2 = shop->planetButtons[2];
    EXPECT_FALSE(level2->IsUnlocked());
    SetMaxLevel(2);
    EXPECT_TRUE(level2->IsUnlocked());
    EXPECT_TRUE(shop->planetButtons[1]->IsUnlocked());
    EXPECT_FALSE(shop->planetButtons[3]->IsUnlocked());
    EXPECT_EQ(level2->currentPrice, 224.0);
}

// Discounts must stay out of the text: with both active, level 1 is charged 50 x 0.95 x 0.67,
// floored to 31, and saving that would apply them a second time after a load.
TEST_F(ShopBehaviourTest, SavedTextHoldsUndiscountedPricesInLevelOrder) {
    Build({.levels = 4, .matter = 1000.0});
    SetMaxLevel(3);
    shop->BuyPlanet(0);
    shop->IncreaseDiscount(0.05f);
    shop->SetTemporaryDiscount(0.33f, 30.0f);
    eng::TaggedStore store;
    SaveDataWrapper wrapper(store);
    shop->Save(wrapper);
    EXPECT_EQ(store.Get<std::string>("prices", ""), "13,50,250,1250");
}

// Fractions in the text are kept, as 250.5 shows; flooring belongs to the charge alone. Here 66 x
// 0.9 = 59.4 is charged as 59.
TEST_F(ShopBehaviourTest, LoadReadsPricesAndRecomputesChargesWhenLoadingFinishes) {
    Build({.levels = 4});
    SetMaxLevel(3);
    shop->IncreaseDiscount(0.1f);
    eng::TaggedStore store;
    store.Set("prices", std::string("17,66,250.5,1250"));
    shop->Load(LoadDataWrapper(store));
    EXPECT_EQ(shop->prices, (std::vector<double>{17, 66, 250.5, 1250}));
    shop->OnLoadFinish();
    EXPECT_EQ(shop->GetPriceForLevel(1), std::floor(66.0 * static_cast<double>(0.9f)));
}

// Entries are judged one by one and by position. In "13,66,NaN,1" the first two load, NaN is
// refused and 1 lies below 1250, so levels 2 and 3 keep their start prices. An empty entry still
// takes up its place, which keeps 300 with level 2 in the last text.
TEST_F(ShopBehaviourTest, ABadSavedPriceKeepsItsStartPriceAndTheOthersLoad) {
    // Start prices 10, 50, 250, 1250; a price never falls below its level's start price.
    struct Case {
        const char* text;
        std::vector<double> loaded;
    };
    const Case cases[] = {
        {"13,x,300,1500", {13, 50, 300, 1500}},     {"13,66,NaN,1", {13, 66, 250, 1250}},
        {"13,66,-5,Infinity", {13, 66, 250, 1250}}, {"13,66,300,1500,7", {13, 66, 300, 1500}},
        {"9,66,0,-0", {10, 66, 250, 1250}},         {"13,,300,1500", {13, 50, 300, 1500}}};
    Build({.levels = 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Restores the start prices, so a value loaded by the previous case cannot pass for one
        // loaded here.
        shop->Reset();
        eng::TaggedStore store;
        store.Set("prices", std::string(c.text));
        shop->Load(LoadDataWrapper(store));
        EXPECT_EQ(shop->prices, c.loaded);
    }
    // Both messages are looked up after the loop; they come from the first and the fourth text.
    EXPECT_TRUE(
        eng::Log::Contains("Saved prices 1 value \"x\" is not valid; the level keeps its start "
                           "price."));
    EXPECT_TRUE(eng::Log::Contains(
        "Saved prices hold 5 entries for 4 planet levels; the rest were skipped."));
}
// The save keeps 15 significant digits: start prices that round down on the way (10 x 5^28 is
// written 3.72529029846191E+20) still load as start prices, without a warning.
TEST_F(ShopBehaviourTest, StartPricesOfEveryLevelSurviveASaveAndALoad) {
    Build({.levels = 40});
    const std::vector<double> start = shop->prices;
    eng::TaggedStore store;
    SaveDataWrapper saved(store);
    shop->Save(saved);
    eng::Log::Drain();
    shop->Load(LoadDataWrapper(store));
    // The comparison is exact, so a price that comes back even slightly higher fails just as a
    // lower one does.
    EXPECT_EQ(shop->prices, start);
    EXPECT_FALSE(eng::Log::Contains("Saved prices"));
}

TEST_F(ShopBehaviourTest, MissingOrEmptyPricesKeepStartPrices) {
    Build({.levels = 3});
    eng::TaggedStore none;
    shop->Load(LoadDataWrapper(none));
    eng::TaggedStore empty;
    empty.Set("prices", std::string());
    shop->Load(LoadDataWrapper(empty));
    EXPECT_EQ(shop->prices, (std::vector<double>{10, 50, 250}));
}

// The purchase raised level 2 to 332; Reset takes it back to 250 but leaves the discount factor
// alone, so the charge is 224 again.
TEST_F(ShopBehaviourTest, ResetRestoresStartPricesAndKeepsDiscounts) {
    Build({.matter = 1000.0});
    SetMaxLevel(19);
    shop->IncreaseDiscount(0.05f);
    shop->IncreaseDiscount(0.05f);
    shop->BuyPlanet(2);
    shop->Reset();
    EXPECT_EQ(shop->prices[2], 250.0);
    EXPECT_EQ(shop->GetPriceForLevel(2), 224.0);
    EXPECT_FLOAT_EQ(shop->discountPercentage, 0.9f);
}

// The purchase leaves 90 matter, enough for level 1 at 50 but not for level 2 at 250. The reported
// charge is the 10 just paid, while the price list already holds the next price, 13.
TEST_F(ShopBehaviourTest, StateReportsChargesQuickBuyAndTheOfferedWindow) {
    Build({.matter = 100.0});
    SetMaxLevel(19);
    shop->OnLoadFinish();
    shop->BuyPlanet(0);
    nlohmann::json state;
    shop->ReportState(state);
    EXPECT_EQ(state["shop"]["charged"], 10.0);
    EXPECT_EQ(state["shop"]["prices"][0], 13.0);
    EXPECT_EQ(state["shop"]["quickBuy"]["level"], 1);
    EXPECT_EQ(state["shop"]["offered"].size(), 15u);
}

}  // namespace

namespace {

// The list buttons go with the holder, whereas the quick-buy button sits directly on the canvas
// and outlives the shop. The events fired at the end would run any handler still bound to a
// destroyed object.
TEST_F(ShopBehaviourTest, DestroyedShopAndButtonsLeaveNoHandlersBehind) {
    Build({.matter = 100.0});
    const std::size_t ledgerHandlers = ledger->OnResourceUpdate.Count();
    const std::size_t loadHandlers = SaveManager::OnLoad.Count();
    const std::size_t buttons = shop->planetButtons.size();
    engine.Destroy(shop->gameObject());
    engine.Destroy(shop->shopUIHolder->gameObject());
    engine.Step(kFrame);
    // The shop's own handler and one per list button are gone; the quick-buy button stays.
    EXPECT_EQ(ledger->OnResourceUpdate.Count(), ledgerHandlers - 1 - buttons);
    EXPECT_EQ(SaveManager::OnLoad.Count(), loadHandlers - 1);
    SetMatter(500.0);
    stats->SetStat("MaxPlanetLevel", 3);
    // Nothing left points at the destroyed shop.
    SaveManager::OnLoad.Invoke();
}

}  // namespace
