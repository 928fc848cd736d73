// The spinner screen: a planet on a stage of its own, far out along the main camera's view,
// drawn by its own camera into the picture the player swipes on; its effects, the swipe hint,
// the upgrade button, and the HUD button that opens the screen.
#include <string>

#include "core/BackHandler.h"
#include "core/GameState.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "economy/ResourceDisplay.h"
#include "economy/ResourceManager.h"
#include "planets/ProgressionData.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Light.h"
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
#include "progression/UpgradeManager.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"
#include "spinner/Spinner.h"
#include "spinner/SpinnerSwipeArea.h"
#include "spinner/SpinnerLevelUpButton.h"

namespace scenes {

namespace {

using nlohmann::json;

constexpr eng::TextAnchor kCentre = eng::TextAnchor::MiddleCenter;
// The stage's own layer: the main camera never draws it.
constexpr int kSpinnerLayer = 10;
// Far beyond the main camera's far plane, straight ahead of it, so world texts that turn to
// face the main camera face the spinner's camera too.
constexpr float kStageDistance = 5000.0f;
// The stage is built in hundredths: the spinner's own units are those of the interface it
// was designed on (its texts drift 150 units a second).
constexpr float kStageScale = 0.01f;
// The spinner's own scale sets where its payment texts appear (1.25 of its units above it)
// and how large they are; the planet under it has a scale of its own.
constexpr float kSpinnerScale = 190.0f;
// World size of the planet holder: 360 times the stage's 0.01 gives a scale of 3.6, whatever
// kSpinnerScale is, because the holder divides that scale out again.
constexpr float kPlanetScale = 360.0f;

// One spinner stage: a template whose mesh and look the spinner model takes at that level.
SpinnerData MakeStage(eng::Engine& engine, const SpinnerStageLook& entry) {
    const std::string& name = entry.name;
    eng::GameObject* t = engine.CreateTemplate(name);
    std::shared_ptr<eng::Mesh> mesh = eng::Mesh::Get(entry.mesh);
    // A mesh name that yields nothing falls back to the sphere, so a bad entry still shows a body
    // with its own colours.
    if (!mesh) mesh = eng::Mesh::Get("sphere");
    t->AddComponent<eng::MeshFilter>()->mesh = mesh;
    // Each stage gets a material of its own, so setting its pattern and rim colour here leaves the
    // other stages as they are.
    auto look = eng::Material::Create(eng::Material::kStandard, entry.color);
    look->name = name;
    look->texture = entry.pattern;
    look->SetColor("_RimColor", entry.rim);
    t->AddComponent<eng::MeshRenderer>()->materials = {look};
    // The floor of 0.1 keeps a zero or negative scale in the settings from collapsing or mirroring
    // the model: an entry of 0 becomes 0.1, while 1.3 passes unchanged.
    return SpinnerData{t, std::max(0.1f, entry.scale)};
}

eng::ParticleSystem* MakeEffect(eng::Engine& engine, eng::Transform& parent, const char* name,
                                eng::vec4 color, float radius, float rate, float size,
                                float speed) {
    eng::GameObject* go = engine.CreateObject(name, &parent);
    go->layer = kSpinnerLayer;
    auto* p = go->AddComponent<eng::ParticleSystem>();
    // The effect must not start with the stage; the spinner receives it in one of its particle
    // lists.
    p->main.playOnAwake = false;
    p->main.loop = true;
    p->main.duration = 1.0f;
    p->main.startLifetime = eng::MinMaxCurve(0.45f, 0.8f);
    p->main.startSpeed = eng::MinMaxCurve(speed * 0.5f, speed);
    p->main.startSize = eng::MinMaxCurve(size * 0.6f, size);
    p->main.startColor = eng::MinMaxGradient(color);
    // Leaves ample headroom for both callers: 140 particles a second living at most 0.8 seconds
    // come to about 112 alive at once, and 90 a second to about 72.
    p->main.maxParticles = 300;
    p->emission.rateOverTime = eng::MinMaxCurve(rate);
    p->shape.shapeType = eng::ShapeType::Circle;
    p->shape.radius = radius;
    p->shape.emitFromShell = true;
    // The ring of sparks lies in the planet's equator.
    p->shape.rotation = eng::vec3(90.0f, 0.0f, 0.0f);
    p->colorOverLifetime.enabled = true;
    p->sizeOverLifetime.enabled = true;
    return p;
}

}  // namespace

// Builds the screen and the stage as two separate trees, then joins them: the swipe area, the hint
// and the upgrade button exist before the spinner, so the links between them are filled in once
// both ends are there. The context must carry an engine. Without a HUD or camera nothing is built;
// without progression data, upgrades or a back handler the rest is still built and only that link
// is missing.
void BuildSpinner(PlaySceneContext& ctx) {
    // Both buttons that change the state copy this callable, so it outlives the function. It holds
    // a Ref instead of a bare pointer and looks the manager up at each click; if the manager is
    // gone, the click does nothing.
    auto setBase = [states = eng::Ref<GameStateManager>(ctx.states)](GameState s) {
        if (GameStateManager* gsm = states.get()) gsm->SetBaseState(static_cast<int>(s));
    };
    eng::Engine& engine = *ctx.engine;
    const SpinnerSettings content = CurrentSettings().spinner;
    if (!ctx.overlay || !ctx.camera) {
        eng::Log::Error("The play scene has no HUD or camera for the spinner");
        return;
    }
    // Clears bit 10 alone, so the main camera goes on drawing whatever other layers it drew
    // before.
    ctx.camera->cullingMask &= ~(1u << kSpinnerLayer);

    // Stages.
    if (ctx.progressionData) {
        // Entries are appended, so anything already in the list keeps its place ahead of these,
        // and a second call on the same data would add the stages again.
        for (const SpinnerStageLook& stage : content.stages)
            ctx.progressionData->spinnerProgression.push_back(MakeStage(engine, stage));
    } else {
        eng::Log::Error("The spinner has no progression data");
    }

    // The screen.
    eng::Transform& hud = ctx.overlay->transform();
    eng::RectTransform* screen =
        ui::MakeRect(hud, "SpinnerScreen", eng::vec2(0.0f), eng::vec2(1.0f));
    ui::AddImage(screen, content.background, "", true);
    // The stage is not a child of this screen, so it carries the same component with the same
    // state further down. Change the two together, or the picture and the planet behind it come
    // and go at different times.
    screen->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::SpinningPlanet;

    eng::RectTransform* titleRt =
        ui::MakeFixed(screen->transform(), "Title", eng::vec2(0.5f, 1.0f), eng::vec2(0.0f, -150.0f),
                      eng::vec2(800.0f, 110.0f));
    ui::AddText(titleRt, content.title, 76.0f, ui::Palette::text, kCentre, true);
    eng::RectTransform* subRt =
        ui::MakeFixed(screen->transform(), "Subtitle", eng::vec2(0.5f, 1.0f),
                      eng::vec2(0.0f, -235.0f), eng::vec2(960.0f, 60.0f));
    eng::Text* subtitle =
        ui::AddText(subRt, content.subtitle, 34.0f, ui::Palette::textDim, kCentre, false);
    // Lets the subtitle's size adapt to its 960 by 60 box, as the length of the text comes from
    // the settings.
    subtitle->bestFit = true;
    eng::RectTransform* matterRt =
        ui::MakeFixed(screen->transform(), "Matter", eng::vec2(0.5f, 1.0f),
                      eng::vec2(30.0f, -320.0f), eng::vec2(600.0f, 70.0f));
    auto* matter = matterRt->gameObject()->AddComponent<ResourceDisplay>();
    matter->resourceDisplay =
        ui::AddText(matterRt, "", 52.0f, ui::Palette::accentWarm, kCentre, true);
    matter->toDisplay = Resource::Matter;

    // The picture of the stage; the finger swipes on it.
    const int textureSize = content.textureSize;
    auto texture = std::make_shared<eng::RenderTexture>();
    // The picture is a little taller than wide: the payment texts rise above the planet.
    texture->width = textureSize;
    // Multiplies before dividing, because these are integers: 1120 / 1040 on its own would be 1
    // and give a square. A textureSize of 512 gives 512 * 1120 / 1040 = 551. The ratio is that of
    // the swipe area below, so a change to one needs the other.
    texture->height = textureSize * 1120 / 1040;
    texture->name = "spinner";
    eng::RectTransform* area =
        ui::MakeFixed(screen->transform(), "SwipeArea", eng::vec2(0.5f, 0.0f),
                      eng::vec2(0.0f, 960.0f), eng::vec2(1040.0f, 1120.0f));
    // The picture finds its render texture by name through the "rt:" prefix, so the texture's name
    // has to be set before this line. The spinner camera later takes the same texture as its
    // target.
    eng::Image* picture = ui::AddImage(area, eng::vec4(1.0f), "rt:" + texture->name, true);
    picture->preserveAspect = true;
    // Its spinner is assigned near the end of the stage setup, once the spinner exists.
    auto* swipe = area->gameObject()->AddComponent<SpinnerSwipeArea>();

    // The hint: shown when the player has not swiped for a while.
    eng::RectTransform* hintRt =
        ui::MakeFixed(screen->transform(), "SwipeHint", eng::vec2(0.5f, 0.5f),
                      eng::vec2(0.0f, -330.0f), eng::vec2(520.0f, 120.0f));
    ui::AddImage(hintRt, eng::vec4(0.07f, 0.09f, 0.18f, 0.85f), "rounded:60", false);
    eng::RectTransform* hintIcon = ui::MakeFixed(hintRt->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                                                 eng::vec2(80.0f, 0.0f), eng::vec2(84.0f));
    ui::AddImage(hintIcon, ui::Palette::text, "icon-swipe", false);
    // The left inset of 140 starts the text to the right of the icon, which is 84 wide and placed
    // at 80.
    eng::RectTransform* hintText =
        ui::MakeRect(hintRt->transform(), "Text", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(140.0f, 10.0f), eng::vec2(-20.0f, -10.0f));
    ui::AddText(hintText, content.hintText, 44.0f, ui::Palette::text, kCentre, true);

    // Upgrade button with the next level's price.
    eng::Button* upgradeButton = ui::MakeButton(
        screen->transform(), "SpinnerUpgrade", "Upgrade", eng::vec2(0.5f, 0.0f),
        eng::vec2(0.0f, 250.0f), eng::vec2(560.0f, 190.0f), content.upgrade, nullptr, 44.0f);
    eng::vec4 upgradeText = content.upgradeText;
    if (eng::Text* label = upgradeButton->GetComponentInChildren<eng::Text>()) {
        auto* rt = label->GetComponent<eng::RectTransform>();
        // Raises the label into the upper half of the button, leaving the lower half to the price.
        // Of the 190 units of height each half has 95, and the offsets of 4 and 18 leave the label
        // 73.
        rt->anchorMin = eng::vec2(0.0f, 0.5f);
        rt->SetOffsets(eng::vec2(20.0f, 4.0f), eng::vec2(-20.0f, -18.0f));
        label->color = upgradeText;
    }
    eng::RectTransform* costRt =
        ui::MakeRect(upgradeButton->transform(), "Cost", eng::vec2(0.0f), eng::vec2(1.0f, 0.5f),
                     eng::vec2(90.0f, 18.0f), eng::vec2(-40.0f, 0.0f));
    eng::Text* cost = ui::AddText(costRt, "", 52.0f, upgradeText, kCentre, true);
    // The anchor at a quarter of the height is the middle of the lower half, so the icon lines up
    // with the price beside it.
    eng::RectTransform* costIcon =
        ui::MakeFixed(upgradeButton->transform(), "Matter", eng::vec2(0.0f, 0.25f),
                      eng::vec2(100.0f, 6.0f), eng::vec2(54.0f));
    ui::AddImage(costIcon, upgradeText, "icon-matter", false);
    auto* upgrade = upgradeButton->gameObject()->AddComponent<SpinnerLevelUpButton>();
    upgrade->levelupButton = upgradeButton;
    // The same ledger goes to the spinner below, so the price and the spinner's earnings meet in
    // one balance.
    upgrade->resourceManager = ctx.ledger;
    upgrade->costDisplay = cost;
    upgrade->baseAmountForLevel = content.baseAmountForLevel;

    eng::Button* back = ui::MakeButton(
        screen->transform(), "BackToGame", "", eng::vec2(0.0f, 1.0f), eng::vec2(110.0f, -150.0f),
        eng::vec2(130.0f), ui::Palette::panelLight, [setBase] { setBase(GameState::Game); });
    if (auto* img = back->GetComponent<eng::Image>()) img->sprite = "circle";
    // Ties this button to the spinner state in the back handler, so both ways of leaving can share
    // the button's action.
    if (ctx.back) ctx.back->Register(GameState::SpinningPlanet, back);
    eng::RectTransform* backIcon =
        ui::MakeRect(back->transform(), "Icon", eng::vec2(0.0f), eng::vec2(1.0f), eng::vec2(34.0f),
                     eng::vec2(-34.0f));
    ui::AddImage(backIcon, ui::Palette::text, "icon-back", false);

    // The stage.
    const eng::Transform& cam = ctx.camera->transform();
    eng::GameObject* stage = engine.CreateObject("SpinnerStage");
    stage->layer = kSpinnerLayer;
    // Uses the main camera's pose at build time. The stage is not parented to that camera, so it
    // stays where it is if the camera later moves or turns.
    stage->transform().localPosition = cam.position() + cam.forward() * kStageDistance;
    stage->transform().localRotation = cam.rotation();
    stage->transform().localScale = eng::vec3(kStageScale);
    stage->AddComponent<GameStateDependentObject>()->ActiveStates = GameState::SpinningPlanet;

    eng::GameObject* spinnerGo = engine.CreateObject("Spinner", &stage->transform());
    spinnerGo->layer = kSpinnerLayer;
    spinnerGo->transform().localScale = eng::vec3(kSpinnerScale);
    eng::GameObject* holder = engine.CreateObject("Planet", &spinnerGo->transform());
    holder->layer = kSpinnerLayer;
    // Divides the parent's scale out: 190 * (360 / 190) is 360 again. The spinner's scale can thus
    // be tuned for the payment texts without resizing the planet.
    holder->transform().localScale = eng::vec3(kPlanetScale / kSpinnerScale);
    eng::GameObject* model = engine.CreateObject("Model", &holder->transform());
    model->layer = kSpinnerLayer;
    // Filter and renderer start empty; their mesh and materials come from the stage templates, so
    // the model needs both components before the spinner can dress it.
    model->AddComponent<eng::MeshFilter>();
    model->AddComponent<eng::MeshRenderer>();

    auto* spinner = spinnerGo->AddComponent<Spinner>();
    if (ctx.upgrades)
        ctx.upgrades->SetApplier(UpgradeType::SpinnerSpeed, [spinner](float amount, bool) {
            spinner->IncreaseMaxSpeedMultiplier(amount);
        });
    spinner->progressionData = ctx.progressionData;
    spinner->gameStates = ctx.states;
    spinner->resourceManager = ctx.ledger;
    spinner->audioManager = ctx.audio;
    spinner->objectPool = ctx.pool;
    spinner->model = model;
    // The spinner gets the whole hint object, so background, icon and text are shown or hidden as
    // one.
    spinner->indicator = hintRt->gameObject();
    spinner->swipeArea = area;
    spinner->baseResourceGeneration = content.baseResourceGeneration;
    spinner->ringSecondsPerTurn = content.ringSecondsPerTurn;
    spinner->decayTime = content.decayTime;
    spinner->startMaxSpeed = content.startMaxSpeed;
    // Copied from startMaxSpeed on the line before, so the order of the two matters.
    spinner->maxSpeed = spinner->startMaxSpeed;
    // Forces the idle turn into the negative direction whatever sign the settings use: 20 and -20
    // both become -20.
    spinner->defaultSpeed = -std::abs(content.idleSpeed);
    spinner->boostIcon = content.boostIcon;
    spinner->frenzyIcon = content.frenzyIcon;
    // Both effects hang under the holder and not under the model, so they are siblings of the
    // object whose mesh and look change from stage to stage.
    spinner->spinningParticles = {MakeEffect(engine, holder->transform(), "SpinSparks",
                                             content.spinSparks, 0.72f, 90.0f, 0.05f, 0.12f)};
    spinner->maxChargeParticles = {MakeEffect(engine, holder->transform(), "ChargeGlow",
                                              content.chargeGlow, 0.82f, 140.0f, 0.09f, 0.2f)};
    swipe->spinner = spinner;
    upgrade->spinner = spinner;

    eng::GameObject* camGo = engine.CreateObject("SpinnerCamera", &stage->transform());
    // A little above the equator, so the ring of sparks reads as a ring, and aimed above the
    // planet, where the payment texts rise.
    camGo->transform().localPosition = eng::vec3(0.0f, 450.0f, -1350.0f);
    // LookAt takes a world position, hence the conversion from stage units; 160 of them are 1.6
    // world units above the planet's centre. Passing the stage's up keeps the horizon level in the
    // picture even when the main camera is tilted.
    camGo->transform().LookAt(stage->transform().TransformPoint(eng::vec3(0.0f, 160.0f, 0.0f)),
                              stage->transform().up());
    auto* spinnerCam = camGo->AddComponent<eng::Camera>();
    spinnerCam->fieldOfView = 40.0f;
    spinnerCam->nearClipPlane = 1.0f;
    // The camera sits about 14.2 world units from the planet (4.5 up, 13.5 back), well inside the
    // range of 1 to 60. The short far plane matters because the mask below excludes only layer 9:
    // distance, not layers, keeps other scenery out of the picture.
    spinnerCam->farClipPlane = 60.0f;
    spinnerCam->cullingMask = ~(1u << 9);
    spinnerCam->clearFlags = eng::CameraClear::SolidColor;
    spinnerCam->backgroundColor = content.stage;
    spinnerCam->targetTexture = texture;

    // A key light from the upper left; the planets' rim colour outlines the far side.
    auto addLight = [&](const char* name, eng::vec3 local, eng::vec4 color, float intensity) {
        eng::GameObject* go = engine.CreateObject(name, &stage->transform());
        // Positions are in stage units, so the key light at (-700, 800, -1000) stands about 14.6
        // world units from the planet. The range of 45 reaches it easily but ends far short of the
        // main camera, 5000 units away.
        go->transform().localPosition = local;
        auto* l = go->AddComponent<eng::Light>();
        l->type = eng::LightType::Point;
        l->color = color;
        l->intensity = intensity;
        l->range = 45.0f;
    };
    addLight("KeyLight", eng::vec3(-700.0f, 800.0f, -1000.0f), eng::vec4(1.0f, 0.96f, 0.9f, 1.0f),
             1.4f);

    // The open-spinner button on the HUD.
    eng::RectTransform* openRoot =
        ui::MakeRect(hud, "SpinnerHud", eng::vec2(0.0f), eng::vec2(1.0f));
    // Shown in the Game state while the screen belongs to SpinningPlanet, so the open and back
    // buttons hand over to each other as the base state changes.
    openRoot->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Game;
    eng::Button* open = ui::MakeButton(
        openRoot->transform(), "OpenSpinner", "Spin", eng::vec2(0.0f, 0.0f),
        eng::vec2(325.0f, 120.0f), eng::vec2(150.0f), content.spinnerButton,
        [setBase] { setBase(GameState::SpinningPlanet); }, 30.0f);
    if (auto* img = open->GetComponent<eng::Image>()) img->sprite = "circle";
    if (eng::Text* label = open->GetComponentInChildren<eng::Text>()) {
        auto* rt = label->GetComponent<eng::RectTransform>();
        // Pins the label to the button's lower edge as a strip from 14 to 54 units up, 40 tall;
        // the icon is shifted 16 above the middle to stay clear of it.
        rt->anchorMin = eng::vec2(0.0f);
        rt->anchorMax = eng::vec2(1.0f, 0.0f);
        rt->SetOffsets(eng::vec2(0.0f, 14.0f), eng::vec2(0.0f, 54.0f));
    }
    eng::RectTransform* openIcon = ui::MakeFixed(open->transform(), "Icon", eng::vec2(0.5f),
                                                 eng::vec2(0.0f, 16.0f), eng::vec2(66.0f));
    ui::AddImage(openIcon, ui::Palette::text, "icon-planet", false);
}

}  // namespace scenes
