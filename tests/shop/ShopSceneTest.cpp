// The shop and the spinner as the play scene builds them from the game's own content, driven
// through real pointer events.
#include "tests/TempDir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "core/StatTracking.h"
#include "economy/ResourceManager.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/clock/ManualClock.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "shop/ShopBehaviour.h"
#include "shop/ShopButtonBehaviour.h"
#include "shop/ShopIconView.h"
#include "spinner/Spinner.h"
#include "spinner/SpinnerLevelUpButton.h"

namespace {

// The clock and the save file are shared and built once per test, while each Launch builds a new
// engine around them. That is how Restart can end one engine and let the next one read the same
// file. The raw pointers below point into the current engine's scene, so they are only good until
// that engine is reset.
class ShopSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The price override has to be in place before Launch, because the scene is built from the
    // content there. No engine exists yet when this returns, so each test calls Launch itself.
    void SetUp() override {
        eng::Log::Clear();
        ProcessStatics::ResetAll();
        // The prices these tests count (10, 13, 17, ...), not the shipped tuning.
        eng::Content::Override("shop", {{"basePrice", 10}});
        // A fixed starting time that only Frames moves on, so elapsed time does not depend on how
        // fast the machine runs the test.
        clock = std::make_shared<eng::ManualClock>(1'700'000'000.0);
        saveFile = std::make_shared<eng::SaveFile>(dir.path() / "Pellion" / "saveData.txt");
    }
    // The engine goes first, while the overrides are still set. The static events and the
    // overrides belong to no engine and would otherwise carry over into the next test.
    void TearDown() override {
        engine.reset();
        SaveManager::OnLoad.Clear();
        SaveManager::OnReturnToGame.Clear();
        eng::Content::ClearOverrides();
    }

    // Services are installed before the scene is loaded, so the scene is built with the test's
    // clock and file. The seed is set on each launch, which gives a restarted game the same random
    // sequence as the first one. ASSERT macros return from the function they stand in, which is
    // why this helper returns void.
    void Launch() {
        // OnLoad is static and outlives an engine, so listeners left by the previous one are
        // dropped before the new scene is built.
        SaveManager::OnLoad.Clear();
        eng::Random::Seed(11);
        engine = std::make_unique<eng::Engine>();
        engine->SetService<eng::IClock>(clock);
        engine->SetService<eng::ISaveFile>(saveFile);
        scenes::RegisterAll(*engine);
        engine->LoadSceneNow(0);
        Frames(3);
        shop = ShopBehaviour::Instance();
        spinner = Spinner::Instance();
        ledger = ResourceManager::Instance();
        states = GameStateManager::Instance();
        grid = NodeManager::Instance();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(spinner, nullptr);
        ASSERT_NE(ledger, nullptr);
        ASSERT_NE(states, nullptr);
        ASSERT_NE(grid, nullptr);
        // Past the splash card or the fly-in.
        Frames(150);
        // The 150 frames above are 2.5 seconds of game time. Setting the state then gives each
        // test the same starting point, whichever intro was played.
        states->ChangeGameState(GameState::Game);
        Frames(1);
    }
    // Saving comes before the reset because it needs the running scene. Pointers a test took from
    // the old scene are dead afterwards; Launch fetches the fixture's own again.
    void Restart() {
        SaveManager::Instance()->Save();
        engine.reset();
        Launch();
    }
    // The clock moves before the step, so code that reads the time during the step sees the new
    // frame's time. Both advance by the same amount: 120 frames make two seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kFrame);
            engine->Step(kFrame);
        }
    }
    // Writing the amount directly tells nobody about it, so the update event is raised by hand for
    // the listeners that redraw prices.
    void SetMatter(double amount) {
        ledger->resourceAmount[static_cast<int>(Resource::Matter)] = amount;
        ledger->OnResourceUpdate.Invoke();
    }
    double Matter() const { return ledger->GetResourceAmount(Resource::Matter); }
    // Returns null when no control matches or the match carries no Button. Click asserts on that,
    // so the two can be nested without a check in between.
    eng::Button* Control(const std::string& id) {
        eng::Canvas::ForceUpdateCanvases(*engine);
        eng::GameObject* go = eng::FindControl(*engine, id);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    // Press and release fall in separate frames, so each gets its own step. The layout is
    // refreshed before the centre is taken, and the release uses the same point as the press.
    void Click(eng::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject()->activeInHierarchy());
        eng::Canvas::ForceUpdateCanvases(*engine);
        eng::vec2 at = eng::ScreenCenter(*b->GetComponent<eng::RectTransform>());
        engine->input().PushPointer(eng::PointerPhase::Down, 0, at);
        Frames(1);
        engine->input().PushPointer(eng::PointerPhase::Up, 0, at);
        Frames(1);
    }
    // Spreads dx evenly over the moves, one per frame. Swipe(-900, 12) moves to -75, -150 and so
    // on up to -900, and releases there. More moves for the same dx therefore mean a slower swipe.
    void Swipe(float dx, int moves) {
        eng::vec2 p = spinner->SwipeScreenPosition();
        eng::InputSystem& in = engine->input();
        in.PushPointer(eng::PointerPhase::Down, 0, p);
        Frames(1);
        for (int i = 1; i <= moves; ++i) {
            in.PushPointer(eng::PointerPhase::Move, 0,
                           p + eng::vec2(dx * static_cast<float>(i) / moves, 0.0f));
            Frames(1);
        }
        in.PushPointer(eng::PointerPhase::Up, 0, p + eng::vec2(dx, 0.0f));
        Frames(1);
    }
    int Planets() const { return grid->GetNumberOfPlanets(); }

    // Members are destroyed in reverse order, so the folder outlives the save file and the engine
    // that use it.
    TempDir dir{"pellion-shop"};
    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<eng::SaveFile> saveFile;
    std::unique_ptr<eng::Engine> engine;
    ShopBehaviour* shop = nullptr;
    Spinner* spinner = nullptr;
    ResourceManager* ledger = nullptr;
    GameStateManager* states = nullptr;
    NodeManager* grid = nullptr;
};

