/*
 * Builds a small engine scene around a real TutorialManager and lets a test drive it through game
 * events, saves and loads. Build turns a list of StepSpec into steps whose objects, box positions
 * and finish counters all carry the step's index, so a test can tell from the scene which step
 * acted. Raise, Saved and LoadText act on that scene, and Showing reads it back while checking
 * that the visible parts agree. Build must run before the others, because the pointers are null
 * until then.
 */
#pragma once
// A tutorial manager with steps of the test's own, a state machine, and an object per step
// that shows while the step is current. Game events are raised on the engine's dispatcher as
// the grid, the rings and the spinner raise them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "core/TutorialGate.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialManager.h"

struct StepSpec {
    TutorialStage stage;
    // The index of the following step; a negative value ends the chain, after which the queue is
    // served or the tutorial ends.
    int next = -1;
    // When set, the completed step stays current until TriggerNextStep is called.
    bool waits = false;
};

class TutorialFixture : public ::testing::Test {
protected:
    void TearDown() override {
        engine.reset();
        // OnLoad is static and outlives the engine, so handlers left in it would reach the next
        // test.
        SaveManager::OnLoad.Clear();
    }

    void Build(const std::vector<StepSpec>& specs) {
        // The old engine goes first: TutorialManager is a single instance, and the new one could
        // not register while the old one still held the place. The raw pointers from an earlier
        // Build dangle from here until they are set again.
        engine.reset();
        objects.clear();
        engine = std::make_unique<eng::Engine>();
        finished.assign(specs.size(), 0);
        engine->Build([&] {
            states = engine->CreateObject("GameStateManager")->AddComponent<GameStateManager>();
            holder = engine->CreateObject("Tutorial");
            holder->AddComponent<eng::RectTransform>();
            eng::GameObject* box = engine->CreateObject("Box", &holder->transform());
            // The text's parent must have a rectangle, since the manager's Awake takes that parent
            // as the instruction box.
            boxRect = box->AddComponent<eng::RectTransform>();
            eng::GameObject* text = engine->CreateObject("Text", &box->transform());
            text->AddComponent<eng::RectTransform>();
            display = text->AddComponent<eng::Text>();
            tutorial = engine->CreateObject("TutorialManager")->AddComponent<TutorialManager>();
            tutorial->instructionDisplay = display;
            tutorial->gameStates = states;
            tutorial->tutorialObjectHolder = holder;
            for (std::size_t i = 0; i < specs.size(); ++i) {
                TutorialStep step;
                step.Stage = specs[i].stage;
                step.NextStep = specs[i].next;
                step.WaitForNextStepTrigger = specs[i].waits;
                step.Instructions = "Step " + std::to_string(i);
                eng::GameObject* place = engine->CreateTemplate("Place");
                auto* rt = place->AddComponent<eng::RectTransform>();
                // The height marks the step: after step 2 is shown the box must stand at y = 200.
                rt->anchoredPosition = eng::vec2(0.0f, 100.0f * static_cast<float>(i));
                step.InstructionPosition = rt;
                eng::GameObject* own = engine->CreateObject("Object " + std::to_string(i));
                own->SetActive(false);
                objects.push_back(own);
                step.TutorialObjects = {own};
                // Counts runs, not completions: loading a save that lists the step as done runs
                // the action too.
                step.FinishActions = {[this, i] { ++finished[i]; }};
                tutorial->tutorialSteps.push_back(std::move(step));
            }
        });
        states->ChangeGameState(GameState::Game);
    }

    template <class E>
    void Raise(const E& e) {
        GameEvents::Raise(*engine, e);
    }

    // The step that shows: its index, or -1; checks the flag, the holder, the gate and that
    // exactly its own object is shown.
    int Showing() {
        // The gate equals the active flag only while holdSeconds is left infinite. A completed
        // step that waits for its trigger does not meet these checks either, as it stays active
        // with its object hidden.
        const bool active = tutorial->IsTutorialActive();
        EXPECT_EQ(TutorialGate::StepShowing(*engine), active);
        int shown = -1;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two steps' objects shown";
                shown = static_cast<int>(i);
            }
        if (!active) return -1;
        EXPECT_EQ(shown, tutorial->currentStep());
        EXPECT_TRUE(holder->activeSelf());
        return tutorial->currentStep();
    }

    // The save text as the manager writes it, for example "1:0" when step 1 is current and step 0
    // is done.
    std::string Saved() {
        eng::TaggedStore store;
        SaveDataWrapper wrapper(store);
        tutorial->Save(wrapper);
        return store.Get<std::string>(TutorialManager::kSaveTag, "");
    }
    void LoadText(const std::string& text) {
        eng::TaggedStore store;
        store.Set(TutorialManager::kSaveTag, text);
        tutorial->Load(LoadDataWrapper(store));
    }

    std::unique_ptr<eng::Engine> engine;
    GameStateManager* states = nullptr;
    TutorialManager* tutorial = nullptr;
    eng::GameObject* holder = nullptr;
    eng::RectTransform* boxRect = nullptr;
    eng::Text* display = nullptr;
    std::vector<eng::GameObject*> objects;
    std::vector<int> finished;
};
