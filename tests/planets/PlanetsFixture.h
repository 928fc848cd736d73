#pragma once
// The planet grid as the play scene builds it (scenes::BuildPlanets), on a small grid and a
// short planet list, with just the managers the grid talks to. Drags go through real pointer
// events at the nodes' projected screen positions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/Message.h"
#include "core/MessageHandler.h"
#include "core/SaveManager.h"
#include "core/StatTracking.h"
#include "planets/Node.h"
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
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "progression/MilestoneUpgradeManager.h"
#include "scenes/PlaySceneContext.h"
#include "solar/SolarSystemManager.h"

struct PlanetsSetup {
    int columns = 3;
    int rows = 2;
    int levels = 6;
    int planetRange = 15;
    int startingLevel = 0;
    // Two rings around the origin, for the tests of planets in orbit.
    bool solarSystem = false;
    // How many of them are unlocked once the scene has started.
    int unlockedOrbits = 2;
};

class PlanetsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void TearDown() override {
        engine.reset();
        eng::Content::ClearOverrides();
    }

    static nlohmann::json PlanetList(int levels) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < levels; ++i)
            list.push_back({{"name", "Test " + std::to_string(i)},
                            {"color", {0.5, 0.6, 0.7}},
                            {"rim", {0.6, 0.7, 1.0, 0.7}},
                            {"pattern", "rocky"},
                            {"scale", 1.6}});
        return {{"planets", list},
                {"spawnAnimation", {{0.0, 0.0}, {0.2, 1.0}}},
                {"bounceAnimation", {{0.0, 1.0}, {0.1, 1.2}, {0.2, 1.0}}}};
    }

    // `extra` adds the test's own objects to the scene before it wakes.
    void Build(PlanetsSetup s = {}, const std::function<void(eng::Engine&)>& extra = {}) {
        setup = s;
        eng::Log::Clear();
        eng::Random::Seed(11);
        eng::Content::Override("planets", PlanetList(s.levels));
        // Cells 230 x 180 apart, as in the play scene, so a planet between two cells touches both.
        eng::Content::Override(
            "grid", {{"columns", s.columns},
                     {"rows", s.rows},
                     {"starterPlanetNum", 2},
                     {"spawnAreaSize", {230.0 * (s.columns - 1), 180.0 * (s.rows - 1)}}});
        engine = std::make_unique<eng::Engine>();
        engine->Build([&] {
            eng::GameObject* camGo = engine->CreateObject("Main Camera");
            camGo->tag = "MainCamera";
            camera = camGo->AddComponent<eng::Camera>();
            camGo->transform().localPosition = eng::vec3(0, 52, -44);
            camGo->transform().LookAt(eng::vec3(0, 0, -9));

            eng::GameObject* gridGo = engine->CreateObject("GridCanvas");
            auto* canvas = gridGo->AddComponent<eng::Canvas>();
            canvas->renderMode = eng::Canvas::RenderMode::CameraPlaced;
            canvas->worldCamera = camera;
            canvas->planeDistance = 30.0f;

            eng::GameObject* managers = engine->CreateObject("Managers");
            states = engine->CreateObject("GameStateManager", &managers->transform())
                         ->AddComponent<GameStateManager>();
            stats = engine->CreateObject("StatTracking", &managers->transform())
                        ->AddComponent<StatTracking>();
            stats->TrackedStats = {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"};
            upgrades = engine->CreateObject("Upgrades", &managers->transform())
                           ->AddComponent<MilestoneUpgradeManager>();
            upgrades->planetRange = s.planetRange;
            upgrades->statTracking = stats;

            eng::GameObject* toast = engine->CreateTemplate("Toast");
            auto* message = toast->AddComponent<Message>();
            message->Display = toast->AddComponent<eng::Text>();
            messages = engine->CreateObject("Messages", &managers->transform())
                           ->AddComponent<MessageHandler>();
            messages->messageTemplate = toast;
            messages->bufferCount = 5;

            if (s.solarSystem) {
                solar = engine->CreateObject("Solar System")->AddComponent<SolarSystemManager>();
                solar->cameraStart = eng::vec3(0, 52, -44);
                solar->orbits.resize(2);
                solar->orbits[0].Radius = 10.0f;
                solar->orbits[1].Radius = 18.0f;
                for (Orbit& o : solar->orbits)
                    o.Capacity = 3;
            }

            PlaySceneContext ctx;
            ctx.engine = engine.get();
            ctx.camera = camera;
            ctx.gridCanvas = canvas;
            ctx.managers = &managers->transform();
            ctx.states = states;
            ctx.stats = stats;
            ctx.messages = messages;
            ctx.solar = solar;
            scenes::BuildPlanets(ctx);
            grid = ctx.nodeManager;
            progression = ctx.progressionData;
            if (extra) extra(*engine);
        });
        Frames(2);
        // The rings alone, without the camera move of a real unlock.
        if (solar)
            for (int i = 0; i < s.unlockedOrbits && i < solar->OrbitCount(); ++i)
                solar->orbits[static_cast<std::size_t>(i)].Unlock();
        for (int i = 0; i < s.startingLevel; ++i)
            upgrades->IncreaseStartingLevel();
        states->ChangeGameState(GameState::Game);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }

    PlanetBehaviour* Put(int level, int node) {
        PlanetBehaviour* p = grid->SpawnPlanet(level, node);
        EXPECT_NE(p, nullptr) << "level " << level << " on node " << node;
        return p;
    }

    // Loads the grid from a saved text as the save system does: the load, then its end.
    void LoadGrid(const std::string& planetInformation) {
        eng::TaggedStore store;
        store.Set("PlanetInformation", planetInformation);
        grid->Load(LoadDataWrapper(store));
        SaveManager::OnLoad.Invoke();
        // The load's end hands the game to the base state; play goes on as Build left it.
        states->ChangeGameState(GameState::Game);
    }

    PlanetBehaviour* PlanetOn(int node) const { return grid->GetNode(node)->GetCurrentPlanet(); }
    int LevelOn(int node) const {
        PlanetBehaviour* p = PlanetOn(node);
        return p ? p->PlanetLevel : -1;
    }
    std::string TextOn(int node) const { return grid->GetNode(node)->levelText->text(); }

    eng::vec2 NodeScreen(int node) const { return grid->NodeScreenPosition(node); }
    eng::vec2 Between(int a, int b) const { return (NodeScreen(a) + NodeScreen(b)) * 0.5f; }
    // Far up the screen: over the orbits' plane, away from the grid.
    eng::vec2 EmptySky() const { return eng::vec2(270.0f, 900.0f); }

    // A press, moves through `path` one frame apart, then the release at the last point.
    void DragVia(eng::vec2 from, const std::vector<eng::vec2>& path) {
        // Planets that have just appeared finish growing first (a planet of size 0 is not hit).
        Frames(growFrames);
        eng::InputSystem& in = engine->input();
        in.PushPointer(eng::PointerPhase::Down, 0, from);
        Frames(1);
        eng::vec2 last = from;
        for (eng::vec2 to : path) {
            for (int i = 1; i <= 4; ++i) {
                in.PushPointer(eng::PointerPhase::Move, 0,
                               glm::mix(last, to, static_cast<float>(i) / 4.0f));
                Frames(1);
            }
            last = to;
        }
        Frames(1);
        in.PushPointer(eng::PointerPhase::Up, 0, last);
        Frames(1);
    }
    void Drag(eng::vec2 from, eng::vec2 to) { DragVia(from, {to}); }

    int growFrames = 15;
    PlanetsSetup setup;
    std::unique_ptr<eng::Engine> engine;
    eng::Camera* camera = nullptr;
    GameStateManager* states = nullptr;
    StatTracking* stats = nullptr;
    MilestoneUpgradeManager* upgrades = nullptr;
    MessageHandler* messages = nullptr;
    SolarSystemManager* solar = nullptr;
    NodeManager* grid = nullptr;
    ProgressionData* progression = nullptr;
};
