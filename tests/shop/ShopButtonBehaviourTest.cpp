#include "tests/shop/ShopFixture.h"

namespace {

class ShopButtonBehaviourTest : public ShopFixture {
protected:
    // The model of a list button: the renderer under its icon that is not the empty placeholder.
    eng::MeshRenderer* Model(ShopButtonBehaviour* b) {
        std::vector<eng::MeshRenderer*> renderers;
        b->iconTransform->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(renderers, true);
        for (eng::MeshRenderer* r : renderers)
            if (r->gameObject()->name != "Placeholder") return r;
        return nullptr;
    }
};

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

TEST_F(ShopButtonBehaviourTest, UnlockRevealsNamePriceAndThePlanetsOwnLook) {
    Build({.matter = 1e9});
    ShopButtonBehaviour* b = shop->planetButtons[3];
    SetMaxLevel(3);
    EXPECT_TRUE(b->IsUnlocked());
    EXPECT_EQ(b->nameLabel->text(), "Planet 4");
    EXPECT_EQ(b->priceLabel->text(), ResourceManager::CurrencyToString(1250.0));
    EXPECT_TRUE(b->button->IsInteractable());
    EXPECT_EQ(Model(b)->sharedMaterial(), planetLooks[3]);
}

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

TEST_F(ShopButtonBehaviourTest, LabelsReadNameMassYieldAndLevel) {
    Build();
    SetMaxLevel(19);
    struct Case {
        int level;
        const char* name;
        double mass;
    };
    const Case cases[] = {{0, "Planet 1", 5.0}, {1, "Planet 2", 10.0}, {4, "Planet 5", 80.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShopButtonBehaviour* b = shop->planetButtons[static_cast<std::size_t>(c.level)];
        EXPECT_EQ(b->nameLabel->text(), c.name);
        EXPECT_EQ(b->massLabel->text(), "Mass : " + ResourceManager::CurrencyToString(c.mass));
        EXPECT_EQ(b->rateLabel->text(),
                  ResourceManager::CurrencyToString(ledger->GetResourceRateForLevel(c.level)) +
                      " / orbit");
        EXPECT_EQ(b->levelLabel->text(), std::to_string(c.level + 1));
    }
    EXPECT_EQ(shop->planetButtons[0]->massLabel->text(), "Mass : 5");
}

struct QuickBuyLookCase {
    const char* firstPlanet;
    float scale;
};

class ShopQuickBuyLookTest : public ShopFixture,
                             public ::testing::WithParamInterface<QuickBuyLookCase> {};

TEST_P(ShopQuickBuyLookTest, QuickBuyShowsTheOfferedTemplateAndMoonsLarger) {
    Build({.matter = 0.0, .firstPlanetName = GetParam().firstPlanet});
    SetMaxLevel(0);
    ASSERT_EQ(quickBuy->level, 0);
    ASSERT_NE(quickBuy->placeholderMeshRenderer, nullptr);
    EXPECT_EQ(quickBuy->placeholderMeshRenderer->transform().localScale,
              eng::vec3(GetParam().scale));
    EXPECT_EQ(quickBuy->placeholderMeshRenderer->sharedMaterial(), planetLooks[0]);
    EXPECT_EQ(quickBuy->placeholderMeshFilter->mesh, eng::Mesh::Get("sphere-low"));
    EXPECT_TRUE(quickBuy->IsUnlocked());
    EXPECT_EQ(quickBuy->nameLabel->text(), "Planet 1");
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopQuickBuyLookTest,
                         ::testing::Values(QuickBuyLookCase{"Rocky planet", 1.0f},
                                           QuickBuyLookCase{"Small moon", 1.75f}));

}  // namespace