TEST_F(ShopSceneTest, ShopListsEveryLevelAndOffersTheFirstFifteen) {
    Launch();
    const int levels = PlanetBehaviour::PlanetProgressionData->GetNumberOfLevels();
    ASSERT_GE(levels, 15);
    EXPECT_EQ(static_cast<int>(shop->planetButtons.size()), levels);
    int shown = 0;
    // A button exists for each level, so what is offered is told by which of their objects are
    // active, not by the length of the list.
    for (ShopButtonBehaviour* b : shop->planetButtons)
        shown += b->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 15);
    // Every list button draws its planet into a picture of its own.
    auto* first = shop->planetButtons[0]->GetComponent<ShopIconView>();
    auto* second = shop->planetButtons[1]->GetComponent<ShopIconView>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->texture(), second->texture());
    EXPECT_EQ(first->iconCamera->targetTexture, first->texture());
    // The image refers to its texture by name, with the prefix "rt:", so this ties the picture
    // shown to the texture the icon camera fills.
    EXPECT_EQ(first->iconImage->sprite, "rt:" + first->texture()->name);
    // The main camera never draws the icon models.
    EXPECT_EQ(engine->mainCamera()->cullingMask & (1u << ShopButtonBehaviour::kIconLayer), 0u);
}

TEST_F(ShopSceneTest, OpenBuyAndCloseThroughTheButtons) {
    Launch();
    SetMatter(1000.0);
    const int before = Planets();
    Click(Control("\"Shop\""));
    EXPECT_EQ(states->CurrentState(), GameState::Shop);
    Click(shop->planetButtons[0]->button);
    // The first planet costs the base price of 10, so 1000 becomes 990, and the purchase raises
    // the next price of that level to 13.
    EXPECT_EQ(Matter(), 990.0);
    EXPECT_EQ(Planets(), before + 1);
    EXPECT_EQ(shop->GetPriceForLevel(0), 13.0);
    Click(Control("HUD/ShopPanel/Header/CloseShop"));
    EXPECT_EQ(states->CurrentState(), GameState::Game);
    // The quick-buy button on the HUD buys the best affordable planet.
    ASSERT_TRUE(shop->quickBuyButton->gameObject()->activeInHierarchy());
    // Only the number of planets is checked here, not which level was bought.
    Click(shop->quickBuyButton->button);
    EXPECT_EQ(Planets(), before + 2);
}

TEST_F(ShopSceneTest, APriceTagShowsBuyableTooDearAndLockedEachInItsOwnColour) {
    Launch();
    // A highest level of 2 unlocks buttons 1 and 2 and leaves 3 locked. With 60 Matter the price
    // of 50 is met and 250 is not, which gives one button for each look.
    StatTracking::Instance()->SetStat("MaxPlanetLevel", 2.0);
    SetMatter(60.0);
    using Look = ShopButtonBehaviour::Look;
    ShopButtonBehaviour* cheap = shop->planetButtons[1];  // 50
    ShopButtonBehaviour* dear = shop->planetButtons[2];   // 250
    ShopButtonBehaviour* locked = shop->planetButtons[3];
    ASSERT_NE(cheap->priceTag, nullptr);
    EXPECT_EQ(cheap->CurrentLook(), Look::Buyable);
    EXPECT_EQ(dear->CurrentLook(), Look::Unaffordable);
    EXPECT_EQ(locked->CurrentLook(), Look::Locked);
    // The colours are copied, so tags[0] still holds the buyable colour after the buttons change
    // below.
    const eng::vec4 tags[] = {cheap->priceTag->color, dear->priceTag->color,
                              locked->priceTag->color};
    const eng::vec4 texts[] = {cheap->priceLabel->color, dear->priceLabel->color,
                               locked->priceLabel->color};
    // Compares each pair once: 0 with 1, 0 with 2, and 1 with 2. The distance keeps nearly equal
    // colours from passing as different.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            EXPECT_GT(glm::distance(tags[a], tags[b]), 0.1f) << a << " " << b;
            EXPECT_GT(glm::distance(texts[a], texts[b]), 0.1f) << a << " " << b;
        }
    ASSERT_NE(dear->priceIcon, nullptr);
    EXPECT_EQ(dear->priceIcon->color, texts[1]);
    // Enough Matter turns the dear one buyable at the next update.
    SetMatter(300.0);
    // No frame is run after SetMatter, so the tag has to change within the update event itself.
    EXPECT_EQ(dear->priceTag->color, tags[0]);
    EXPECT_EQ(dear->CurrentLook(), Look::Buyable);
    // The quick buy's tag follows the same rule.
    EXPECT_EQ(shop->quickBuyButton->priceTag->color, tags[0]);
}

