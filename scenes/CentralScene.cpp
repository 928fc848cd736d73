/*
 * Builds the scene where Antimatter is poured into the centre: the glowing core with its milestone
 * rings, the controls over it and the level-up panel. BuildCentralScene makes the frame and the
 * managers first, then passes one CentralSystemManager through the three builders, which store in
 * it pointers to the objects they create. The scene's behaviour is left to that manager; the code
 * here sets up objects and ties buttons to its methods. Order matters twice: the ledger must exist
 * before it is handed out, and overlay parts built later lie over earlier ones.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "core/BackHandler.h"
#include "core/GameStateManager.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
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
#include "progression/BlackholeLevelUpUI.h"
#include "progression/CentralSystemManager.h"
#include "progression/IconData.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/RewardIcon.h"
#include "progression/MilestoneUpgradeButton.h"
#include "scenes/FrameParts.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/OptionsPanel.h"
#include "scenes/UiKit.h"
#include "scenes/UpgradePanel.h"
#include "scenes/central/HoldControl.h"
#include "solar/CameraController.h"

namespace scenes {

namespace {

// The settings shared by the three glows; each caller then sets its own shape, and its own rate or
// speed where these don't suit. With playing false the system doesn't start by itself and waits
// until something plays it.
eng::ParticleSystem* MakeGlow(eng::Engine& engine, eng::Transform& parent, const char* name,
                              eng::vec4 color, bool playing) {
    auto* ps = engine.CreateObject(name, &parent)->AddComponent<eng::ParticleSystem>();
    ps->main.playOnAwake = playing;
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = eng::MinMaxCurve(1.2f, 2.0f);
    ps->main.startSpeed = eng::MinMaxCurve(0.0f, 0.4f);
    ps->main.startColor = eng::MinMaxGradient(color);
    ps->main.simulationSpace = eng::SimulationSpace::World;
    // Room for the callers' rates too: 40 a second living up to 2 seconds is about 80 particles,
    // 120 a second about 240, and 150 a second living 0.9 seconds about 135. A higher rate or
    // longer life has to be checked against this limit.
    ps->main.maxParticles = 400;
    ps->emission.rateOverTime = eng::MinMaxCurve(40.0f);
    ps->colorOverLifetime.enabled = true;
    // Both ends are white and differ in alpha alone, so a particle fades out without a shift of
    // hue.
    ps->colorOverLifetime.startColor = eng::vec4(1.0f);
    ps->colorOverLifetime.endColor = eng::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    return ps;
}

// The centre and its effects, the milestone rings and their objects.
void BuildSystem(eng::Engine& engine, CentralSystemManager& manager, const CentralSettings& s) {
    eng::Transform& world = engine.CreateObject("CentralSystem")->transform();
    eng::GameObject* core = engine.CreateObject("Core", &world);
    core->transform().localScale = eng::vec3(5.0f);
    core->AddComponent<eng::MeshFilter>()->mesh = eng::Mesh::Get("sphere-high");
    auto coreMat = eng::Material::Create(eng::Material::kEmissive, s.sunColor);
    coreMat->emissionColor = s.sunColor;
    coreMat->emissionStrength = 0.5f;
    coreMat->SetFloat("_Glow", 2.0f);
    core->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(coreMat);

    manager.sunParticles = MakeGlow(engine, world, "Sun Particles", s.sunColor, true);
    manager.sunParticles->shape.shapeType = eng::ShapeType::Sphere;
    // Half the core's scale of 5. The glow hangs under the world object, not under the core, so
    // that scale doesn't multiply this radius, and a change to the core's size has to be repeated
    // here.
    manager.sunParticles->shape.radius = 2.5f;
    manager.rangeParticles = MakeGlow(engine, world, "Range Particles", s.rangeColor, true);
    manager.rangeParticles->shape.shapeType = eng::ShapeType::Circle;
    manager.rangeParticles->shape.emitFromShell = true;
    // A quarter turn about x lays an upright circle flat, as the milestone rings are, whose points
    // all have y = 0.
    manager.rangeParticles->shape.rotation = eng::vec3(90.0f, 0.0f, 0.0f);
    manager.rangeParticles->emission.rateOverTime = eng::MinMaxCurve(120.0f);
    // Drawn inwards from the reached range onto the centre while Antimatter is poured in.
    manager.addingParticles = MakeGlow(engine, world, "Adding Particles", s.addingColor, false);
    manager.addingParticles->shape.shapeType = eng::ShapeType::Sphere;
    manager.addingParticles->shape.radius = 12.0f;
    manager.addingParticles->shape.emitFromShell = true;
    // The minus sign turns the outward motion from the shell into an inward one. At speed 12 for
    // 0.9 seconds a particle covers 10.8 of the 12 units of radius set above, so it dies about 1.2
    // from the centre instead of crossing it and flying out again.
    manager.addingParticles->main.startSpeed = eng::MinMaxCurve(-12.0f);
    manager.addingParticles->main.startLifetime = eng::MinMaxCurve(0.9f);
    manager.addingParticles->emission.rateOverTime = eng::MinMaxCurve(150.0f);

    // One material serves all the rings, since each line carries its own colour. It is the
    // transparent kind because the rings are drawn at quarter opacity.
    auto lineMat = eng::Material::Create(eng::Material::kTransparent, eng::vec4(1.0f));
    manager.inactiveMaterial = eng::Material::Create(eng::Material::kStandard, s.lockedColor);
    auto sphere = eng::Mesh::Get("sphere-high");
    for (const CentralMilestoneSettings& ms : s.milestones) {
        Milestone m;
        m.Level = ms.level;
        // Distance grows in proportion to level: with a maxDistance of 100 and 20 levels, the ring
        // of level 5 has radius 25. The cast makes the whole expression floating point, so nothing
        // is cut off by integer division. The manager receives the same maxDistance and levels, so
        // change them in the settings rather than here.
        const float radius = s.maxDistance * static_cast<float>(ms.level) / s.levels;
        // The ring the milestone's objects circle on.
        auto* line = engine.CreateObject("Ring " + std::to_string(ms.level), &world)
                         ->AddComponent<eng::LineRenderer>();
        // The points below are measured from the ring's own object, so the ring follows the
        // central system if that is moved.
        line->useWorldSpace = false;
        // Joins the last point to the first, which is why the loop below stops at 95 and doesn't
        // repeat point 0.
        line->loop = true;
        line->startWidth = line->endWidth = 0.12f;
        line->SetSharedMaterial(lineMat);
        std::vector<eng::vec3> points;
        for (int i = 0; i < 96; ++i) {
            // A full turn in 96 steps of 3.75 degrees. Sine goes to x and cosine to z, so point 0
            // is at (0, 0, radius) and point 24, a quarter turn on, at (radius, 0, 0).
            const float a = 6.2831853f * static_cast<float>(i) / 96.0f;
            points.emplace_back(radius * std::sin(a), 0.0f, radius * std::cos(a));
        }
        line->SetPositions(points);
        line->startColor = line->endColor =
            eng::vec4(s.rangeColor.x, s.rangeColor.y, s.rangeColor.z, 0.25f);
        // The upgrades of one milestone share its ring. No position is set here; the holder passes
        // on each object's transform along with its button component.
        for (const CentralUpgradeSettings& u : ms.upgrades) {
            eng::GameObject* go =
                engine.CreateObject(std::string("Milestone ") + UpgradeTypeName(u.type), &world);
            go->transform().localScale = eng::vec3(s.objectSize);
            go->AddComponent<eng::MeshFilter>()->mesh = sphere;
            auto* renderer = go->AddComponent<eng::MeshRenderer>();
            // A type without an entry in the settings' colours stays white. The search doesn't
            // stop at a match, so of two entries for one type the later counts.
            eng::vec4 color(1.0f);
            for (const auto& [type, c] : s.colors)
                if (type == u.type) color = c;
            // Each object gets a material of its own, because the colour sits in the material and
            // differs by type.
            auto mat = eng::Material::Create(eng::Material::kEmissive, color);
            mat->emissionColor = color;
            mat->emissionStrength = 0.35f;
            renderer->SetSharedMaterial(mat);
            UpgradeHolder h;
            h.Upgrade = u.type;
            h.EffectAmount = u.amount;
            h.SceneObject = &go->transform();
            h.Object = go->AddComponent<MilestoneUpgradeButton>();
            m.upgradeObjects.push_back(h);
        }
        manager.milestones.push_back(std::move(m));
    }
}

// One line of an icon and a label (previews and the level panel's rewards).
RewardIcon* MakeIconLine(eng::GameObject* go, float width) {
    // The object comes from the caller because the same line is built both on live objects (the
    // previews) and on a template (the rewards). Label and icon start empty and are reached
    // afterwards through the RewardIcon.
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetFixed(eng::vec2(0.5f), eng::vec2(0), eng::vec2(width, 96));
    auto* back = go->AddComponent<eng::Image>();
    back->sprite = "rounded";
    back->color = ui::Palette::panelLight;
    // Touches pass through the line; the icon and label are made without a raycast target as well.
    back->raycastTarget = false;
    auto* layout = go->AddComponent<eng::LayoutElement>();
    // Column controls its children's heights, so the line has to state its own here; the 96 given
    // to SetFixed alone wouldn't hold inside a column.
    layout->preferredHeight = layout->minHeight = 96.0f;
    eng::RectTransform* iconRt = ui::MakeFixed(go->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                                               eng::vec2(60, 0), eng::vec2(64, 64));
    eng::Image* icon = ui::AddImage(iconRt, ui::Palette::accent, "", false);
    icon->preserveAspect = true;
    eng::RectTransform* labelRt = ui::MakeRect(go->transform(), "Label", eng::vec2(0), eng::vec2(1),
                                               eng::vec2(116, 6), eng::vec2(-20, -6));
    eng::Text* label =
        ui::AddText(labelRt, "", 34, ui::Palette::text, eng::TextAnchor::MiddleLeft, false);
    // The label has the line's width less 136 (764 of 900, or 704 of 840); a text too long for
    // that shrinks from 34 down to 20 at the least.
    label->bestFit = true;
    label->bestFitMinSize = 20.0f;
    auto* line = go->AddComponent<RewardIcon>();
    line->Label = label;
    line->Icon = icon;
    return line;
}

// Stacks children from the top at the height each one asks for. Forced expansion is off, so a few
// lines stay together at 96 instead of stretching over the whole holder.
eng::VerticalLayoutGroup* Column(eng::RectTransform* rt, float spacing) {
    auto* column = rt->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = spacing;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    column->childAlignment = eng::TextAnchor::UpperCenter;
    return column;
}

void BuildHud(eng::Engine& engine, eng::Canvas& overlay, CentralSystemManager& manager,
              const CentralSettings& s, std::shared_ptr<IconData> icons) {
    eng::Transform& hud = overlay.transform();
    eng::RectTransform* top = ui::MakeFixed(hud, "CentralHud", eng::vec2(0.5f, 1.0f),
                                            eng::vec2(0, -420), eng::vec2(980, 250));
    ui::AddImage(top, ui::Palette::panel, "rounded", false);
    eng::RectTransform* levelRt = ui::MakeFixed(top->transform(), "Level", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -50), eng::vec2(900, 80));
    manager.levelText = ui::AddText(levelRt, "Level 1", 60, ui::Palette::accentWarm,
                                    eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* barBack = ui::MakeFixed(top->transform(), "Progress", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -125), eng::vec2(880, 44));
    ui::AddImage(barBack, eng::vec4(0.02f, 0.03f, 0.08f, 0.9f), "rounded", false);
    eng::RectTransform* fillRt = ui::MakeRect(barBack->transform(), "Fill", eng::vec2(0),
                                              eng::vec2(1), eng::vec2(4), eng::vec2(-4));
    manager.progressBar = ui::AddImage(fillRt, s.addingColor, "", false);
    // Progress is shown by the filled fraction of the picture, so the rectangle keeps its size:
    // 872 by 36, after an inset of 4 on each side of the 880 by 44 bar.
    manager.progressBar->type = eng::Image::Type::Filled;
    manager.progressBar->fillMethod = eng::Image::FillMethod::Horizontal;
    // Made after the fill under the same parent, so the figures are drawn over the bar's colour.
    eng::RectTransform* powerRt = ui::MakeFixed(barBack->transform(), "Power", eng::vec2(0.5f),
                                                eng::vec2(0), eng::vec2(860, 40));
    manager.powerText =
        ui::AddText(powerRt, "", 30, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* startRt =
        ui::MakeFixed(top->transform(), "StartingPlanet", eng::vec2(0.5f, 0.0f), eng::vec2(0, 44),
                      eng::vec2(900, 56));
    manager.startingPlanetLabel =
        ui::AddText(startRt, "", 38, ui::Palette::text, eng::TextAnchor::MiddleCenter, false);

    // The coming milestones, above the controls.
    eng::RectTransform* previews = ui::MakeFixed(hud, "Previews", eng::vec2(0.5f, 0.0f),
                                                 eng::vec2(0, 620), eng::vec2(900, 330));
    Column(previews, 16.0f);
    manager.iconInfo = icons;
    // The holder is 330 high: three lines of 96 with two gaps of 16 take 320, while a fourth would
    // bring it to 432 and run out of the holder.
    for (int i = 0; i < s.previewSlots; ++i) {
        eng::GameObject* go =
            engine.CreateObject("Preview " + std::to_string(i), &previews->transform());
        manager.previewObjects.push_back(MakeIconLine(go, 900));
    }

    // No click action is given: adding lasts as long as the button is held, so HoldControl reports
    // the press and the release separately.
    eng::Button* add =
        ui::MakeButton(hud, "AddButton", "Hold to add Antimatter", eng::vec2(0.5f, 0.0f),
                       eng::vec2(0, 330), eng::vec2(760, 170), ui::Palette::accent, nullptr, 46);
    auto* hold = add->gameObject()->AddComponent<HoldControl>();
    // The capture refers to the manager component itself, not to anything local to BuildHud, so it
    // outlives this call; the manager must live as long as the buttons do.
    hold->onPress = [&manager] { manager.StartAddingAntimatter(); };
    hold->onRelease = [&manager] { manager.StopAddingAntimatter(); };
    ui::MakeButton(
        hud, "ReturnButton", "Return", eng::vec2(0.5f, 0.0f), eng::vec2(0, 150),
        eng::vec2(520, 130), ui::Palette::panelLight, [&manager] { manager.ReturnToMainScene(); },
        42);
}

void BuildLevelPanel(eng::Engine& engine, eng::Canvas& overlay, CentralSystemManager& manager,
                     std::shared_ptr<IconData> icons) {
    eng::RectTransform* root =
        ui::MakeRect(overlay.transform(), "LevelUpPanel", eng::vec2(0), eng::vec2(1));
    // Covers the whole screen and takes touches, so the controls behind can't be pressed while the
    // panel is open.
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.7f), "", true);
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0, 40), eng::vec2(940, 1180));
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    eng::RectTransform* titleRt = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -90), eng::vec2(880, 96));
    ui::AddText(titleRt, "Solar Level Up!", 66, ui::Palette::accentWarm,
                eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* startRt =
        ui::MakeFixed(panel->transform(), "StartingLevel", eng::vec2(0.5f, 1.0f),
                      eng::vec2(0, -190), eng::vec2(880, 64));
    eng::RectTransform* multRt =
        ui::MakeFixed(panel->transform(), "Multiplier", eng::vec2(0.5f, 1.0f), eng::vec2(0, -260),
                      eng::vec2(880, 64));
    // The lines' column, between the texts above and the button under it; the panel fits it.
    constexpr float kAboveLines = 330.0f, kUnderLines = 220.0f;
    // Stretched between the panel's bottom and top edges, so its height follows the panel's. At
    // 1180 it gets 630, enough for five lines of 96 with gaps of 18 (552) but not for six (666).
    eng::RectTransform* holder =
        ui::MakeRect(panel->transform(), "Rewards", eng::vec2(0.5f, 0.0f), eng::vec2(0.5f, 1.0f),
                     eng::vec2(-420, kUnderLines), eng::vec2(420, -kAboveLines));
    Column(holder, 18.0f);
    // A template for the reward lines, as wide as the holder, which runs from -420 to 420.
    eng::GameObject* line = engine.CreateTemplate("RewardLine");
    MakeIconLine(line, 840);

    // The variable has the same name as the ui namespace. In front of :: the compiler looks for
    // namespaces and types and passes over variables, so ui::AddText still finds the helper.
    auto* ui = root->gameObject()->AddComponent<BlackholeLevelUpUI>();
    ui->startingLevelText =
        ui::AddText(startRt, "", 44, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);
    ui->multiplierText =
        ui::AddText(multRt, "", 44, ui::Palette::good, eng::TextAnchor::MiddleCenter, true);
    ui->rewardTextHolder = &holder->transform();
    ui->panel = panel;
    // The part of the panel's height that isn't lines, 550. It comes from the same two constants
    // as the holder's offsets, so the two can't drift apart.
    ui->panelChrome = kAboveLines + kUnderLines;
    ui->rewardTemplate = line;
    ui->upgradeIcons = icons;
    // The pointer is captured by value, since the local variable is gone by the time the button is
    // pressed.
    eng::Button* close = ui::MakeButton(
        panel->transform(), "CloseLevelUp", "Continue", eng::vec2(0.5f, 0.0f), eng::vec2(0, 110),
        eng::vec2(520, 140), ui::Palette::accent, [ui] { ui->Close(); }, 44);
    ui::HoldScreen(root->gameObject(), close);
    manager.levelUI = ui;
    // Hidden once everything under it is built; the manager reaches it through levelUI.
    root->gameObject()->SetActive(false);
}

}  // namespace

// The central system: Antimatter raises the solar level; its milestones circle the centre.
void BuildCentralScene(eng::Engine& engine) {
    const CentralSettings settings = CurrentSettings().central;
    FrameParts parts = BuildSceneFrame(engine, "Central System");
    // The manager flies the camera in itself.
    parts.states->flyIn = nullptr;
    // The position is set before LookAt, because the direction to the target depends on where the
    // camera stands.
    parts.camera->transform().localPosition = settings.cameraStart;
    parts.camera->transform().LookAt(settings.lookAt);

    PlaySceneContext ctx;
    ctx.engine = &engine;
    ctx.camera = parts.camera;
    ctx.cameraController = parts.cameraController;
    ctx.overlay = parts.overlay;
    ctx.managers = parts.managers;
    ctx.game = parts.game;
    ctx.states = parts.states;
    ctx.tick = parts.tick;
    ctx.saves = parts.saves;
    // Milestones are recorded and shown here; they act from the next play scene on. Loaded
    // before the scene's other savers, which read the starting planet level.
    auto* persistent = engine.CreateObject("PersistentUpgradeHandler", parts.managers)
                           ->AddComponent<MilestoneUpgradeManager>();
    // Supplies the ledger, stats and messages, which aren't set in ctx above but are read below.
    // The milestone manager, created earlier for the load order, can therefore be linked to them
    // only after this call.
    BuildEconomy(ctx);
    persistent->resourceManager = ctx.ledger;
    persistent->statTracking = ctx.stats;

    auto* manager = engine.CreateObject("CentralSystemManager", parts.managers)
                        ->AddComponent<CentralSystemManager>();
    manager->numberOfLevels = settings.levels;
    manager->startingThreshold = settings.startingThreshold;
    manager->maxDistance = settings.maxDistance;
    manager->cameraStart = settings.cameraStart;
    manager->cameraEnd = settings.cameraEnd;
    manager->camControl = parts.cameraController;
    manager->resourceManager = ctx.ledger;
    manager->messageHandler = ctx.messages;
    manager->saveManager = ctx.saves;
    manager->gameManager = ctx.game;

    const SunSettings sun = CurrentSettings().sun;
    // One icon table, shared by the previews and the level-up panel; Enable is called after the
    // list is filled.
    auto icons = std::make_shared<IconData>();
    for (const auto& [kind, icon] : sun.icons)
        icons->info.push_back({kind, icon});
    icons->Enable();

    BuildSystem(engine, *manager, settings);
    BuildHud(engine, *parts.overlay, *manager, settings, icons);
    // Over the scene's controls, under the level-up panel; its button sits beside Return.
    // The back key closes the open panel here as in play.
    auto* back = engine.CreateObject("BackHandler", parts.managers)->AddComponent<BackHandler>();
    persistent->upgradeDisplay =
        BuildUpgradePanel(engine, *parts.overlay, back, ctx.states, ctx.ledger,
                          eng::vec2(1.0f, 0.0f), eng::vec2(-130, 150));
    // Added to the overlay after the upgrade panel, so its dark sheet also covers that panel's
    // button.
    BuildLevelPanel(engine, *parts.overlay, *manager, icons);
    // The saved mutes hold here too; the debug panel opens here as in play.
    BuildOptionsKeeper(engine, *parts.managers);
    BuildDebugPanel(engine, ctx.ledger);
}

}  // namespace scenes
