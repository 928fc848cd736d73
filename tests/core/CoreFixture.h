/*
 * Lets a test run a whole engine frame by frame under a clock it controls. SetUp clears the log
 * and the process-wide state, and NewEngine ties a fresh engine to the clock and save file.
 * BuildScene must follow, since it creates the managers and fills the pointers the tests use;
 * Frames then moves time. Clock and save file outlive the engine, so calling NewEngine and
 * BuildScene again plays a second launch on the same save.
 */
#pragma once
// A small scene with the game frame's managers, a trusted test clock and a save file in a
// temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/SlowTicker.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/ISaveLoad.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/clock/ManualClock.h"
#include "platform/save/SaveFile.h"
#include "solar/CameraController.h"
#include "tests/TempDir.h"

// A saved owner with one text tag and one double, for the save system's tests.
class SavedThing : public eng::Component, public ISaveLoad {
    ENG_COMPONENT(SavedThing)
public:
    std::string tag = "thing";
    std::string text = "start";
    double amount = 0.0;
    // A Load that throws is counted too, as the counter goes up first.
    int defaults = 0, loads = 0;
    bool throwOnLoad = false;
    void Save(SaveDataWrapper& d) override {
        d.Add(tag, text);
        // Both keys come from the tag: "thing" gives "thing" and "thingAmount". Two objects in one
        // save need different tags.
        d.Add(tag + "Amount", amount);
    }
    void Load(LoadDataWrapper d) override {
        ++loads;
        if (throwOnLoad) throw std::runtime_error("bad value");
        // The fallbacks differ from the starting values "start" and 0.0, so a missing key can be
        // told from a Load that never ran.
        text = d.LoadData(tag, std::string("missing"));
        amount = d.LoadData(tag + "Amount", -1.0);
    }
    void LoadDefault() override { ++defaults; }
};

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::Clear();
        ProcessStatics::ResetAll();
        clock = std::make_shared<eng::ManualClock>(1'700'000'000.0);
        saveFile = std::make_shared<eng::SaveFile>(dir.path() / "Pellion" / "saveData.txt");
        NewEngine();
    }
    // The static events outlive the engine, so they are emptied to keep this test's listeners out
    // of the next one.
    void TearDown() override {
        engine.reset();
        SaveManager::OnReturnToGame.Clear();
        SaveManager::OnLoad.Clear();
    }
    void NewEngine() {
        // Destroys the old engine before the new one is constructed; plain assignment would have
        // both alive for a moment.
        engine.reset();
        // A new process starts with no load-finished listeners.
        SaveManager::OnLoad.Clear();
        engine = std::make_unique<eng::Engine>();
        engine->SetService<eng::IClock>(clock);
        engine->SetService<eng::ISaveFile>(saveFile);
    }
    // Builds the frame; `extra` adds objects of the test's own before the managers wake.
    void BuildScene(const std::function<void(eng::Engine&)>& extra = {}) {
        // The builder is kept by value because a later scene change runs it again, after the
        // caller's temporary is gone.
        engine->RegisterScene(0, [this, extra](eng::Engine& e) { BuildInto(e, extra); });
        engine->RegisterScene(1, [this, extra](eng::Engine& e) { BuildInto(e, extra); });
        engine->LoadSceneNow(0);
    }
    void BuildInto(eng::Engine& e, const std::function<void(eng::Engine&)>& extra) {
        eng::GameObject* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<eng::Camera>();
        controller = cam->AddComponent<CameraController>();
        eng::GameObject* m = e.CreateObject("Managers");
        gameManager = e.CreateObject("GameManager", &m->transform())->AddComponent<GameManager>();
        gsm = e.CreateObject("GameStateManager", &m->transform())->AddComponent<GameStateManager>();
        // Copies the pointer, so this state manager keeps its own scene's camera when a later
        // build overwrites the member.
        gsm->flyIn = [c = controller](std::function<void()> done) { c->FlyIn(std::move(done)); };
        slowTick = e.CreateObject("CentralController", &m->transform())->AddComponent<SlowTicker>();
        saveManager = e.CreateObject("SaveManager", &m->transform())->AddComponent<SaveManager>();
        saveManager->returnAfterSeconds = 120.0;  // the fixture's own welcome-back threshold
        if (extra) extra(e);
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            // Time moves first, so the step already sees the new time.
            clock->Advance(dt);
            engine->Step(dt);
        }
    }

    TempDir dir;
    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<eng::SaveFile> saveFile;
    std::unique_ptr<eng::Engine> engine;
    // Owned by the engine's scene: set by each build, and not to be used once that scene or engine
    // is gone.
    GameManager* gameManager = nullptr;
    GameStateManager* gsm = nullptr;
    SlowTicker* slowTick = nullptr;
    SaveManager* saveManager = nullptr;
    CameraController* controller = nullptr;
};