TEST_F(ShopSceneTest, ARingedPlanetsIconIsWholeAndItsRingStaysSeeThrough) {
    Launch();
    // Stays -1 when no planet qualifies. A planet counts as ringed when its object has a child,
    // and the search stops at the first one.
    int ringed = -1;
    for (int i = 0; i < static_cast<int>(shop->planetButtons.size()) && ringed < 0; ++i)
        if (PlanetBehaviour::PlanetProgressionData->GetObjectForLevel(i)->transform().childCount() >
            0)
            ringed = i;
    ASSERT_GE(ringed, 0) << "the planet list has no ringed planet";
    StatTracking::Instance()->SetStat("MaxPlanetLevel", ringed);
    ShopButtonBehaviour* b = shop->planetButtons[static_cast<std::size_t>(ringed)];
    ASSERT_TRUE(b->IsUnlocked());
    std::vector<eng::MeshRenderer*> parts;
    b->iconTransform->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(parts, true);
    int rings = 0;
    // Takes world positions into the icon's own space, where distance from the origin can be
    // compared with the fit radius.
    const eng::mat4 toIcon = b->iconTransform->worldToLocalMatrix();
    for (eng::MeshRenderer* r : parts) {
        auto* filter = r->GetComponent<eng::MeshFilter>();
        if (!filter || !filter->mesh) continue;
        if (r->gameObject()->name == "Ring") {
            ++rings;
            ASSERT_NE(r->sharedMaterial(), nullptr);
            EXPECT_TRUE(r->sharedMaterial()->blended());
        } else {
            EXPECT_FALSE(r->sharedMaterial()->blended());
        }
        // Every point of the model lies inside what the icon's camera sees.
        const eng::mat4 m = toIcon * r->transform().localToWorldMatrix();
        // The extra 0.1 percent allows for rounding. ASSERT stops at the first point outside
        // instead of reporting each vertex.
        for (const eng::vec3& p : filter->mesh->positions())
            ASSERT_LE(glm::length(eng::vec3(m * eng::vec4(p, 1.0f))), b->iconFitRadius * 1.001f);
    }
    EXPECT_EQ(rings, 1);
}

TEST_F(ShopSceneTest, PricesSurviveARestart) {
    Launch();
    SetMatter(1000.0);
    shop->BuyPlanet(0);
    shop->BuyPlanet(0);
    // Two purchases take the price from 10 through 13 to 17. Without this the comparison after the
    // restart would prove nothing.
    ASSERT_EQ(shop->GetPriceForLevel(0), 17.0);
    Restart();
    EXPECT_EQ(shop->GetPriceForLevel(0), 17.0);
    // Level 1 was never bought, so its price must still be 50: prices rise per level.
    EXPECT_EQ(shop->prices[1], 50.0);
}

TEST_F(ShopSceneTest, SpinnerScreenSpinsAndPays) {
    Launch();
    Click(Control("\"Spin\""));
    EXPECT_EQ(states->BaseState(), GameState::SpinningPlanet);
    ASSERT_TRUE(spinner->isActiveAndEnabled());
    const double before = Matter();
    Swipe(-900.0f, 12);
    // Read right after the release, before the 120 frames in which the spin earns its Matter.
    EXPECT_GT(spinner->speed, 500.0f);
    Frames(120);
    EXPECT_GT(Matter(), before);
    EXPECT_GT(spinner->TotalGenerated(), 0.0);
    Click(Control("HUD/SpinnerScreen/BackToGame"));
    EXPECT_EQ(states->BaseState(), GameState::Game);
    EXPECT_FALSE(spinner->isActiveAndEnabled());
}

TEST_F(ShopSceneTest, SpinnerUpgradeFollowsTheSavedLevel) {
    Launch();
    SetMatter(5000.0);
    Click(Control("\"Spin\""));
    Click(Control("HUD/SpinnerScreen/SpinnerUpgrade"));
    ASSERT_EQ(spinner->Level(), 1);
    // The level must come back from the file, since the new engine has a new Spinner.
    Restart();
    EXPECT_EQ(spinner->Level(), 1);
    // Opens the screen by state instead of a click; the two frames that follow let the button
    // refresh its cost, which must be the one for level 1.
    states->SetBaseState(static_cast<int>(GameState::SpinningPlanet));
    Frames(2);
    auto* upgrade = engine->FindObjectOfType<SpinnerLevelUpButton>(true);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->costDisplay->text(), "10k");
}

}  // namespace
