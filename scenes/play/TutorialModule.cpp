// The tutorial: its steps from content/tutorial.json, the instruction box on a canvas of its
// own, the highlight fog on the main camera, the hint markers, and the planet unlock showcase.
#include <memory>
#include <string>
#include <unordered_map>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "planets/MergeIndicator.h"
#include "planets/NodeManager.h"
#include "planets/PlanetUnlockUI.h"
#include "planets/ReturnToNodeIndicator.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/TutorialSettings.h"
#include "scenes/UiKit.h"
#include "solar/OrbitDragIndicator.h"
#include "solar/SolarSystemManager.h"
#include "tutorial/BonusFollower.h"
#include "tutorial/FogHighlighter.h"
#include "tutorial/SwipeIndicator.h"
#include "tutorial/TutorialBox.h"
#include "tutorial/TutorialDependentObjects.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/HighlightFog.h"

namespace scenes {

namespace {

constexpr eng::TextAnchor kCentre = eng::TextAnchor::MiddleCenter;
// Above the HUD and its panels, below the splash card and the fade.
constexpr int kTutorialSorting = 50;

// Gives a step's box settings the form of a RectTransform, which TutorialStep takes as its
// InstructionPosition. Both anchors get the same point, so box.size is the rect's own size and not
// a margin to a stretched parent. The index serves only to name the object: index 2 gives "Step 2
// box".
eng::RectTransform* Placement(eng::Engine& engine, const BoxPlacement& box, std::size_t index) {
    eng::GameObject* go = engine.CreateTemplate("Step " + std::to_string(index) + " box");
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = box.anchor;
    rt->pivot = box.pivot;
    rt->anchoredPosition = box.position;
    rt->sizeDelta = box.size;
    return rt;
}

// A small glowing marker for the hints that move over the 3-D scene.
eng::GameObject* Marker(eng::Engine& engine, eng::Transform& parent, eng::vec4 color) {
    // The marker is a child of the hint object, so it goes wherever that object is moved, and it
    // is shown and hidden with it.
    eng::GameObject* go = engine.CreateObject("Marker", &parent);
    go->transform().localScale = eng::vec3(0.55f);
    go->AddComponent<eng::MeshFilter>()->mesh = eng::Mesh::Get("sphere");
    auto look = eng::Material::Create(eng::Material::kEmissive, color);
    // The one colour is both the base and the glow, so the marker reads the same whatever light
    // falls on it.
    look->emissionColor = color;
    look->emissionStrength = 1.6f;
    go->AddComponent<eng::MeshRenderer>()->materials = {look};
    return go;
}

// Ties a hint object to the tutorial: it carries the game states and tutorial stages in which it
// may show, and starts hidden. Call it once the hint's other components are set up, since it ends
// by switching the object off.
TutorialDependentObjects* FollowTutorial(eng::GameObject* go, const HintSettings& hint) {
    auto* dependent = go->AddComponent<TutorialDependentObjects>();
    // Game is the starting value handed to the parse, which writes its result into the same
    // variable.
    GameState states = GameState::Game;
    ParseGameState(hint.states, states);
    dependent->ActiveStates = states;
    dependent->TutorialStages = hint.stages;
    dependent->defaultActive = false;
    go->SetActive(false);
    return dependent;
}

// The point of the first ring nearest the camera's side of the sun, where the drag hint ends.
eng::Transform* RingAnchor(eng::Engine& engine, SolarSystemManager* solar, eng::Camera* camera) {
    // Without a solar system or a ring there is no anchor. BuildTutorial passes the null on to the
    // drag hint, and a "ring:0" highlight is then logged and left out.
    if (!solar || solar->orbits.empty()) return nullptr;
    eng::GameObject* go = engine.CreateObject("First Ring Anchor", &solar->transform());
    eng::vec3 towards = camera ? camera->transform().position() - solar->transform().position()
                               : eng::vec3(0.0f, 0.0f, -1.0f);
    // Flattening the direction keeps the anchor in the plane of the ring. With the sun at the
    // origin, a camera at (0, 10, -20) gives (0, 0, -20), which normalizes to (0, 0, -1); a Radius
    // of 4 then puts the anchor at (0, 0, -4).
    towards.y = 0.0f;
    // A camera straight above the sun leaves a zero vector here, and normalizing that would divide
    // by zero. The dot product is a squared length, so 1e-6 means a distance of 0.001.
    if (glm::dot(towards, towards) < 1e-6f) towards = eng::vec3(0.0f, 0.0f, -1.0f);
    go->transform().localPosition = glm::normalize(towards) * solar->orbits.front().Radius;
    return &go->transform();
}

// Builds the two halves of the showcase, the stand in front of the camera and the panel on the
// overlay, and hands their parts to one PlanetUnlockUI. Both halves are active in the PlanetUnlock
// state, so they come and go together. The camera and overlay are used unchecked: BuildTutorial
// has already returned if either is null.
void BuildUnlockShowcase(PlaySceneContext& ctx, const TutorialSettings& content) {
    eng::Engine& engine = *ctx.engine;
    auto* display =
        engine.CreateObject("PlanetUnlockUI", ctx.managers)->AddComponent<PlanetUnlockUI>();
    display->statTracking = ctx.stats;
    display->gameStates = ctx.states;
    display->rotationSpeedCurve = content.unlockSpin;
    display->scaleCurve = content.unlockScale;

    // The showcase floats in front of the camera, nearer than the grid.
    eng::GameObject* stand = engine.CreateObject("Showcase", &ctx.camera->transform());
    // The stand is a child of the camera, so this offset is measured from the camera and the
    // showcase keeps its place on screen when the camera moves.
    stand->transform().localPosition = eng::vec3(0.0f, 0.0f, content.unlockDistance);
    stand->transform().localScale = eng::vec3(content.unlockSize);
    stand->AddComponent<GameStateDependentObject>()->ActiveStates = GameState::PlanetUnlock;
    display->planetParentObject = stand;

    auto* burst = engine.CreateObject("Unlock Burst", &stand->transform())
                      ->AddComponent<eng::ParticleSystem>();
    // The burst neither starts by itself nor repeats; it waits until something plays it through
    // display->unlockParticles.
    burst->main.playOnAwake = false;
    burst->main.loop = false;
    burst->main.duration = 0.4f;
    burst->main.startLifetime = eng::MinMaxCurve(0.6f, 1.2f);
    burst->main.startSpeed = eng::MinMaxCurve(3.0f, 7.0f);
    burst->main.startSize = eng::MinMaxCurve(0.15f, 0.4f);
    burst->main.startColor = eng::MinMaxGradient(content.hintColor);
    burst->main.maxParticles = 200;
    // At 300 a second for 0.4 seconds a burst emits about 120 particles, which stays under the cap
    // of 200. If the rate or the duration is raised, check the cap too.
    burst->emission.rateOverTime = eng::MinMaxCurve(300.0f);
    burst->shape.shapeType = eng::ShapeType::Sphere;
    burst->shape.radius = 0.5f;
    burst->colorOverLifetime.enabled = true;
    burst->sizeOverLifetime.enabled = true;
    auto look = eng::Material::Create(eng::Material::kAdditive, eng::vec4(1.0f));
    look->texture = "glow";
    if (auto* r = burst->gameObject()->GetComponent<eng::MeshRenderer>()) r->materials = {look};
    display->unlockParticles = burst;

    // Anchors from 0 to 1 stretch the panel over the whole overlay, which the input-catching image
    // on it needs in order to cover the screen.
    eng::RectTransform* panel =
        ui::MakeRect(ctx.overlay->transform(), "PlanetUnlock", eng::vec2(0.0f), eng::vec2(1.0f));
    panel->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::PlanetUnlock;
    // The showcase holds the screen: a press or drag on what is behind it goes nowhere.
    ui::AddImage(panel, eng::vec4(0.0f), "", true);
    eng::RectTransform* title = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                              eng::vec2(0.0f, -300.0f), eng::vec2(900.0f, 120.0f));
    ui::AddText(title, content.unlockTitle, 84.0f, ui::Palette::accentWarm, kCentre, true);
    eng::RectTransform* name = ui::MakeFixed(panel->transform(), "Name", eng::vec2(0.5f, 1.0f),
                                             eng::vec2(0.0f, -410.0f), eng::vec2(900.0f, 90.0f));
    // The text starts empty because the planet is not known yet; the display gets both the text
    // and the format for the name.
    display->nameText = ui::AddText(name, "", 56.0f, ui::Palette::text, kCentre, true);
    display->nameText->bestFit = true;
    display->nameFormat = content.unlockName;
    // No handler is passed here because the handler has to switch off the button itself, and that
    // pointer exists only once MakeButton has returned. It is subscribed below instead.
    eng::Button* button = ui::MakeButton(
        panel->transform(), "Continue", content.unlockContinue, eng::vec2(0.5f, 0.0f),
        eng::vec2(0.0f, 260.0f), eng::vec2(440.0f, 130.0f), ui::Palette::accent, nullptr, 48.0f);
    button->interactable = false;
    // Closing is the button's part; the display makes it pressable again for the next one.
    button->onClick.SubscribeForever([button, states = eng::Ref<GameStateManager>(ctx.states)] {
        // Switching the button off before the state changes keeps a second press from returning to
        // the base state twice.
        button->interactable = false;
        if (GameStateManager* gsm = states.get()) gsm->ReturnToBaseState();
    });
    display->continueButton = button;
}

}  // namespace

