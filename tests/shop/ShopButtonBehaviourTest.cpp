/*
 * Checks what a single shop button displays and when it can be pressed, for the list buttons and
 * the quick-buy button alike. Tests build the ShopFixture scene, drive it through SetMaxLevel,
 * SetMatter or the ledger, and read labels, materials and the button state. Unlocking depends on
 * the reached level and pressing also on the matter held, so tests of one condition satisfy the
 * other first.
 */
#include "core/NumberFormat.h"
#include "tests/shop/ShopFixture.h"

#include <ostream>
#include <utility>

namespace {

// Adds a lookup for the planet model that a button shows under its icon.
class ShopButtonBehaviourTest : public ShopFixture {
protected:
    // The model of a list button: the renderer under its icon that is not the empty placeholder.
    eng::MeshRenderer* Model(ShopButtonBehaviour* b) {
        std::vector<eng::MeshRenderer*> renderers;
        b->iconTransform->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(renderers, true);
        for (eng::MeshRenderer* r : renderers)
            if (r->gameObject()->name != "Placeholder") return r;
        // Null means that the icon holds nothing but the placeholder, so callers check before they
        // use the result.
        return nullptr;
    }
};

// With 1e9 matter the price is no obstacle, so the lock alone must stop the purchase. The tap at
// the end goes through real input and proves more than the disabled flag does.
TEST_F(ShopButtonBehaviourTest, LockedButtonShowsASilhouetteAndCannotBeBought) {
    Build({.matter = 1e9});
    ShopButtonBehaviour* b = shop->planetButtons[3];
    EXPECT_FALSE(b->IsUnlocked());
    EXPECT_EQ(b->nameLabel->text(), "???");
    EXPECT_EQ(b->priceLabel->text(), "Locked");
    EXPECT_FALSE(b->button->IsInteractable());
    eng::MeshRenderer* model = Model(b);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().parent(), b->iconTransform);
    EXPECT_EQ(model->transform().localPosition, eng::vec3(0.0f));
    EXPECT_EQ(model->gameObject()->layer, ShopButtonBehaviour::kIconLayer);
    EXPECT_EQ(model->sharedMaterial(), hidden);
    // A display model only: nothing of the planet's play comes along.
    EXPECT_EQ(model->GetComponent<PlanetBehaviour>(), nullptr);
    EXPECT_EQ(model->GetComponent<eng::SphereCollider>(), nullptr);

    Tap(b->button);
    EXPECT_EQ(Matter(), 1e9);
    EXPECT_EQ(PlanetsOnGrid(), 0);
}

// The template is renamed after the buttons have been built, so the name must be read when the
// level unlocks and not stored earlier. The material is compared by identity with the one the
// fixture gave to level 3.
TEST_F(ShopButtonBehaviourTest, UnlockRevealsNamePriceAndThePlanetsOwnLook) {
    Build({.matter = 1e9});
    // The name is the planet list's own.
    progression->progression[3]->gameObject()->name = "Rusk";
    ShopButtonBehaviour* b = shop->planetButtons[3];
    SetMaxLevel(3);
    EXPECT_TRUE(b->IsUnlocked());
    EXPECT_EQ(b->nameLabel->text(), "Rusk");
    EXPECT_EQ(b->priceLabel->text(), NumberFormat::CurrencyToString(1250.0));
    EXPECT_TRUE(b->button->IsInteractable());
    EXPECT_EQ(Model(b)->sharedMaterial(), planetLooks[3]);
}

// One matter short of 250 keeps the button disabled. Writing to the ledger directly fires no
// event, so the button must stay as it was until OnResourceUpdate is invoked; SetMatter would do
// both at once and hide the difference.
TEST_F(ShopButtonBehaviourTest, ClickableOnlyFromTheFullPriceAtTheNextResourceUpdate) {
    Build({.matter = 249.0});
    SetMaxLevel(2);
    ShopButtonBehaviour* b = shop->planetButtons[2];
    EXPECT_FALSE(b->button->IsInteractable());
    ledger->resourceAmount[0] = 250.0;
    EXPECT_FALSE(b->button->IsInteractable());
    ledger->OnResourceUpdate.Invoke();
    EXPECT_TRUE(b->button->IsInteractable());
}

