// The solar system of the play scene: the rings, the sun with its level looks, the mass bar and
// level-up buttons on the HUD, the reward choice panel and the upgrade managers.
#include <cmath>
#include <memory>
#include <string>

#include "core/GameStateDependentObject.h"
#include "planets/NodeManager.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/BlackholeCollapse.h"
#include "progression/IconData.h"
#include "progression/LevelUpRewardButton.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/SunBehaviour.h"
#include "progression/LevelUpRewardPanel.h"
#include "progression/UpgradeManager.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"
#include "scenes/UpgradePanel.h"
#include "solar/SolarSystemManager.h"

namespace scenes {

namespace {

// The rings and the manager that turns them.
SolarSystemManager* BuildRings(PlaySceneContext& ctx, eng::Transform* sun) {
    eng::Engine& engine = *ctx.engine;
    const OrbitSettings data = CurrentSettings().orbits;

    eng::GameObject* lineTemplate = engine.CreateTemplate("Orbit Line");
    auto* line = lineTemplate->AddComponent<eng::LineRenderer>();
    // The line's points are read in its own local space, so a ring follows its object when that is
    // moved or turned.
    line->useWorldSpace = false;
    line->startWidth = line->endWidth = data.lineWidth;
    line->SetSharedMaterial(eng::Material::Create(eng::Material::kTransparent, eng::vec4(1.0f)));

    eng::GameObject* go = engine.CreateObject("Solar System", ctx.world);
    auto* solar = go->AddComponent<SolarSystemManager>();
    // The anchor is only a transform here: the sun's behaviour does not exist yet, since
    // BuildSolar adds it after this function returns.
    solar->starAnchor = sun;
    solar->messageHandler = ctx.messages;
    solar->objectPool = ctx.pool;
    solar->audioManager = ctx.audio;
    solar->resourceManager = ctx.ledger;
    solar->orbitLineTemplate = lineTemplate;
    solar->orbitBoostIcon = data.boostIcon;
    solar->unlockDuration = data.unlockDuration;
    solar->orbitPickDistance = data.pickDistance;
    solar->lockedMessage = data.lockedMessage;
    solar->unlockFirstOrbitAtStart = data.unlockFirstOrbitAtStart;
    // The rings keep the order of the settings, so the index of an orbit is also its place in that
    // list. The remaining fields of Orbit keep their defaults.
    for (const RingSettings& r : data.rings) {
        Orbit o;
        o.Capacity = r.capacity;
        o.Radius = r.radius;
        o.speed = r.speed;
        o.defaultColor = r.color;
        o.fullColor = r.fullColor;
        solar->orbits.push_back(o);
    }

    // The camera pulls back along its line to the sun as rings unlock, so the sun keeps its
    // place on screen.
    eng::vec3 sunPos = sun->position();
    // Without a camera a fixed offset stands in for it, so the two end points are still apart from
    // the sun.
    eng::vec3 offset =
        ctx.camera ? ctx.camera->transform().position() - sunPos : eng::vec3(0, 52, -44);
    // Both ends are the same offset at two scales, so they lie on one line through the sun. With
    // the sun at the origin, an offset of (0, 52, -44) and scales of 0.5 and 1.5, the camera goes
    // from (0, 26, -22) to (0, 78, -66) and its direction to the sun does not change.
    solar->cameraStart = sunPos + offset * data.cameraStartScale;
    solar->cameraEnd = sunPos + offset * data.cameraEndScale;

    // Sparks around a planet entering a ring (a flat ring of them, following the planet).
    eng::GameObject* sparks = engine.CreateObject("Placement Particles", ctx.world);
    auto* ps = sparks->AddComponent<eng::ParticleSystem>();
    // The effect waits to be played by the manager, which gets it below. It neither starts with
    // the scene nor repeats.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.3f;
    // Lifetime, speed and size each vary between a share of the set value and the full value, so
    // the sparks do not move as one solid ring. A lifetime of 1 gives sparks that last from 0.6 to
    // 1.
    ps->main.startLifetime =
        eng::MinMaxCurve(data.placementLifetime * 0.6f, data.placementLifetime);
    ps->main.startSpeed = eng::MinMaxCurve(data.placementSpeed * 0.5f, data.placementSpeed);
    ps->main.startSize = eng::MinMaxCurve(data.placementSize * 0.5f, data.placementSize);
    ps->main.startColor = eng::MinMaxGradient(data.placementColor);
    // Sparks already emitted stay in world space and trail behind when the object moves on with
    // the planet.
    ps->main.simulationSpace = eng::SimulationSpace::World;
    // The steady rate is zero, so all sparks come from the burst at the start. Raising the rate
    // would add more during the 0.3 of the duration.
    ps->emission.rateOverTime = eng::MinMaxCurve(0.0f);
    ps->emission.bursts.push_back({0.0f, data.placementCount, 1, 0.01f, 1.0f});
    ps->shape.shapeType = eng::ShapeType::Circle;
    ps->shape.emitFromShell = true;
    // The circle shape lies in its local XY plane; the quarter turn about X lays it flat in the XZ
    // plane, where the orbits are.
    ps->shape.rotation = eng::vec3(90.0f, 0.0f, 0.0f);
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->damping.enabled = true;
    ps->damping.drag = 2.0f;
    solar->placementParticles = ps;
    return solar;
}

// The common base of the sun's and the collapse's effects: silent at start, played once, particles
// in world space, sizes from half to full. Duration, speed and emission are left to the caller,
// which may also replace the sphere shape and the loop setting.
eng::ParticleSystem* MakeSunEffect(eng::Engine& engine, eng::Transform& parent, const char* name,
                                   float lifetime, float size, eng::vec4 color) {
    eng::GameObject* go = engine.CreateObject(name, &parent);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.simulationSpace = eng::SimulationSpace::World;
    ps->main.startLifetime = eng::MinMaxCurve(lifetime);
    ps->main.startSize = eng::MinMaxCurve(size * 0.5f, size);
    ps->main.startColor = eng::MinMaxGradient(color);
    // The cap limits rate times lifetime. An effect with 300 particles a second that live 2
    // seconds has 600 alive and just reaches it; a caller that needs more has to raise the cap, as
    // the collapse rings do.
    ps->main.maxParticles = 600;
    ps->shape.shapeType = eng::ShapeType::Sphere;
    ps->colorOverLifetime.enabled = true;
    return ps;
}

// Sparks drawn in from a shell around the sun while it gathers itself.
eng::ParticleSystem* MakeSunWarmup(eng::Engine& engine, eng::Transform& parent,
                                   const SunWarmupLook& j) {
    eng::ParticleSystem* ps =
        MakeSunEffect(engine, parent, "Warmup Particles", j.lifetime, j.size, j.color);
    ps->main.duration = j.duration;
    // The sphere shape sends particles outwards along its surface, so the sign of the speed
    // decides the direction: a negative value draws them in towards the sun.
    ps->main.startSpeed = eng::MinMaxCurve(j.speed);
    ps->emission.rateOverTime = eng::MinMaxCurve(j.rate);
    ps->shape.radius = j.radius;
    ps->shape.emitFromShell = true;
    // The sparks fade in from transparent to full, so they seem to gather out of nothing and are
    // brightest when they end near the sun.
    ps->colorOverLifetime.startColor = eng::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    ps->colorOverLifetime.endColor = eng::vec4(1.0f);
    return ps;
}

// One bright burst outwards when the new look appears.
eng::ParticleSystem* MakeSunBurst(eng::Engine& engine, eng::Transform& parent,
                                  const SunBurstLook& j) {
    eng::ParticleSystem* ps =
        MakeSunEffect(engine, parent, "End Particles", j.lifetime, j.size, j.color);
    ps->main.duration = 0.5f;
    // The spread from 40% to 100% gives the burst depth: at a speed of 10 the slowest sparks leave
    // at 4. Drag then slows them all, so they spread quickly and hang for a moment.
    ps->main.startSpeed = eng::MinMaxCurve(j.speed * 0.4f, j.speed);
    ps->emission.rateOverTime = eng::MinMaxCurve(0.0f);
    ps->emission.bursts.push_back({0.0f, j.count, 1, 0.01f, 1.0f});
    // The radius is counted around the sun's centre and gives the sparks a starting place spread
    // over the sphere and not a single point.
    ps->shape.radius = 2.0f;
    ps->damping.enabled = true;
    ps->damping.drag = 1.5f;
    ps->sizeOverLifetime.enabled = true;
    return ps;
}

// One look of the sun: an emissive sphere with its glow.
eng::GameObject* MakeSunLook(eng::Engine& engine, eng::Transform& sun, const SunLevelLook& l) {
    // The look is returned active, and each caller decides what is visible: BuildSun shows the
    // first level alone, and BuildBlackhole hides its core at once.
    eng::GameObject* look = engine.CreateObject("Look " + l.name, &sun);
    // This scale is relative to the sun, so it multiplies with the sun's own scale when that
    // changes.
    look->transform().localScale = eng::vec3(l.scale);
    look->AddComponent<eng::MeshFilter>()->mesh = eng::Mesh::Get("sphere-high");
    auto* renderer = look->AddComponent<eng::MeshRenderer>();
    // Each look has a material of its own, so its colour and glow can change without touching
    // another look. The mesh is fetched by name and can be shared.
    auto mat = eng::Material::Create(eng::Material::kEmissive, l.color);
    mat->name = "Sun " + l.name;
    mat->emissionColor = l.emission;
    mat->emissionStrength = l.strength;
    // The property is found by its text name, so the compiler cannot check it; the name must match
    // the one in the emissive shader.
    mat->SetFloat("_Glow", l.glow);
    renderer->SetSharedMaterial(mat);
    return look;
}

// The sun: one look per level and the level-up effects.
SunBehaviour* BuildSun(PlaySceneContext& ctx, eng::GameObject* sunGo) {
    eng::Engine& engine = *ctx.engine;
    const SunSettings data = CurrentSettings().sun;
    auto* sun = sunGo->AddComponent<SunBehaviour>();
    sun->initialLevelThreshold = data.initialLevelThreshold;
    sun->levelUpMultiplier = data.levelUpMultiplier;
    sun->fallbackWarmupTime = data.fallbackWarmupTime;
    sun->sunScaleUnlockCurve = data.sunScaleUnlockCurve;
    sun->planetScaleCurve = data.planetScaleCurve;
    // ctx.solar must already be set, which is why BuildSolar stores the ring manager before it
    // calls this.
    sun->solarSystem = ctx.solar;
    sun->resourceManager = ctx.ledger;
    sun->gameStates = ctx.states;
    sun->audioManager = ctx.audio;

    // The order of the settings is the order of the levels. Each level takes its name, rewards and
    // look from one entry.
    for (const SunLevelLook& l : data.levels) {
        SunLevel level;
        level.Name = l.name;
        level.AvailableRewards = l.rewards;
        eng::GameObject* look = MakeSunLook(engine, sunGo->transform(), l);
        // The list is still empty only for the first entry, because the push comes at the end of
        // the loop. Three levels give active, hidden, hidden; moving the push above this line
        // would hide all three.
        look->SetActive(sun->levels.empty());
        level.ObjectForLevel = look;
        sun->levels.push_back(level);
    }

    // The sun lights the planets around it.
    eng::GameObject* lightGo = engine.CreateObject("Sunlight", &sunGo->transform());
    auto* light = lightGo->AddComponent<eng::Light>();
    light->type = eng::LightType::Point;
    light->color = eng::vec4(1.0f, 0.93f, 0.82f, 1.0f);
    light->intensity = 1.3f;
    light->range = 400.0f;

    sun->levelUpWarmupParticles = MakeSunWarmup(engine, sunGo->transform(), data.warmup);
    sun->levelUpEndParticles = MakeSunBurst(engine, sunGo->transform(), data.end);
    return sun;
}

// The mass bar and the level-up / blackhole buttons at the top of the HUD.
void BuildSunHud(PlaySceneContext& ctx, SunBehaviour* sun) {
    eng::Transform& hud = ctx.overlay->transform();
    eng::RectTransform* root = ui::MakeRect(hud, "SunHud", eng::vec2(0), eng::vec2(1));
    // The two states are joined as flags. The bar has to stay visible during a drag too, so the
    // player sees the mass while placing a planet.
    root->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Game | GameState::DraggingPlanet;

    eng::RectTransform* bar = ui::MakeFixed(root->transform(), "MassBar", eng::vec2(0.5f, 1.0f),
                                            eng::vec2(30, -395), eng::vec2(600, 66));
    // The image does not take the pointer, so a drag can pass over the bar without being stopped
    // by it. The same holds for the fill and the small sun.
    ui::AddImage(bar, eng::vec4(0.05f, 0.06f, 0.14f, 0.88f), "rounded", false);
    // The fill is set in by 6 on each side, which leaves a dark frame of the bar around it.
    eng::RectTransform* fillRt = ui::MakeRect(bar->transform(), "Fill", eng::vec2(0), eng::vec2(1),
                                              eng::vec2(6, 6), eng::vec2(-6, -6));
    eng::Image* fill = ui::AddImage(fillRt, eng::vec4(1.0f, 0.66f, 0.25f, 0.95f), "rounded", false);
    // A filled image shows part of its full rectangle, so progress needs no resizing. The fill is
    // 588 wide; an amount of 0.25 shows its left 147. The bar starts empty to match the text
    // below.
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = eng::Image::Left;
    fill->SetFillAmount(0.0f);
    eng::RectTransform* textRt =
        ui::MakeRect(bar->transform(), "MassText", eng::vec2(0), eng::vec2(1));
    eng::Text* text =
        ui::AddText(textRt, "0 / 100", 38, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);

    // A small sun beside the bar says what the bar is.
    eng::RectTransform* icon = ui::MakeFixed(root->transform(), "SunIcon", eng::vec2(0.5f, 1.0f),
                                             eng::vec2(-310, -395), eng::vec2(96, 96));
    ui::AddImage(icon, eng::vec4(1.0f, 0.55f, 0.2f, 0.55f), "glow", false);
    eng::RectTransform* core =
        ui::MakeFixed(icon->transform(), "Core", eng::vec2(0.5f), eng::vec2(0), eng::vec2(52, 52));
    ui::AddImage(core, eng::vec4(1.0f, 0.82f, 0.45f, 1.0f), "circle", false);

    sun->progressBar = fill;
    sun->progressText = text;
    // The level-up and blackhole buttons have the same place and size, so at most one of them may
    // be active at a time. Both start hidden, and the sun holds both pointers.
    sun->levelUpButton = ui::MakeButton(root->transform(), "LevelUpButton", "Level Up!",
                                        eng::vec2(0.5f, 1.0f), eng::vec2(0, -500),
                                        eng::vec2(420, 112), ui::Palette::accentWarm, nullptr, 48);
    sun->levelUpButton->gameObject()->SetActive(false);
    // No click action is given here. BuildBlackhole subscribes to this button later, so it has to
    // run after this function.
    sun->blackholeButton = ui::MakeButton(
        root->transform(), "BlackholeButton", "Blackhole", eng::vec2(0.5f, 1.0f),
        eng::vec2(0, -500), eng::vec2(420, 112), eng::vec4(0.42f, 0.18f, 0.68f, 1.0f), nullptr, 48);
    sun->blackholeButton->gameObject()->SetActive(false);
}

// The collapse at the last level: its three effects on the sun and the confirmation panel,
// opened by the blackhole button.
void BuildBlackhole(PlaySceneContext& ctx, SunBehaviour* sun) {
    eng::Engine& engine = *ctx.engine;
    const CollapseLook look = CurrentSettings().sun.collapse;
    // Beside the sun, not under it: the sun swells fivefold and would scale the rings with it.
    eng::Transform& at = *ctx.world;
    // The collapse sits on the sun's own object and is wired to the managers here. Its panel is
    // built further down and hangs under the HUD.
    auto* collapse = sun->gameObject()->AddComponent<BlackholeCollapse>();
    collapse->sun = sun;
    collapse->saveManager = ctx.saves;
    collapse->gameStates = ctx.states;
    collapse->solarSystem = ctx.solar;
    collapse->audioManager = ctx.audio;
    collapse->resourceManager = ctx.ledger;
    collapse->gameManager = ctx.game;
    collapse->cameraMoveCurve = look.cameraMoveCurve;
    // The core is made like a level look but is not put in the sun's level list, so levelling up
    // cannot select it. As a child of the sun it grows with it, unlike the rings.
    collapse->blackholeLook = MakeSunLook(engine, sun->transform(), look.core);
    collapse->blackholeLook->SetActive(false);

    // Both rings lie in the plane of the orbits; their radius follows the wave.
    auto ring = [&](const char* name, float lifetime, float rate, float size, eng::vec4 color) {
        eng::ParticleSystem* ps = MakeSunEffect(engine, at, name, lifetime, size, color);
        // The ring starts from the sun effect and changes what differs: it repeats until stopped,
        // emits at a steady rate and uses a flat circle in place of the sphere. The higher cap
        // leaves room for a dense ring: 500 a second living 2 seconds need 1000, more than the
        // base allows.
        ps->main.loop = true;
        ps->main.duration = 1.0f;
        ps->main.maxParticles = 1500;
        ps->emission.rateOverTime = eng::MinMaxCurve(rate);
        ps->shape.shapeType = eng::ShapeType::Circle;
        ps->shape.emitFromShell = true;
        ps->shape.rotation = eng::vec3(90.0f, 0.0f, 0.0f);
        // A starting value only, as the radius is changed while the wave runs.
        ps->shape.radius = 2.0f;
        return ps;
    };
    collapse->darkWaveParticles =
        ring("Dark Wave", look.waveLifetime, look.waveRate, look.waveSize, look.waveColor);
    collapse->darkVortexParticles =
        ring("Dark Vortex", 1.0f, look.vortexRate, look.vortexSize, look.vortexColor);
    // Only the vortex gets a speed from the settings, so this line stays outside the shared
    // lambda.
    collapse->darkVortexParticles->main.startSpeed = eng::MinMaxCurve(look.vortexSpeed);
    eng::ParticleSystem* burst = MakeSunEffect(engine, at, "Dark Explosion", look.burstLifetime,
                                               look.burstSize, look.burstColor);
    // Unlike the rings, this effect keeps the base's single run and sphere shape. Its particles
    // come from one burst, at speeds between 30% and 100% of the set value.
    burst->main.duration = 0.3f;
    burst->main.startSpeed = eng::MinMaxCurve(look.burstSpeed * 0.3f, look.burstSpeed);
    burst->emission.rateOverTime = eng::MinMaxCurve(0.0f);
    burst->emission.bursts.push_back({0.0f, look.burstCount, 1, 0.01f, 1.0f});
    burst->shape.radius = 0.5f;
    burst->sizeOverLifetime.enabled = true;
    collapse->darkExplosionParticles = burst;

    eng::RectTransform* root =
        ui::MakeRect(ctx.overlay->transform(), "BlackholePanel", eng::vec2(0), eng::vec2(1));
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.7f), "",
                 true);  // takes the pointer off the game behind
    // The panel takes the pointer as well, so a tap between its buttons ends here.
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0, 40), eng::vec2(900, 820));
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    eng::RectTransform* glow = ui::MakeFixed(panel->transform(), "Glow", eng::vec2(0.5f, 1.0f),
                                             eng::vec2(0, -60), eng::vec2(560, 320));
    ui::AddImage(glow, eng::vec4(0.55f, 0.25f, 0.95f, 0.4f), "glow", false);
    // Measured down from the panel's top, the rows are: title 52 to 148, info 165 to 295, caption
    // 312 to 368, amount 375 to 485 and unit 487 to 543. The buttons begin at 650. The amount and
    // the unit almost touch, so a larger number needs the unit moved.
    eng::RectTransform* titleRt = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -100), eng::vec2(840, 96));
    ui::AddText(titleRt, "Collapse the Sun?", 64, eng::vec4(0.78f, 0.6f, 1.0f, 1.0f),
                eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* infoRt = ui::MakeFixed(panel->transform(), "Info", eng::vec2(0.5f, 1.0f),
                                               eng::vec2(0, -230), eng::vec2(800, 130));
    ui::AddText(infoRt, "The run starts over. Your Matter, planets and sun are lost.", 38,
                ui::Palette::textDim, eng::TextAnchor::MiddleCenter, false);
    eng::RectTransform* gainRt = ui::MakeFixed(panel->transform(), "Gain", eng::vec2(0.5f, 1.0f),
                                               eng::vec2(0, -340), eng::vec2(800, 56));
    ui::AddText(gainRt, "You receive", 40, ui::Palette::text, eng::TextAnchor::MiddleCenter, false);
    eng::RectTransform* amountRt =
        ui::MakeFixed(panel->transform(), "Antimatter", eng::vec2(0.5f, 1.0f), eng::vec2(0, -430),
                      eng::vec2(800, 110));
    // The one text of the panel that changes. The collapse keeps the pointer to write the gain
    // into it; the zero is a first value.
    collapse->antimatterText = ui::AddText(amountRt, "0", 92, ui::Palette::accentWarm,
                                           eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* unitRt = ui::MakeFixed(panel->transform(), "Unit", eng::vec2(0.5f, 1.0f),
                                               eng::vec2(0, -515), eng::vec2(800, 56));
    ui::AddText(unitRt, "Antimatter", 40, eng::vec4(0.78f, 0.6f, 1.0f, 1.0f),
                eng::TextAnchor::MiddleCenter, false);
    // The button belongs to the HUD while the collapse belongs to the sun, and the lambda holds a
    // plain pointer. The sun's object must therefore live as long as this panel can be tapped.
    ui::MakeButton(
        panel->transform(), "ConfirmButton", "Collapse", eng::vec2(0.5f, 0.0f),
        eng::vec2(-200, 110), eng::vec2(360, 120), eng::vec4(0.42f, 0.18f, 0.68f, 1.0f),
        [collapse] { collapse->ActivateBlackhole(); }, 46);
    eng::Button* cancel = ui::MakeButton(
        panel->transform(), "CancelButton", "Not yet", eng::vec2(0.5f, 0.0f), eng::vec2(200, 110),
        eng::vec2(360, 120), ui::Palette::panelLight, [collapse] { collapse->CloseBlackholeUI(); },
        46);
    // Cancel is the button handed over for leaving the screen, so that way out never starts the
    // collapse.
    ui::HoldScreen(root->gameObject(), cancel);
    // This panel is not bound to a game state as the reward panel is. It starts hidden and is
    // opened and closed by the collapse itself.
    root->gameObject()->SetActive(false);
    collapse->blackholeUI = root->gameObject();
    // The button was made in BuildSunHud without an action and gets it here, once the panel it
    // opens is complete.
    sun->blackholeButton->onClick.SubscribeForever([collapse] { collapse->OpenBlackholeUI(); });
}

// The reward choice panel, shown while the state is Upgrading.
LevelUpRewardPanel* BuildRewardPanel(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;

    // One reward button: a rounded card with the reward's icon and caption.
    eng::GameObject* card = engine.CreateTemplate("RewardButton");
    auto* cardRt = card->AddComponent<eng::RectTransform>();
    cardRt->SetFixed(eng::vec2(0.5f), eng::vec2(0), eng::vec2(760, 150));
    auto* cardImage = card->AddComponent<eng::Image>();
    cardImage->sprite = "rounded";
    // The white outer image shows only as a frame 4 wide, because the Face below covers the rest.
    // It is also the button's target graphic, so press effects act on the frame.
    cardImage->color = eng::vec4(1.0f);
    auto* layout = card->AddComponent<eng::LayoutElement>();
    // The column controls its children's height and reads it from here. A minimum equal to the
    // preferred height keeps the cards from being squeezed when space is short.
    layout->preferredHeight = 150.0f;
    layout->minHeight = 150.0f;
    auto* cardButton = card->AddComponent<eng::Button>();
    cardButton->targetGraphic = cardImage;
    eng::RectTransform* back = ui::MakeRect(card->transform(), "Face", eng::vec2(0), eng::vec2(1),
                                            eng::vec2(4, 4), eng::vec2(-4, -4));
    ui::AddImage(back, ui::Palette::panelLight, "rounded", false);
    // The disc is centred at 90 and 112 wide, so it ends at 146. The caption starts at 170, which
    // keeps long texts off the icon.
    eng::RectTransform* iconBack =
        ui::MakeFixed(card->transform(), "IconBack", eng::vec2(0.0f, 0.5f), eng::vec2(90, 0),
                      eng::vec2(112, 112));
    ui::AddImage(iconBack, eng::vec4(0.36f, 0.62f, 1.0f, 0.25f), "circle", false);
    eng::RectTransform* iconRt = ui::MakeFixed(card->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                                               eng::vec2(90, 0), eng::vec2(76, 76));
    eng::Image* icon = ui::AddImage(iconRt, ui::Palette::accent, "", false);
    // Reward icons may have different proportions; this fits each into the 76 square without
    // stretching it.
    icon->preserveAspect = true;
    eng::RectTransform* captionRt =
        ui::MakeRect(card->transform(), "Label", eng::vec2(0), eng::vec2(1), eng::vec2(170, 8),
                     eng::vec2(-24, -8));
    eng::Text* caption =
        ui::AddText(captionRt, "Reward", 46, ui::Palette::text, eng::TextAnchor::MiddleLeft, true);
    // Added last, when the caption, icon and button it points to exist.
    auto* rewardButton = card->AddComponent<LevelUpRewardButton>();
    rewardButton->DescriptionText = caption;
    rewardButton->IconImage = icon;
    rewardButton->Button = cardButton;

    eng::RectTransform* root =
        ui::MakeRect(ctx.overlay->transform(), "RewardPanel", eng::vec2(0), eng::vec2(1));
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.66f), "",
                 true);  // takes the pointer off the game behind
    // The state alone shows and hides the panel, so no code here needs to activate it.
    root->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Upgrading;
    // A choice the game waits for: back leaves it open.
    ui::HoldScreen(root->gameObject(), std::function<void()>());

    // Tall enough for three choices and the note under them, no more.
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0, 40), eng::vec2(920, 1120));
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    eng::RectTransform* glow = ui::MakeFixed(panel->transform(), "Glow", eng::vec2(0.5f, 1.0f),
                                             eng::vec2(0, -40), eng::vec2(520, 300));
    ui::AddImage(glow, eng::vec4(1.0f, 0.6f, 0.25f, 0.35f), "glow", false);

    eng::RectTransform* titleRt = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -90), eng::vec2(860, 96));
    ui::AddText(titleRt, "The Sun Grows!", 66, ui::Palette::accentWarm,
                eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* multRt =
        ui::MakeFixed(panel->transform(), "Multiplier", eng::vec2(0.5f, 1.0f), eng::vec2(0, -180),
                      eng::vec2(860, 64));
    // This text, the refund and the choice line start empty. The handler gets all three below and
    // fills them for each level-up.
    eng::Text* multiplier =
        ui::AddText(multRt, "", 40, ui::Palette::good, eng::TextAnchor::MiddleCenter, true);

    // The refund: its caption sits inside the number's object so both hide together.
    eng::RectTransform* refundRt =
        ui::MakeFixed(panel->transform(), "Refund", eng::vec2(0.5f, 1.0f), eng::vec2(0, -300),
                      eng::vec2(860, 64));
    eng::Text* refund =
        ui::AddText(refundRt, "", 48, ui::Palette::accentWarm, eng::TextAnchor::MiddleCenter, true);
    // The caption is placed against the top of the refund line, 26 above it. It therefore covers
    // 220 to 264 below the panel's top, between the multiplier, which ends at 212, and the number,
    // which starts at 268.
    eng::RectTransform* refundCaption =
        ui::MakeFixed(refundRt->transform(), "Caption", eng::vec2(0.5f, 1.0f), eng::vec2(0, 26),
                      eng::vec2(860, 44));
    ui::AddText(refundCaption, "Surplus mass refunded as Matter", 32, ui::Palette::textDim,
                eng::TextAnchor::MiddleCenter, false);

    eng::RectTransform* choiceRt =
        ui::MakeFixed(panel->transform(), "Choice", eng::vec2(0.5f, 1.0f), eng::vec2(0, -410),
                      eng::vec2(860, 70));
    eng::Text* choice =
        ui::AddText(choiceRt, "", 46, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);

    // The column is stretched between 150 above the panel's bottom and 460 below its top, so it is
    // 1120 - 610 = 510 high. Three cards of 150 with two gaps of 28 need 506. A fourth would bring
    // that to 684 and run into the note.
    eng::RectTransform* holder =
        ui::MakeRect(panel->transform(), "Rewards", eng::vec2(0.5f, 0.0f), eng::vec2(0.5f, 1.0f),
                     eng::vec2(-380, 150), eng::vec2(380, -460));
    auto* column = holder->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = 28.0f;
    column->childControlHeight = true;
    // Spare height stays below the cards, so with fewer choices they keep their size and stay at
    // the top of the column.
    column->childForceExpandHeight = false;
    column->childAlignment = eng::TextAnchor::UpperCenter;

    // The settings are read as one copy that serves the note, the icons and the offered rewards
    // below.
    const SunSettings rewards = CurrentSettings().sun;
    eng::RectTransform* noteRt = ui::MakeFixed(panel->transform(), "Note", eng::vec2(0.5f, 0.0f),
                                               eng::vec2(0, 75), eng::vec2(820, 90));
    ui::AddText(noteRt, rewards.levelUpNote, 34, ui::Palette::textDim,
                eng::TextAnchor::MiddleCenter, false)
        ->bestFit = true;

    // The handler is on the panel's root and joins the template, the column and the texts with the
    // managers. ctx.solar must be set before this point.
    auto* handler = root->gameObject()->AddComponent<LevelUpRewardPanel>();
    handler->buttonTemplate = rewardButton;
    handler->buttonHolder = &holder->transform();
    handler->choiceText = choice;
    handler->resourceRefundText = refund;
    handler->multiplierText = multiplier;
    handler->gameStates = ctx.states;
    handler->solarSystem = ctx.solar;
    handler->resourceManager = ctx.ledger;
    handler->audioManager = ctx.audio;

    // The icon table is held by a shared pointer, so it stays alive in the handler after this
    // function ends.
    auto icons = std::make_shared<IconData>();
    for (const auto& [kind, icon] : rewards.icons)
        icons->info.push_back({kind, icon});
    handler->upgradeIcons = icons;
    // The offered upgrades are one set of flags, taken apart here into a list. Its order is that
    // of kUpgradeFlags, not of the settings. A flag absent from that array is not offered even
    // when its bit is set, so a new upgrade type must be added there too.
    for (UpgradeType flag : kUpgradeFlags) {
        if (!HasFlag(rewards.offered, flag)) continue;
        LevelUpReward reward;
        reward.Type = flag;
        handler->levelUpRewards.push_back(reward);
    }
    return handler;
}

}  // namespace