// Builds the whole tutorial from the settings, in an order that later parts depend on. The fog
// comes first because highlights and fog objects point at it. Hints come before highlights, which
// look them up by name, and the box and its button come before the steps that refer to them. The
// HUD objects found by path must already exist when this runs. A missing solar system is
// tolerated: the ring anchor is null and the first ring is not given.
void BuildTutorial(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const TutorialSettings content = CurrentSettings().tutorial;
    if (!ctx.overlay || !ctx.camera || !ctx.world) {
        eng::Log::Error("The play scene has no HUD, camera or world for the tutorial");
        return;
    }
    SolarSystemManager* solar = engine.FindObjectOfType<SolarSystemManager>(true);

    // The fog darkens the main camera's picture and the interface under the instruction box.
    auto* fog = ctx.camera->gameObject()->AddComponent<HighlightFog>();
    // The fog covers overlays sorted below this number, and the tutorial canvas is sorted at
    // exactly this number, so the instruction box stays clear. Both must keep using the same
    // constant.
    fog->coversOverlaysBelow = kTutorialSorting;
    fog->material = eng::Material::Create(eng::Material::kFog, eng::vec4(1.0f));
    fog->material->SetColor("_FogColor", content.fogColor);
    fog->radius = content.fogRadius;
    fog->focusSpeed = content.fogFocusSpeed;
    fog->softness = content.fogSoftness;

    // Hint markers.
    std::unordered_map<std::string, eng::Transform*> hints;
    eng::GameObject* hintRoot = engine.CreateObject("Tutorial Hints", ctx.world);
    // One anchor serves both the drag hint and the "ring:0" highlight, so the light falls where
    // the drag ends.
    eng::Transform* ringAnchor = RingAnchor(engine, solar, ctx.camera);
    for (const HintSettings& hint : content.hints) {
        // The swipe hint is a piece of interface under the spinner screen, while the other hints
        // are objects in the world. It therefore registers itself and continues, without reaching
        // the shared code below.
        if (hint.name == "swipe") {
            eng::GameObject* screen = engine.FindByPath("HUD/SpinnerScreen");
            if (!screen) {
                eng::Log::Error("The swipe hint has no spinner screen");
                continue;
            }
            // The two anchors are empty rects that mark the ends of the swipe, 520 units apart at
            // the same height. The pointer starts on the first one.
            auto* from = ui::MakeFixed(screen->transform(), "SwipeFrom", eng::vec2(0.5f),
                                       eng::vec2(-260.0f, -80.0f), eng::vec2(10.0f));
            auto* to = ui::MakeFixed(screen->transform(), "SwipeTo", eng::vec2(0.5f),
                                     eng::vec2(260.0f, -80.0f), eng::vec2(10.0f));
            auto* pointer = ui::MakeFixed(screen->transform(), "TutorialSwipe", eng::vec2(0.5f),
                                          eng::vec2(-260.0f, -80.0f), eng::vec2(120.0f));
            // The multiplication leaves the hint colour as it is and scales only its alpha, so an
            // alpha of 1 becomes 0.35. This makes a faint halo of 120 units around the solid dot
            // of 56.
            ui::AddImage(pointer, content.hintColor * eng::vec4(1, 1, 1, 0.35f), "glow", false);
            auto* dot = ui::MakeFixed(pointer->transform(), "Dot", eng::vec2(0.5f), eng::vec2(0.0f),
                                      eng::vec2(56.0f));
            ui::AddImage(dot, content.hintColor, "circle", false);
            auto* swipe = pointer->gameObject()->AddComponent<SwipeIndicator>();
            swipe->mergeAnimation = hint.curve;
            swipe->startAnchor = &from->transform();
            swipe->endAnchor = &to->transform();
            FollowTutorial(pointer->gameObject(), hint);
            hints[hint.name] = &pointer->transform();
            continue;
        }
        // A name that matches none of the branches below still gets an object, its stages and an
        // entry in hints, but no marker. Such a hint can serve as a highlight target and nothing
        // more.
        eng::GameObject* go = engine.CreateObject("Hint " + hint.name, &hintRoot->transform());
        if (hint.name == "merge") {
            go->AddComponent<MergeIndicator>()->mergeAnimation = hint.curve;
            Marker(engine, go->transform(), content.hintColor);
        } else if (hint.name == "orbitDrag") {
            auto* drag = go->AddComponent<OrbitDragIndicator>();
            drag->dragAnimation = hint.curve;
            drag->orbitAnchor = ringAnchor;
            drag->nodeManager = ctx.nodeManager;
            Marker(engine, go->transform(), content.hintColor);
        } else if (hint.name == "return") {
            // Here the indicator is given the marker itself, while the merge and drag hints just
            // have it as a child.
            go->AddComponent<ReturnToNodeIndicator>()->indicator =
                Marker(engine, go->transform(), content.hintColor);
        }
        FollowTutorial(go, hint);
        hints[hint.name] = &go->transform();
    }

    for (const HighlightSettings& h : content.highlights) {
        eng::Transform* target = nullptr;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. "hint:merge" is cut after five characters and looked up as "merge". A swipe
        // hint that was skipped above is not in the map and leaves the target null.
        if (h.target.rfind("hint:", 0) == 0) {
            auto it = hints.find(h.target.substr(5));
            if (it != hints.end()) target = it->second;
        } else if (h.target == "ring:0") {
            target = ringAnchor;
        } else if (h.target == "bonus:current") {
            // The current bonus has no fixed object to point at, so the highlight is aimed at a
            // follower that is given the bonus manager.
            eng::GameObject* follower = engine.CreateObject("Bonus Follower", ctx.world);
            follower->AddComponent<BonusFollower>()->bonusManager = ctx.bonuses;
            target = &follower->transform();
        } else if (eng::GameObject* go = engine.FindByPath(h.target)) {
            target = &go->transform();
        }
        // An unknown hint, a missing ring and a path that finds nothing all end up here. Just this
        // highlight is dropped; the rest are still added.
        if (!target) {
            eng::Log::Error("Tutorial highlight \"" + h.id + "\" has no target " + h.target);
            continue;
        }
        // The id is the link to the steps: a FogHighlighter made below carries the same id in
        // highlightID.
        fog->highlights.push_back(
            {h.id, target, h.screen ? HighlightType::Screen : HighlightType::World, h.radius});
    }

    // The instruction box, on a canvas of its own above the HUD.
    eng::GameObject* canvasGo = engine.CreateObject("TutorialCanvas");
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = kTutorialSorting;
    eng::RectTransform* holder =
        ui::MakeRect(canvasGo->transform(), "Tutorial", eng::vec2(0.0f), eng::vec2(1.0f));
    // The holder starts hidden and is handed to the tutorial manager, so the box, its text and its
    // button stay out of sight with it.
    holder->gameObject()->SetActive(false);
    eng::RectTransform* box = ui::MakeFixed(holder->transform(), "Box", eng::vec2(0.5f),
                                            eng::vec2(0.0f), eng::vec2(900.0f, 240.0f));
    // Only while the player can act on it: not over the shop, a bonus offer or a showcase.
    box->gameObject()->AddComponent<TutorialBox>();
    ui::AddImage(box, content.boxColor, "rounded", false);
    // The offsets leave a margin of 36 at the sides and 24 above and below. In the starting box of
    // 900 by 240 the text has 828 by 192.
    eng::RectTransform* textRt =
        ui::MakeRect(box->transform(), "Text", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(36.0f, 24.0f), eng::vec2(-36.0f, -24.0f));
    eng::Text* text = ui::AddText(textRt, "", content.fontSize, content.textColor, kCentre, false);
    text->wrapping = true;
    text->bestFit = true;
    // Long instructions may shrink to 60 percent of the set size, so a font size of 40 goes no
    // lower than 24.
    text->bestFitMinSize = content.fontSize * 0.6f;

    auto* tutorial =
        engine.CreateObject("TutorialManager", ctx.managers)->AddComponent<TutorialManager>();
    tutorial->instructionDisplay = text;
    tutorial->gameStates = ctx.states;
    tutorial->tutorialObjectHolder = holder->gameObject();
    tutorial->fog = fog;
    tutorial->holdSeconds = content.holdSeconds;

    // The button of the steps that only a control moves on; it sits under the box.
    eng::Button* next = ui::MakeButton(
        box->transform(), "Continue", content.continueLabel, eng::vec2(0.5f, 0.0f),
        eng::vec2(0.0f, -70.0f), eng::vec2(320.0f, 110.0f), ui::Palette::accent,
        [tutorial] { tutorial->CompleteTutorialStep(); }, 42.0f);
    // The button starts hidden and belongs to the steps that list "continue" among their objects.
    next->gameObject()->SetActive(false);

    std::unordered_map<std::string, eng::GameObject*> fogObjects;
    // Makes the fog object for an id on first use and returns the same one afterwards, so steps
    // that name the same highlight share it.
    auto fogObject = [&](const std::string& id) {
        // Looking up a new id inserts a null pointer, and because go is a reference, the
        // assignment below fills that entry in the map.
        eng::GameObject*& go = fogObjects[id];
        if (!go) {
            go = engine.CreateObject("Fog " + id, &box->transform());
            auto* f = go->AddComponent<FogHighlighter>();
            f->fog.Reset(fog);
            f->highlightID = id;
            go->SetActive(false);
        }
        return go;
    };

    // The first ring is the tutorial's to give, once per scene, unless the content already
    // opens it at the start (then giving it again would open a second ring).
    auto ringGiven = std::make_shared<bool>(false);
    // Each step that lists this action stores its own copy of the lambda, but the copies share one
    // flag. If two steps name it, the first to finish opens the ring and the second does nothing.
    auto unlockFirstRing = [solar, tutorial, ringGiven] {
        if (!solar || solar->unlockFirstOrbitAtStart || *ringGiven) return;
        *ringGiven = true;
        solar->UnlockOrbit(tutorial->restoring());
    };

    for (std::size_t i = 0; i < content.steps.size(); ++i) {
        const TutorialStepSettings& s = content.steps[i];
        TutorialStep step;
        step.Stage = s.stage;
        step.Instructions = s.text;
        step.InstructionPosition = Placement(engine, s.box, i);
        // An entry is either "continue" or a highlight id behind a four-character prefix, which is
        // cut off before the lookup.
        for (const std::string& o : s.objects)
            step.TutorialObjects.push_back(o == "continue" ? next->gameObject()
                                                           : fogObject(o.substr(4)));
        // Names other than "unlockFirstRing" are passed over without a message.
        for (const std::string& f : s.finish)
            if (f == "unlockFirstRing") step.FinishActions.push_back(unlockFirstRing);
        step.WaitForNextStepTrigger = s.waitForTrigger;
        step.ReadSeconds = s.readSeconds;
        // A lesson about a planet in orbit has nothing to show without one.
        if (s.stage == TutorialStage::ReturnFromOrbit)
            step.Applies = [nodes = eng::Ref<NodeManager>(ctx.nodeManager)] {
                // The check runs when the step is considered, not now, so it looks the grid up
                // again through the reference. Without a grid the step does not apply.
                NodeManager* grid = nodes.get();
                return grid && grid->GetFirstNodeWithOrbit();
            };
        step.NextStep = s.next;
        tutorial->tutorialSteps.push_back(std::move(step));
    }

    // Opening the spinner moves its steps on.
    if (eng::GameObject* open = engine.FindByPath("HUD/SpinnerHud/OpenSpinner"))
        if (auto* button = open->GetComponent<eng::Button>())
            button->onClick.SubscribeForever([tutorial] {
                // The subscription lasts as long as the button, so presses outside the SpinnerOpen
                // stage must not complete whichever step is then current.
                if (tutorial->CurrentStageIs(TutorialStage::SpinnerOpen))
                    tutorial->CompleteTutorialStep();
            });

    BuildUnlockShowcase(ctx, content);
}

}  // namespace scenes