// Masses double with each level, from 5 at level 0 to 5 x 2^4 = 80 at level 4. Levels count from
// zero in code but from one on the label, so level 4 reads "5". The yield is taken from the
// ledger, which keeps this test independent of its formula.
TEST_F(ShopButtonBehaviourTest, LabelsReadNameMassYieldAndLevel) {
    Build();
    for (auto [level, name] : {std::pair{0, "Pebble"}, {1, "Cinder"}, {4, "Verdane"}})
        progression->progression[static_cast<std::size_t>(level)]->gameObject()->name = name;
    SetMaxLevel(19);
    struct Case {
        int level;
        const char* name;
        double mass;
    };
    const Case cases[] = {{0, "Pebble", 5.0}, {1, "Cinder", 10.0}, {4, "Verdane", 80.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShopButtonBehaviour* b = shop->planetButtons[static_cast<std::size_t>(c.level)];
        EXPECT_EQ(b->nameLabel->text(), c.name);
        EXPECT_EQ(b->massLabel->text(), "Mass : " + NumberFormat::CurrencyToString(c.mass));
        EXPECT_EQ(
            b->rateLabel->text(),
            NumberFormat::CurrencyToString(ledger->GetResourceRateForLevel(c.level)) + " / orbit");
        EXPECT_EQ(b->levelLabel->text(), std::to_string(c.level + 1));
    }
    EXPECT_EQ(shop->planetButtons[0]->massLabel->text(), "Mass : 5");
}

// Labels must be rewritten by the multiplier changes themselves, as no frame is stepped and the
// matter stays the same. The last check makes sure that the yield really moved; otherwise a label
// that was never refreshed could still match.
TEST_F(ShopButtonBehaviourTest, TheYieldFollowsAMultiplierChange) {
    Build({.matter = 0.0});
    SetMaxLevel(19);
    ShopButtonBehaviour* list = shop->planetButtons[2];
    const std::string before = list->rateLabel->text();
    ASSERT_EQ(before,
              NumberFormat::CurrencyToString(ledger->GetResourceRateForLevel(2)) + " / orbit");
    ledger->ModifyResourceGenerationMultiplier(1.0f);
    ledger->SetPrestigeGenerationMultiplier(3.0f);
    for (ShopButtonBehaviour* b : {list, quickBuy}) {
        SCOPED_TRACE(b->level);
        EXPECT_EQ(
            b->rateLabel->text(),
            NumberFormat::CurrencyToString(ledger->GetResourceRateForLevel(b->level)) + " / orbit");
    }
    EXPECT_NE(list->rateLabel->text(), before);
}

// The flag and the expected uniform scale of the model; the name varies separately to show that it
// has no influence.
struct QuickBuyLookCase {
    const char* firstPlanet;
    bool moon;
    float scale;
};
// Test names stay the same from run to run (the default print shows the pointer's bytes).
void PrintTo(const QuickBuyLookCase& c, std::ostream* os) {
    *os << c.firstPlanet << (c.moon ? " (moon)" : "");
}

class ShopQuickBuyLookTest : public ShopFixture,
                             public ::testing::WithParamInterface<QuickBuyLookCase> {};

// Level 1 costs 50, so matter of 50 and then 0 moves the offer up and back down. The asserts on
// the level confirm both moves, without which the button would still show the look from before the
// flag was set.
TEST_P(ShopQuickBuyLookTest, QuickBuyShowsTheOfferedTemplateAndMoonsLarger) {
    Build({.matter = 0.0, .firstPlanetName = GetParam().firstPlanet});
    progression->progression[0]->moon = GetParam().moon;
    // The offer moves to level 1 and back, so the button is set up again with the flag.
    SetMaxLevel(1);
    SetMatter(50.0);
    ASSERT_EQ(quickBuy->level, 1);
    SetMatter(0.0);
    ASSERT_EQ(quickBuy->level, 0);
    ASSERT_NE(quickBuy->placeholderMeshRenderer, nullptr);
    EXPECT_EQ(quickBuy->placeholderMeshRenderer->transform().localScale,
              eng::vec3(GetParam().scale));
    EXPECT_EQ(quickBuy->placeholderMeshRenderer->sharedMaterial(), planetLooks[0]);
    EXPECT_EQ(quickBuy->placeholderMeshFilter->mesh, eng::Mesh::Get("sphere-low"));
    EXPECT_TRUE(quickBuy->IsUnlocked());
    EXPECT_EQ(quickBuy->nameLabel->text(), GetParam().firstPlanet);
}

// The planet list's flag decides, not the name.
INSTANTIATE_TEST_SUITE_P(Cases, ShopQuickBuyLookTest,
                         ::testing::Values(QuickBuyLookCase{"Rusk", false, 1.0f},
                                           QuickBuyLookCase{"Pebble", true, 1.75f},
                                           QuickBuyLookCase{"Harvest moon", false, 1.0f}));

}  // namespace
