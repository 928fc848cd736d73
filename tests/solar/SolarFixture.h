/*
 * Builds a play scene from content made up by the test and gives tests the means to drive it.
 * Start turns a SolarSetup into content overrides and calls Launch, which creates the engine,
 * installs the clock and save file, loads the scene and fetches its managers. Restart and
 * RestartWith save, drop the engine and launch again on the same file with the same overrides.
 * Time passes only through Frames, which all the input helpers use, so Start has to come before
 * any of them.
 */
#pragma once
// The whole play scene as the game builds it, with small rings and sun levels of the test's
// own, a test clock and a save file in a temporary folder. Drags and presses go through real
// pointer events at the projected screen positions of nodes, rings and buttons.
#include "tests/TempDir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/Message.h"
#include "core/MessageHandler.h"
#include "core/ProcessStatics.h"
#include "core/StatTracking.h"
#include "core/SaveManager.h"
#include "core/TimerHandler.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/clock/ManualClock.h"
#include "platform/render/LineRenderer.h"
#include "platform/save/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/LevelUpRewardButton.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/SunBehaviour.h"
#include "progression/LevelUpRewardPanel.h"
#include "progression/UpgradeManager.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Scenes.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"

// One ring as the test wants it. Speed is in turns per second: the default 0.1 takes ten seconds
// for a turn.
struct RingSpec {
    int capacity = 3;
    float radius = 10.0f;
    float speed = 0.1f;
};

// Tests fill this with designated initializers, as in Start({.rings = ...}), which works only
// while it stays an aggregate without constructors. Fields left out keep the defaults given here.
struct SolarSetup {
    std::vector<RingSpec> rings{{3, 10.0f, 0.1f}, {3, 20.0f, 0.1f}};
    bool unlockFirst = true;
    // Reward kinds of each sun level (the last level's are not offered).
    std::vector<std::vector<std::string>> levels{{"UnlockOrbit", "ImproveOrbitSpeed", "Discount"},
                                                 {"UnlockOrbit", "ImproveOrbitSpeed", "Discount"},
                                                 {}};
    // Becomes the initial level threshold in the sun's content.
    double threshold = 100.0;
};