// Builds the sun's side of the scene and stores ctx.solar, ctx.rewardPanel and ctx.upgrades for
// the builders that follow. The context must already hold the engine, world, managers and overlay.
// The order matters: rings before the sun, the sun's HUD before the blackhole, and the reward
// panel before the appliers that capture it.
void BuildSolar(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;

    auto* persistent = engine.CreateObject("PersistentUpgradeHandler", ctx.managers)
                           ->AddComponent<MilestoneUpgradeManager>();
    persistent->resourceManager = ctx.ledger;
    persistent->statTracking = ctx.stats;
    auto* upgrades =
        engine.CreateObject("UpgradeManager", ctx.managers)->AddComponent<UpgradeManager>();

    // The sun stands at the world origin; the ring manager is created first so the sun finds
    // its events when it wakes.
    eng::GameObject* sunGo = engine.CreateObject("Sun", ctx.world);
    // The rings need the sun's transform as anchor and for the camera's line, so the bare object
    // is made first and its behaviour added afterwards.
    SolarSystemManager* solar = BuildRings(ctx, &sunGo->transform());
    // Stored at once, because BuildSun, BuildBlackhole and BuildRewardPanel each read it from the
    // context.
    ctx.solar = solar;
    SunBehaviour* sun = BuildSun(ctx, sunGo);
    BuildSunHud(ctx, sun);
    BuildBlackhole(ctx, sun);
    LevelUpRewardPanel* panel = BuildRewardPanel(ctx);
    // BuildSun could not set this link, since the panel is built after it. The context gets the
    // panel too, so that BuildShop can connect it to the shop.
    sun->levelUpUI = panel;
    ctx.rewardPanel = panel;

    ctx.upgrades = upgrades;
    // The manager shows every upgrade it applies, saved milestones included, so the handler
    // gets no display here (it would count each loaded milestone twice).
    upgrades->upgradeDisplay =
        BuildUpgradePanel(engine, *ctx.overlay, ctx.back, ctx.states, ctx.ledger);
    if (solar) {
        // An applier carries out one kind of upgrade; the manager calls it with an amount and
        // whether a save is being loaded. Only this one passes the loading flag on, so the solar
        // system can tell a restored orbit from a newly won one.
        upgrades->SetApplier(UpgradeType::UnlockOrbit,
                             [solar](float, bool loading) { solar->UnlockOrbit(loading); });
        upgrades->SetApplier(UpgradeType::ImproveOrbitSpeed, [solar](float amount, bool) {
            solar->IncreaseOrbitSpeedModifier(amount);
        });
    }
    // The amount is ignored: each upgrade of this kind makes one plain call to the panel, whatever
    // value it carries.
    upgrades->SetApplier(UpgradeType::MultiSelect,
                         [panel](float, bool) { panel->IncreaseMaxSelected(); });
    // The amount is added and does not multiply. A multiplier of 2.0 with two upgrades of 0.1
    // becomes 2.2. BuildSun must have set the starting value before, or it would overwrite what
    // was added.
    upgrades->SetApplier(UpgradeType::ImprovedStarMultipliers,
                         [sun](float amount, bool) { sun->levelUpMultiplier += amount; });
    // The grid is built before the upgrades, so its kind is registered here.
    if (NodeManager* grid = ctx.nodeManager)
        upgrades->SetApplier(UpgradeType::StarterPlanets, [grid](float amount, bool) {
            // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
            grid->IncreaseStarterPlanets(static_cast<int>(std::nearbyint(amount)));
        });
}

}  // namespace scenes
