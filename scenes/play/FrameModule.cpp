/*
 * Builds the base that the rest of the play scene stands on. BuildSceneFrame makes the camera, the
 * sky, the HUD and fade canvases and the core managers, starts the splash and the music, and
 * returns pointers to the parts. BuildFrame copies those into the scene context and adds what only
 * the play scene has: the back handler, the grid canvas, the world root and the row of boost
 * timers. Builders that read these context fields, such as BuildPlanets and BuildFeedback, must
 * run after it.
 */
#include "core/BackHandler.h"
#include "core/SlowTicker.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "core/Timer.h"
#include "core/TimerHandler.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/ScreenArea.h"
#include "platform/render/StarField.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ClockSettings.h"
#include "scenes/FrameParts.h"
#include "scenes/GameSettings.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/OptionsPanel.h"
#include "scenes/SplashCard.h"
#include "scenes/UiKit.h"
#include "solar/CameraController.h"

namespace scenes {

// Does not touch the play scene's context, so everything a caller may need later has to be
// returned in FrameParts.
FrameParts BuildSceneFrame(eng::Engine& engine, const std::string& title) {
    FrameParts parts;
    const CameraSettings cam = CurrentSettings().camera;
    // The game is laid out for one shape of screen; any other window shows it whole, centred.
    eng::ScreenArea::SetShape(engine, {cam.screenAspect.x, cam.screenAspect.y});

    eng::GameObject* camGo = engine.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    parts.camera = camGo->AddComponent<eng::Camera>();
    parts.camera->fieldOfView = cam.fieldOfView;
    parts.camera->farClipPlane = 2000.0f;
    parts.camera->clearFlags = eng::CameraClear::Skybox;
    parts.camera->backgroundColor = cam.background;
    // The position must be set before LookAt, because the rotation is worked out from where the
    // camera stands at that moment.
    camGo->transform().localPosition = cam.position;
    camGo->transform().LookAt(cam.lookAt);
    parts.cameraController = camGo->AddComponent<CameraController>();
    // The night sky behind everything.
    eng::GameObject* sky = engine.CreateObject("Sky");
    auto* stars = sky->AddComponent<eng::StarField>();
    stars->count = cam.stars;
    // A fixed seed keeps the star pattern the same from one run to the next.
    stars->seed = 7;
    parts.cameraController->moveCurve = cam.flyInCurve;

    // The interface on top of everything.
    eng::GameObject* hudGo = engine.CreateObject("HUD");
    parts.overlay = hudGo->AddComponent<eng::Canvas>();
    parts.overlay->renderMode = eng::Canvas::RenderMode::Overlay;
    // Canvases stack by this number: the grid canvas is at 0, the HUD at 10 and the fade at 100. A
    // new canvas meant to be covered by the fade has to stay below 100.
    parts.overlay->sortingOrder = 10;

    // The fade overlay sits on a canvas of its own above the HUD and never takes the pointer.
    eng::GameObject* fadeGo = engine.CreateObject("Fade");
    auto* fadeCanvas = fadeGo->AddComponent<eng::Canvas>();
    fadeCanvas->renderMode = eng::Canvas::RenderMode::Overlay;
    fadeCanvas->sortingOrder = 100;
    eng::RectTransform* fadeRect =
        ui::MakeRect(fadeGo->transform(), "TransitionImage", eng::vec2(0), eng::vec2(1));
    // The image starts black with zero alpha, so it covers the screen without being seen until the
    // camera controller changes it.
    parts.cameraController->transitionImage =
        ui::AddImage(fadeRect, eng::vec4(0.0f, 0.0f, 0.0f, 0.0f), "", false);

    eng::GameObject* managers = engine.CreateObject("Managers");
    parts.managers = &managers->transform();
    parts.game = engine.CreateObject("GameManager", parts.managers)->AddComponent<GameManager>();
    auto* gsm =
        engine.CreateObject("GameStateManager", parts.managers)->AddComponent<GameStateManager>();
    // The state manager gets the camera flight as a function and needs no knowledge of the camera.
    // The callback is moved on to FlyIn, which is then responsible for calling it. The captured
    // controller must live as long as the state manager may start a flight.
    gsm->flyIn = [camera = parts.cameraController](std::function<void()> done) {
        camera->FlyIn(std::move(done));
    };
    parts.states = gsm;
    parts.tick =
        engine.CreateObject("CentralController", parts.managers)->AddComponent<SlowTicker>();
    auto* saves = engine.CreateObject("SaveManager", parts.managers)->AddComponent<SaveManager>();
    saves->autosaveSeconds = CurrentSettings().saving.autosaveSeconds;
    saves->returnAfterSeconds = CurrentSettings().saving.returnAfterSeconds;
    // This limit comes from the clock settings, unlike the two above, which come from the saving
    // settings.
    saves->aheadLimit = CurrentSettings().clock.aheadLimit;
    parts.saves = saves;

    BuildSplash(engine, title, cam.splashSeconds);
    BuildMusic(engine);
    return parts;
}

// Needs only the engine in the context; the fields assigned below are overwritten.
void BuildFrame(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    FrameParts parts = BuildSceneFrame(engine, "Pellion");
    ctx.camera = parts.camera;
    ctx.cameraController = parts.cameraController;
    ctx.overlay = parts.overlay;
    ctx.managers = parts.managers;
    ctx.game = parts.game;
    ctx.states = parts.states;
    ctx.tick = parts.tick;
    ctx.saves = parts.saves;
    // The back handler is made here and not in BuildSceneFrame, so a scene built from the frame
    // alone has none.
    ctx.back = engine.CreateObject("BackHandler", ctx.managers)->AddComponent<BackHandler>();

    // The grid's interface: a plane in front of the camera at the grid distance.
    eng::GameObject* gridGo = engine.CreateObject("GridCanvas");
    ctx.gridCanvas = gridGo->AddComponent<eng::Canvas>();
    ctx.gridCanvas->renderMode = eng::Canvas::RenderMode::CameraPlaced;
    ctx.gridCanvas->worldCamera = ctx.camera;
    // Only a starting value: BuildPlanets replaces it with the grid distance from the settings.
    ctx.gridCanvas->planeDistance = 30.0f;
    ctx.gridCanvas->sortingOrder = 0;

    ctx.world = &engine.CreateObject("World")->transform();

    // Countdown icons of running boosts, in a row under the resource bar.
    eng::RectTransform* row =
        ui::MakeRect(ctx.overlay->transform(), "Timers", eng::vec2(0.0f, 1.0f),
                     eng::vec2(1.0f, 1.0f), eng::vec2(30, -330), eng::vec2(-30, -230));
    // The row hangs from the top edge between 230 and 330 below it, with 30 free at each side. Its
    // height of 100 just holds the 96 high timer icons.
    ctx.timerRow = &row->transform();
    // The template is the pattern for a single countdown. It is made of a dark disc, a ring inset
    // by 4 (88 across) and an icon inset by 22 (52 across). All three images ignore the pointer,
    // so running timers do not block taps.
    eng::GameObject* timerTemplate = engine.CreateTemplate("Timer");
    {
        auto* rt = timerTemplate->AddComponent<eng::RectTransform>();
        rt->SetFixed(eng::vec2(0, 0.5f), eng::vec2(0, 0.5f), eng::vec2(0), eng::vec2(96, 96));
        auto* back = timerTemplate->AddComponent<eng::Image>();
        back->sprite = "circle";
        back->color = eng::vec4(0.05f, 0.07f, 0.15f, 0.85f);
        back->raycastTarget = false;
        auto* timer = timerTemplate->AddComponent<Timer>();
        eng::GameObject* fill = engine.CreateObject("Countdown", &timerTemplate->transform());
        fill->AddComponent<eng::RectTransform>()->Stretch(4, 4, 4, 4);
        auto* fillImg = fill->AddComponent<eng::Image>();
        fillImg->sprite = "ring";
        // A radial fill that starts at the top lets the ring be shown in part, so the time left
        // can be drawn by changing the fill alone.
        fillImg->type = eng::Image::Type::Filled;
        fillImg->fillMethod = eng::Image::FillMethod::Radial360;
        fillImg->fillOrigin = eng::Image::RadialTop;
        fillImg->color = ui::Palette::accentWarm;
        fillImg->raycastTarget = false;
        eng::GameObject* icon = engine.CreateObject("Icon", &timerTemplate->transform());
        icon->AddComponent<eng::RectTransform>()->Stretch(22, 22, 22, 22);
        // No sprite is set, since the icon depends on the boost. The timer gets this image as
        // timerIcon below.
        auto* iconImg = icon->AddComponent<eng::Image>();
        iconImg->color = ui::Palette::text;
        iconImg->raycastTarget = false;
        timer->countdownImage = fillImg;
        timer->timerIcon = iconImg;
    }
    auto* timers = engine.CreateObject("TimerHandler", ctx.timerRow)->AddComponent<TimerHandler>();
    // Stretching the handler's own rectangle over the row gives timers placed under it the row's
    // full area to be laid out in.
    timers->transform().gameObject()->AddComponent<eng::RectTransform>()->Stretch();
    timers->timerTemplate = timerTemplate;
}

}  // namespace scenes
