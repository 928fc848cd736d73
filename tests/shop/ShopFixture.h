/*
 * Builds the scene in code, wires the components to each other and offers helpers that change
 * money, reached level and time or press a button. Build must run before any other helper, because
 * the component pointers are null until then. It creates the objects inside the engine's build
 * callback, then sets the starting matter and steps one frame, so a test begins with a shop that
 * has already run. SetMatter and SetMaxLevel act through the ledger and the statistics, the same
 * sources the shop listens to, while Tap goes through pointer input and takes two frames.
 */
#pragma once
// A small play scene for the shop: the ledger, statistics, timers, the persistent upgrades, a
// planet list, a 2 x 2 grid and the shop with its list and quick-buy buttons on an overlay
// canvas. Presses go through real pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "core/StatTracking.h"
#include "core/TimerHandler.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/MilestoneUpgradeManager.h"
#include "shop/ShopBehaviour.h"
#include "shop/ShopButtonBehaviour.h"

// Tests fill this with designated initialisers, which must follow the order of declaration:
// {.levels = 4, .matter = 1000.0} compiles only while levels stands before matter.
struct ShopOptions {
    int levels = 20;
    float basePrice = 10.0f;
    double matter = 0.0;
    // Name of the level-0 planet (a "moon" is shown larger on the quick-buy button).
    std::string firstPlanetName = "Planet 0";
};

class ShopFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Declared first, so it is constructed before the other members and destroyed after them.
    eng::Engine engine;
    // The raw pointers below do not own anything: Build fills them with components of objects the
    // engine created. A test that destroys such an object must not use its pointer afterwards.
    ResourceManager* ledger = nullptr;
    StatTracking* stats = nullptr;
    MilestoneUpgradeManager* upgrades = nullptr;
    ProgressionData* progression = nullptr;
    NodeManager* grid = nullptr;
    ShopBehaviour* shop = nullptr;
    ShopButtonBehaviour* quickBuy = nullptr;
    eng::Text* endLabel = nullptr;
    std::shared_ptr<eng::Material> hidden =
        eng::Material::Create(eng::Material::kUnlit, eng::vec4(0.1f, 0.1f, 0.15f, 1.0f));
    // One material per level, in level order, so a test can tell by identity whose look a button
    // shows.
    std::vector<std::shared_ptr<eng::Material>> planetLooks;

    void SetUp() override { eng::Log::Clear(); }
    // The event is static and outlives the scene. Handlers left in it would point at objects of
    // this test's engine when the next test loads.
    void TearDown() override { SaveManager::OnLoad.Clear(); }

    void Build() { Build(ShopOptions{}); }
    void Build(const ShopOptions& o) {
        engine.Build([&] {
            eng::GameObject* managers = engine.CreateObject("Managers");
            ledger = engine.CreateObject("ResourceManager", &managers->transform())
                         ->AddComponent<ResourceManager>();
            // A base of 1 keeps generation above zero, so that multiplier changes are visible in
            // the yield labels.
            ledger->baseResourceGeneration = 1.0;
            stats = engine.CreateObject("StatTracking", &managers->transform())
                        ->AddComponent<StatTracking>();
            stats->TrackedStats = {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"};
            engine.CreateObject("TimerHandler", &managers->transform())
                ->AddComponent<TimerHandler>();
            upgrades = engine.CreateObject("Upgrades", &managers->transform())
                           ->AddComponent<MilestoneUpgradeManager>();
            upgrades->resourceManager = ledger;
            upgrades->statTracking = stats;

            progression = engine.CreateObject("Progression", &managers->transform())
                              ->AddComponent<ProgressionData>();
            // Each template carries what a real planet has, including the collider and the planet
            // behaviour, so the button tests can check that a display model leaves those two
            // behind. The position in the list is the planet's level.
            for (int i = 0; i < o.levels; ++i) {
                eng::GameObject* t = engine.CreateTemplate(i == 0 ? o.firstPlanetName
                                                                  : "Planet " + std::to_string(i));
                t->AddComponent<eng::MeshFilter>()->mesh = eng::Mesh::Get("sphere-low");
                // The red part grows by 0.04 per level, from 0.2 at level 0 to 0.96 at level 19.
                auto look = eng::Material::Create(eng::Material::kStandard,
                                                  eng::vec4(0.2f + 0.04f * i, 0.5f, 0.8f, 1.0f));
                planetLooks.push_back(look);
                t->AddComponent<eng::MeshRenderer>()->materials = {look};
                t->AddComponent<eng::SphereCollider>()->radius = 0.5f;
                progression->progression.push_back(t->AddComponent<PlanetBehaviour>());
                progression->progression.back()->resourceManager = ledger;
            }

            eng::GameObject* canvasGo = engine.CreateObject("Canvas");
            canvasGo->AddComponent<eng::Canvas>();

            // The grid: 2 x 2 nodes.
            eng::GameObject* nodeTemplate = engine.CreateTemplate("Node");
            nodeTemplate->AddComponent<eng::RectTransform>()->sizeDelta = eng::vec2(100.0f);
            nodeTemplate->AddComponent<Node>();
            eng::GameObject* area = engine.CreateObject("SpawnArea", &canvasGo->transform());
            auto* areaRect = area->AddComponent<eng::RectTransform>();
            areaRect->SetFixed(eng::vec2(0.5f, 0.1f), eng::vec2(0.0f), eng::vec2(400.0f, 200.0f));
            grid = engine.CreateObject("NodeManager", &managers->transform())
                       ->AddComponent<NodeManager>();
            // Four nodes are few enough for a test to fill the grid with four purchases of 10, 13,
            // 17 and 22 matter.
            grid->dimensions = eng::vec2(2.0f, 2.0f);
            grid->spawnArea = areaRect;
            grid->nodePlaceholder = nodeTemplate;

            // List buttons stack from the top of the canvas.
            eng::GameObject* holder = engine.CreateObject("Holder", &canvasGo->transform());
            auto* holderRect = holder->AddComponent<eng::RectTransform>();
            // Anchored along the whole top edge with the pivot at the top, the holder is as wide
            // as the canvas and grows downwards. Twenty buttons and the label, each 60 high, take
            // 1260 of its 1400 before any spacing.
            holderRect->anchorMin = eng::vec2(0.0f, 1.0f);
            holderRect->anchorMax = eng::vec2(1.0f, 1.0f);
            holderRect->pivot = eng::vec2(0.5f, 1.0f);
            holderRect->sizeDelta = eng::vec2(0.0f, 1400.0f);
            auto* layout = holder->AddComponent<eng::VerticalLayoutGroup>();
            // Height is neither stretched nor controlled by the layout, so the buttons keep the 60
            // set in their template.
            layout->childForceExpandHeight = false;
            layout->childControlHeight = false;
            eng::GameObject* end = engine.CreateObject("EndOfShop", &holder->transform());
            end->AddComponent<eng::RectTransform>()->sizeDelta = eng::vec2(800.0f, 60.0f);
            endLabel = end->AddComponent<eng::Text>();
            endLabel->SetText("More planets to come");

            ShopButtonBehaviour* buttonTemplate = MakeButtonTemplate();
            quickBuy = MakeQuickBuy(canvasGo->transform());
            // The list buttons are made from the template, so the ledger is set there once; the
            // quick-buy button is a scene object of its own and needs it separately.
            for (ShopButtonBehaviour* b : {buttonTemplate, quickBuy})
                b->resourceManager = ledger;

            shop =
                engine.CreateObject("Shop", &managers->transform())->AddComponent<ShopBehaviour>();
            shop->PlanetProgressionData = progression;
            shop->resourceManager = ledger;
            shop->statTracking = stats;
            shop->nodeManager = grid;
            shop->shopPlanetButtonTemplate = buttonTemplate;
            shop->quickBuyButton = quickBuy;
            shop->shopUIHolder = &holder->transform();
            shop->planetHiddenMaterial = hidden;
            shop->endOfShopLabel = endLabel;
            shop->BasePrice = o.basePrice;
        });
        // Setting the matter before the first frame means that this frame already runs with the
        // amount the test asked for.
        SetMatter(o.matter);
        engine.Step(kFrame);
    }

    ShopButtonBehaviour* MakeButtonTemplate() {
        eng::GameObject* t = engine.CreateTemplate("ShopButton");
        t->AddComponent<eng::RectTransform>()->sizeDelta = eng::vec2(900.0f, 60.0f);
        t->AddComponent<eng::Image>();
        auto* b = t->AddComponent<ShopButtonBehaviour>();
        b->button = t->AddComponent<eng::Button>();
        FillButton(*t, *b);
        return b;
    }

    ShopButtonBehaviour* MakeQuickBuy(eng::Transform& parent) {
        eng::GameObject* go = engine.CreateObject("QuickBuy", &parent);
        go->AddComponent<eng::RectTransform>()->SetFixed(
            eng::vec2(0.5f, 0.0f), eng::vec2(0.0f, 150.0f), eng::vec2(400.0f, 160.0f));
        go->AddComponent<eng::Image>();
        auto* b = go->AddComponent<ShopButtonBehaviour>();
        b->button = go->AddComponent<eng::Button>();
        FillButton(*go, *b);
        return b;
    }

    // Shared by the template and the quick-buy button, so both have the same five labels and the
    // same icon parent.
    void FillButton(eng::GameObject& go, ShopButtonBehaviour& b) {
        auto label = [&](const char* name) {
            eng::GameObject* child = engine.CreateObject(name, &go.transform());
            child->AddComponent<eng::RectTransform>()->sizeDelta = eng::vec2(200.0f, 40.0f);
            auto* text = child->AddComponent<eng::Text>();
            // The labels lie over the button; left as targets they could take the tap meant for
            // it.
            text->raycastTarget = false;
            return text;
        };
        b.nameLabel = label("Name");
        b.priceLabel = label("Price");
        b.rateLabel = label("Rate");
        b.massLabel = label("Mass");
        b.levelLabel = label("Level");
        eng::GameObject* icon = engine.CreateObject("Icon", &go.transform());
        b.iconTransform = &icon->transform();
    }

    // Writes the amount directly, bypassing the ledger's own ways of earning and spending, and so
    // has to raise the event itself. Without it buttons and quick-buy offer would keep their old
    // state.
    void SetMatter(double amount) {
        ledger->resourceAmount[static_cast<int>(Resource::Matter)] = amount;
        ledger->OnResourceUpdate.Invoke();
    }
    double Matter() const { return ledger->GetResourceAmount(Resource::Matter); }
    void SetMaxLevel(int level) { stats->SetStat("MaxPlanetLevel", level); }
    int PlanetsOnGrid() const { return grid->GetNumberOfPlanets(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    // A tap on a control through the engine's input path.
    void Tap(eng::Button* b) {
        // Layout has to be current before the position is read, since buttons may have been added,
        // shown or hidden since the last frame.
        eng::Canvas::ForceUpdateCanvases(engine);
        auto* rt = b->GetComponent<eng::RectTransform>();
        // A fatal assertion returns only from this helper, so the calling test carries on after a
        // failure here.
        ASSERT_NE(rt, nullptr);
        eng::vec2 p = eng::ScreenCenter(*rt);
        engine.input().PushPointer(eng::PointerPhase::Down, 0, p);
        // The press and the release each get a frame of their own, so the engine sees a full tap
        // at one point. What the tap causes can be checked as soon as the helper returns.
        engine.Step(kFrame);
        engine.input().PushPointer(eng::PointerPhase::Up, 0, p);
        engine.Step(kFrame);
    }
};
