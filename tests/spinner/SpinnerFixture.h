/*
 * Builds a small live scene and drives it frame by frame, so that tests reach the spinner through
 * the input, ledger and button paths used in play. Build has to run before the other helpers,
 * because the object pointers are null until then. The helpers after it push pointer events or
 * write to the ledger and step the engine by a fixed 1/60 s, which makes a wait a countable number
 * of frames. The gesture helpers share lastX: Press resets it, Move advances it and Release lifts
 * the finger there.
 */
#pragma once
// The spinner on its own: the ledger, timers, a spinner list of four stages, the spinner with
// its model, effects and hint, the swipe area over the whole screen and the upgrade button.
// Swipes and presses go through real pointer events, on a 1080 x 1920 screen unless a test
// asks for another.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/SaveManager.h"
#include "core/TimerHandler.h"
#include "economy/ResourceManager.h"
#include "planets/ProgressionData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "spinner/Spinner.h"
#include "spinner/SpinnerSwipeArea.h"
#include "spinner/SpinnerLevelUpButton.h"

class SpinnerFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kStages = 4;

    eng::Engine engine;
    ResourceManager* ledger = nullptr;
    ProgressionData* progression = nullptr;
    Spinner* spinner = nullptr;
    SpinnerLevelUpButton* upgrade = nullptr;
    eng::GameObject* model = nullptr;
    eng::GameObject* hint = nullptr;
    eng::ParticleSystem* spinningEffect = nullptr;
    eng::ParticleSystem* chargeEffect = nullptr;
    // Indexed by level: stages[i] is the template whose mesh and materials the model should show
    // at level i.
    std::vector<eng::GameObject*> stages;
    // A placeholder until Build replaces it with the position the spinner itself reports.
    eng::vec2 swipeStart{270.0f, 480.0f};
    float lastX = 0.0f;

    // The log is shared between tests, so a line left by an earlier one could satisfy a Contains
    // check.
    void SetUp() override { eng::Log::Clear(); }
    // OnLoad is static and outlives the fixture; handlers left in it would still be there for the
    // next test, after this engine is gone.
    void TearDown() override { SaveManager::OnLoad.Clear(); }

    // The spinner's own units are pixels of a 1080-wide portrait screen.
    void Build(double matter = 0.0, int screenWidth = 1080, int screenHeight = 1920) {
        engine.SetScreenSize(screenWidth, screenHeight);
        engine.Build([&] {
            eng::GameObject* managers = engine.CreateObject("Managers");
            ledger = engine.CreateObject("ResourceManager", &managers->transform())
                         ->AddComponent<ResourceManager>();
            engine.CreateObject("TimerHandler", &managers->transform())
                ->AddComponent<TimerHandler>();
            progression = engine.CreateObject("Progression", &managers->transform())
                              ->AddComponent<ProgressionData>();
            // Four different meshes, so a test can tell from the mesh alone which stage is on
            // show.
            const char* meshes[kStages] = {"sphere-low", "sphere", "sphere-high", "cube"};
            for (int i = 0; i < kStages; ++i) {
                eng::GameObject* t = engine.CreateTemplate("Stage " + std::to_string(i));
                t->AddComponent<eng::MeshFilter>()->mesh = eng::Mesh::Get(meshes[i]);
                t->AddComponent<eng::MeshRenderer>()->materials = {eng::Material::Create(
                    eng::Material::kStandard, eng::vec4(0.3f * i, 0.6f, 0.9f, 1.0f))};
                stages.push_back(t);
                // The second value is the model's scale: 1, 1.25, 1.5 and 1.75 for levels 0 to 3.
                progression->spinnerProgression.push_back({t, 1.0f + 0.25f * i});
            }

            eng::GameObject* stage = engine.CreateObject("SpinnerStage");
            eng::GameObject* spinnerGo = engine.CreateObject("Spinner", &stage->transform());
            model = engine.CreateObject("Model", &spinnerGo->transform());
            model->AddComponent<eng::MeshFilter>();
            model->AddComponent<eng::MeshRenderer>();
            hint = engine.CreateObject("Hint", &spinnerGo->transform());
            auto effect = [&](const char* name) {
                auto* p = engine.CreateObject(name, &spinnerGo->transform())
                              ->AddComponent<eng::ParticleSystem>();
                // Without this, IsPlaying could be true before the spinner had started anything.
                p->main.playOnAwake = false;
                return p;
            };
            spinningEffect = effect("Spinning");
            chargeEffect = effect("MaxCharge");
            spinner = spinnerGo->AddComponent<Spinner>();
            spinner->progressionData = progression;
            spinner->resourceManager = ledger;
            spinner->model = model;
            spinner->indicator = hint;
            spinner->spinningParticles = {spinningEffect};
            spinner->maxChargeParticles = {chargeEffect};
            // Pay for one turn at level 0; it doubles with the level, so level 3 pays 80.
            spinner->baseResourceGeneration = 10.0f;
            spinner->decayTime = 2.0f;
            // The effect thresholds derive from this limit: 540 for the spinning group, 864 for
            // the charge group.
            spinner->startMaxSpeed = 1080.0f;
            // The sign is the direction of the idle turn. A swipe to the left ends with it flipped
            // to +36.
            spinner->defaultSpeed = -36.0f;

            eng::GameObject* canvasGo = engine.CreateObject("Canvas");
            canvasGo->AddComponent<eng::Canvas>();
            eng::GameObject* area = engine.CreateObject("SwipeArea", &canvasGo->transform());
            auto* areaRect = area->AddComponent<eng::RectTransform>();
            areaRect->Stretch(0, 400, 0, 0);
            // Fully transparent: the image is there for pointers to hit, not to be seen.
            area->AddComponent<eng::Image>()->color = eng::vec4(0.0f);
            area->AddComponent<SpinnerSwipeArea>()->spinner = spinner;
            spinner->swipeArea = areaRect;

            eng::GameObject* buttonGo = engine.CreateObject("Upgrade", &canvasGo->transform());
            buttonGo->AddComponent<eng::RectTransform>()->SetFixed(
                eng::vec2(0.5f, 0.0f), eng::vec2(0.0f, 200.0f), eng::vec2(500.0f, 160.0f));
            buttonGo->AddComponent<eng::Image>();
            auto* button = buttonGo->AddComponent<eng::Button>();
            eng::GameObject* costGo = engine.CreateObject("Cost", &buttonGo->transform());
            costGo->AddComponent<eng::RectTransform>()->Stretch();
            auto* cost = costGo->AddComponent<eng::Text>();
            // The label covers the whole button and would otherwise take the press meant for it.
            cost->raycastTarget = false;
            upgrade = buttonGo->AddComponent<SpinnerLevelUpButton>();
            upgrade->spinner = spinner;
            upgrade->resourceManager = ledger;
            // Price of the first upgrade; the following ones cost 10000 and 100000.
            upgrade->baseAmountForLevel = 1000.0f;
            upgrade->levelupButton = button;
            upgrade->costDisplay = cost;
        });
        // Starts from the defaults of a new game, with no save read. The layout is forced before
        // the swipe position is asked for, so that the position comes from final rectangles.
        spinner->LoadDefault();
        SetMatter(matter);
        engine.Step(kFrame);
        eng::Canvas::ForceUpdateCanvases(engine);
        swipeStart = spinner->SwipeScreenPosition();
    }

    // Lets the start-up decay towards the idle turn run out.
    void Settle() { Seconds(spinner->decayTime + 0.1f); }

    // Writing the array directly tells nobody, so the update event is raised by hand; the upgrade
    // button refreshes its state on it.
    void SetMatter(double amount) {
        ledger->resourceAmount[static_cast<int>(Resource::Matter)] = amount;
        ledger->OnResourceUpdate.Invoke();
    }
    double Matter() const { return ledger->GetResourceAmount(Resource::Matter); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    // Rounds to the nearest frame, since the division can land just under a whole number: 0.1 s
    // must give 6 frames, not 5.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Finger down, then a first move just past the drag threshold, which starts the swipe.
    void Press(float firstMove = -11.0f) {
        // Takes two frames. The first move only starts the drag and adds no speed, so tests count
        // just the moves that follow: three of -100 after Press add 300.
        lastX = swipeStart.x;
        engine.input().PushPointer(eng::PointerPhase::Down, 0, swipeStart);
        engine.Step(kFrame);
        Move(firstMove);
    }
    // One pointer move of dx pixels, one frame.
    void Move(float dx) {
        lastX += dx;
        engine.input().PushPointer(eng::PointerPhase::Move, 0, eng::vec2(lastX, swipeStart.y));
        engine.Step(kFrame);
    }
    void Release() {
        // Lifts at the last x, so the release itself adds no travel.
        engine.input().PushPointer(eng::PointerPhase::Up, 0, eng::vec2(lastX, swipeStart.y));
        engine.Step(kFrame);
    }
    // A whole swipe: press, `moves` moves of dx each, release.
    void Swipe(float dx, int moves) {
        // The starting move goes the same way as the swipe, so the finger does not reverse after
        // the drag begins.
        Press(dx < 0 ? -11.0f : 11.0f);
        for (int i = 0; i < moves; ++i)
            Move(dx);
        Release();
    }
    void Tap(eng::Button* b) {
        eng::Canvas::ForceUpdateCanvases(engine);
        eng::vec2 p = eng::ScreenCenter(*b->GetComponent<eng::RectTransform>());
        // Pointer 1, distinct from the swiping finger, which is pointer 0. Down and up fall in
        // separate frames.
        engine.input().PushPointer(eng::PointerPhase::Down, 1, p);
        engine.Step(kFrame);
        engine.input().PushPointer(eng::PointerPhase::Up, 1, p);
        engine.Step(kFrame);
    }
};