// Tests derive from this or use it directly, and call Start themselves, since SetUp creates no
// engine. The scene pointers below belong to the current engine and are fetched anew by each
// Launch.
class SolarFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        eng::Log::Clear();
        ProcessStatics::ResetAll();
        clock = std::make_shared<eng::ManualClock>(1'700'000'000.0);
        saveFile = std::make_shared<eng::SaveFile>(dir.path() / "Pellion" / "saveData.txt");
    }
    // The engine is destroyed before the static events and overrides are cleared. These are shared
    // by the whole process, so leaving them would affect the next test.
    void TearDown() override {
        engine.reset();
        SaveManager::OnLoad.Clear();
        SaveManager::OnReturnToGame.Clear();
        eng::Content::ClearOverrides();
    }

    // Only the rings and the unlock flag come from the setup; the colours, duration and camera
    // scales are the same for all tests.
    static nlohmann::json OrbitContent(const SolarSetup& s) {
        // Made an array explicitly, because a default json value is null and would stay null for a
        // setup without rings.
        nlohmann::json rings = nlohmann::json::array();
        for (const RingSpec& r : s.rings)
            rings.push_back({{"capacity", r.capacity},
                             {"radius", r.radius},
                             {"speed", r.speed},
                             {"color", {0.4, 0.6, 1.0, 0.4}},
                             {"fullColor", {1.0, 0.8, 0.4, 1.0}}});
        return {{"rings", rings},        {"unlockFirstOrbitAtStart", s.unlockFirst},
                {"unlockDuration", 4.5}, {"cameraStartScale", 1.0},
                {"cameraEndScale", 1.5}, {"boostIcon", "icon-orbit-boost"}};
    }
    // Levels are named by index, L0, L1 and L2 for the default setup, and differ only in name and
    // rewards. An empty reward list is allowed, as in the default last level.
    static nlohmann::json SunContent(const SolarSetup& s) {
        nlohmann::json levels = nlohmann::json::array();
        for (std::size_t i = 0; i < s.levels.size(); ++i)
            levels.push_back({{"name", "L" + std::to_string(i)},
                              {"scale", 3.0},
                              {"color", {1.0, 0.7, 0.3}},
                              {"emission", {1.0, 0.6, 0.2}},
                              {"strength", 1.8},
                              {"glow", 1.5},
                              {"rewards", s.levels[i]}});
        return {{"initialLevelThreshold", s.threshold},
                {"levelUpMultiplier", 0.5},
                {"levels", levels},
                {"rewardsOffered", {"UnlockOrbit", "ImproveOrbitSpeed", "Discount"}},
                {"icons",
                 {{"UnlockOrbit", "icon-orbit"},
                  {"ImproveOrbitSpeed", "icon-speed"},
                  {"Discount", "icon-discount"}}},
                {"warmup", {{"duration", 1.0}, {"lifetime", 0.5}}}};
    }

    // Builds (or, after Restart, rebuilds) the play scene and lets it load.
    void Start(SolarSetup s = {}) {
        // The overrides must be set before Launch builds the scene from them. The random seed is
        // set here and not in Launch, so a restart carries on the sequence instead of repeating
        // it.
        setup = s;
        eng::Random::Seed(7);
        eng::Content::Override("orbits", OrbitContent(s));
        eng::Content::Override("sun", SunContent(s));
        Launch();
    }
    // The order matters: old static listeners are dropped, then the services are set, then
    // beforeScene gets the engine, and only then is the scene built. Anything beforeScene
    // subscribes therefore hears the scene's first events.
    void Launch() {
        SaveManager::OnLoad.Clear();
        engine = std::make_unique<eng::Engine>();
        engine->SetService<eng::IClock>(clock);
        engine->SetService<eng::ISaveFile>(saveFile);
        if (beforeScene) beforeScene(*engine);
        scenes::RegisterAll(*engine);
        // Registered after RegisterAll, so that index 0 stands for this builder, which adds the
        // managers the play scene lacks.
        engine->RegisterScene(0, [](eng::Engine& e) {
            scenes::BuildPlayScene(e);
            AddMissingManagers(e);
        });
        engine->LoadSceneNow(0);
        Frames(3);
        solar = SolarSystemManager::Instance();
        sun = SunBehaviour::Instance();
        panel = LevelUpRewardPanel::Instance();
        ledger = ResourceManager::Instance();
        grid = NodeManager::Instance();
        states = GameStateManager::Instance();
        messages = MessageHandler::Instance();
        upgrades = UpgradeManager::Instance();
        persistent = MilestoneUpgradeManager::Instance();
        shop = ShopBehaviour::Instance();
        ASSERT_NE(solar, nullptr);
        ASSERT_NE(sun, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(ledger, nullptr);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(states, nullptr);
        // Past the splash card or the fly-in.
        Frames(150);
        // By now 150 frames, or 2.5 seconds, have passed. Forcing the state makes tests begin in
        // play whichever intro ran.
        states->ChangeGameState(GameState::Game);
        Frames(1);
    }
    // Managers of the play scene that a module still being written may not build yet.
    static void AddMissingManagers(eng::Engine& e) {
        eng::GameObject* root = e.CreateObject("Test Managers");
        // Each manager is created only when the search finds none, so one built by the scene is
        // not doubled.
        if (!e.FindObjectOfType<ResourceManager>(true))
            e.CreateObject("ResourceManager", &root->transform())->AddComponent<ResourceManager>();
        if (!e.FindObjectOfType<StatTracking>(true))
            e.CreateObject("StatTracking", &root->transform())
                ->AddComponent<StatTracking>()
                ->TrackedStats = {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"};
        // A MessageHandler needs a template to show messages, so a minimal one is made: a single
        // object carrying both the Message and the Text it writes to.
        if (!e.FindObjectOfType<MessageHandler>(true)) {
            eng::GameObject* toast = e.CreateTemplate("Toast");
            auto* message = toast->AddComponent<Message>();
            message->Display = toast->AddComponent<eng::Text>();
            e.CreateObject("MessageHandler", &root->transform())
                ->AddComponent<MessageHandler>()
                ->messageTemplate = toast;
        }
    }
    // Saves, ends the process and starts it again on the same file.
    void Restart() {
        // Saving needs the live scene, so it comes before the reset. Planets and other pointers a
        // test holds are invalid afterwards and must be looked up again.
        SaveManager::Instance()->Save();
        engine.reset();
        Launch();
    }
    // Restart with the saved `tag` replaced by the text `value` (a crafted save).
    void RestartWith(const std::string& tag, const std::string& value) {
        SaveManager::Instance()->Save();
        // The engine ends before the file is edited, so the old game cannot write over the change.
        engine.reset();
        eng::TaggedStore store;
        // Stops if nothing could be loaded, since the new game would then start from a store
        // holding only the replaced tag.
        ASSERT_NE(saveFile->Load(store).source, eng::SaveLoadResult::Source::None);
        store.Set(tag, value);
        ASSERT_TRUE(saveFile->Commit(store));
        Launch();
    }

    // Advances the clock first, so the step sees the time of its own frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kFrame);
            engine->Step(kFrame);
        }
    }
    // Adding 0.5 before the cut rounds to the nearest frame. Otherwise a quotient just under 480
    // would lose a frame of an eight-second run.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A planet of `level` on the first free node (its spawn animation finished).
    PlanetBehaviour* Spawn(int level) {
        int node = grid->FindEmptyNode();
        // A negative index means no node is free. EXPECT is used because ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_GE(node, 0);
        PlanetBehaviour* p = grid->SpawnPlanet(level, node);
        EXPECT_NE(p, nullptr);
        Frames(20);
        return p;
    }
    int NodeOf(const PlanetBehaviour* p) const { return grid->GetNodeID(p->GetNode()); }

    // Press on `from`, moves one frame apart through the path, release at the last point.
    void DragVia(eng::vec2 from, const std::vector<eng::vec2>& path, int steps = 6) {
        // Each leg of the path takes `steps` frames. A leg of 300 with the default 6 moves the
        // pointer by 50 a frame, and the next leg starts where the last one ended. An empty path
        // presses and releases at `from`.
        eng::InputSystem& in = engine->input();
        in.PushPointer(eng::PointerPhase::Down, 0, from);
        Frames(1);
        eng::vec2 last = from;
        for (eng::vec2 to : path) {
            for (int i = 1; i <= steps; ++i) {
                in.PushPointer(eng::PointerPhase::Move, 0,
                               glm::mix(last, to, static_cast<float>(i) / steps));
                Frames(1);
            }
            last = to;
        }
        // Holds the pointer still for a frame before the release.
        Frames(1);
        in.PushPointer(eng::PointerPhase::Up, 0, last);
        Frames(1);
    }
    // Drags the planet from its node onto ring k.
    void DropInRing(PlanetBehaviour* p, int k) {
        // Both screen positions are taken before the press, so the drag aims at where the ring was
        // at that moment. The planet must be on a node when this is called.
        DragVia(grid->NodeScreenPosition(NodeOf(p)), {solar->OrbitScreenPosition(k)});
    }
    // The button must be active, as the press goes to its place on screen and not to the button
    // itself. Press and release each get a frame.
    void Click(eng::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject()->activeInHierarchy());
        eng::vec2 at = eng::ScreenCenter(*b->GetComponent<eng::RectTransform>());
        engine->input().PushPointer(eng::PointerPhase::Down, 0, at);
        Frames(1);
        engine->input().PushPointer(eng::PointerPhase::Up, 0, at);
        Frames(1);
    }
    // Matches the whole text, not a part of it.
    bool ShowsMessage(const std::string& text) const {
        for (const std::string& m : messages->ShownMessages())
            if (m == text) return true;
        return false;
    }
    // Reads only the start colour of the line; k must be a valid ring index.
    eng::vec4 LineColour(int k) const {
        return solar->orbits[static_cast<std::size_t>(k)].OrbitLine->startColor;
    }

    // Declared first and so destroyed last, after the save file and the engine that use the
    // folder.
    TempDir dir{"pellion-solar"};
    SolarSetup setup;
    // Runs on each new engine before the scene is built (listeners that must hear the start).
    std::function<void(eng::Engine&)> beforeScene;
    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<eng::SaveFile> saveFile;
    std::unique_ptr<eng::Engine> engine;
    SolarSystemManager* solar = nullptr;
    SunBehaviour* sun = nullptr;
    LevelUpRewardPanel* panel = nullptr;
    ResourceManager* ledger = nullptr;
    NodeManager* grid = nullptr;
    GameStateManager* states = nullptr;
    MessageHandler* messages = nullptr;
    UpgradeManager* upgrades = nullptr;
    MilestoneUpgradeManager* persistent = nullptr;
    ShopBehaviour* shop = nullptr;
};
