/*
 * Turns the planet and grid settings into the objects the merge grid works with. BuildPlanets
 * makes one template planet per level and stores them in order in ProgressionData, then gives
 * NodeManager a template cell, the grid's measures, the spawn area and the trash area. The helpers
 * only build and connect objects. The context must already hold the managers and services, because
 * their pointers are written into the templates that later planets are copied from. The grid
 * canvas is needed for the last part, and without it the build stops early.
 */
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/PlanetStaticSetter.h"
#include "planets/ProgressionData.h"
#include "planets/TrashArea.h"
#include "platform/AnimationCurve.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"
#include "core/RotateSimple.h"

namespace scenes {

namespace {

// The level is the planet's position in the settings list. The caller owns ringMeshes and passes
// the same map for every planet, so rings of equal size are built once and shared.
PlanetBehaviour* MakePlanetTemplate(
    eng::Engine& engine, const PlanetLook& entry, int level,
    std::map<std::pair<float, float>, std::shared_ptr<eng::Mesh>>& ringMeshes) {
    const std::string& name = entry.name;
    const bool moon = entry.moon;
    // The floor keeps a missing or tiny setting from giving an invisible planet: 0.05 becomes 0.2,
    // while 1.5 stays as it is.
    const float scale = std::max(0.2f, entry.scale);

    eng::GameObject* go = engine.CreateTemplate(name);
    go->transform().localScale = eng::vec3(scale);
    // Levels from 12 up use the finer sphere; level 11 still uses the plain one.
    go->AddComponent<eng::MeshFilter>()->mesh =
        eng::Mesh::Get(level >= 12 ? "sphere-high" : "sphere");

    // Each level's own hue, pattern and second colour tell it apart at a glance.
    eng::vec4 color = entry.color;
    // Each template has a material of its own, so colours set here do not spill over to other
    // levels.
    auto look = eng::Material::Create(eng::Material::kStandard, color);
    look->name = name;
    look->texture = entry.pattern;
    look->SetColor("_RimColor", entry.rim);
    if (entry.hasAccent) look->SetColor("_AccentColor", entry.accent);
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->materials = {look};

    auto* sphere = go->AddComponent<eng::SphereCollider>();
    sphere->isTrigger = true;
    // The radius is in the planet's own units and grows with its scale: at scale 2 it reaches 1
    // unit in the parent's space.
    sphere->radius = 0.5f;
    auto* planet = go->AddComponent<PlanetBehaviour>();
    planet->PlanetLevel = level;
    planet->moon = moon;

    if (entry.hasRing) {
        const PlanetRingLook& r = entry.ring;
        float inner = r.inner, outer = r.outer;
        // Looking up a new pair inserts an empty pointer, and the reference lets the next line
        // fill that same entry. The key is the exact pair of floats, so radii that differ even
        // slightly get separate meshes.
        auto& mesh = ringMeshes[{inner, outer}];
        if (!mesh) mesh = eng::Mesh::Ring(inner, outer, 72);
        eng::GameObject* ringGo = engine.CreateObject("Ring", &go->transform());
        // The tilt is set for each planet, while the 12 degree roll is common to all. As a child
        // the ring also takes on the planet's scale, so its radii are relative to the planet.
        ringGo->transform().localRotation = eng::Euler(r.tilt, 0.0f, 12.0f);
        ringGo->AddComponent<eng::MeshFilter>()->mesh = mesh;
        auto ringLook = eng::Material::Create(eng::Material::kTransparent, r.color);
        ringGo->AddComponent<eng::MeshRenderer>()->materials = {ringLook};
    }
    return planet;
}

eng::GameObject* MakeNodeTemplate(eng::Engine& engine, const GridSettings& grid) {
    const eng::vec2 size = grid.nodeSize;
    const float depth = grid.colliderDepth;
    // The round parts are sized from the shorter side so that they stay circles in an oblong cell.
    // For a cell of 200 by 160 the slot is 160, which makes the highlight 216, the socket 137.6
    // and the trim 156.8 across.
    const float slot = std::min(size.x, size.y);

    eng::GameObject* go = engine.CreateTemplate("Node");
    go->tag = "Node";
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetFixed(eng::vec2(0.5f), eng::vec2(0.0f), size);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // Planets take the pointer, not the cell under them.
    box->raycastTarget = false;
    // The box is 5 percent smaller than the cell, 190 for a width of 200, so cells laid edge to
    // edge do not have touching triggers.
    box->size = eng::vec3(size.x * 0.95f, size.y * 0.95f, depth);
    auto* node = go->AddComponent<Node>();

    eng::RectTransform* highlight = ui::MakeFixed(go->transform(), "Highlight", eng::vec2(0.5f),
                                                  eng::vec2(0.0f), eng::vec2(slot * 1.35f));
    node->highlightImage = ui::AddImage(highlight, grid.highlightColor, "glow", false);
    highlight->gameObject()->SetActive(false);

    eng::RectTransform* socket = ui::MakeFixed(go->transform(), "Slot", eng::vec2(0.5f),
                                               eng::vec2(0.0f), eng::vec2(slot * 0.86f));
    ui::AddImage(socket, grid.slotColor, "circle", false);

    eng::RectTransform* trim = ui::MakeFixed(go->transform(), "Trim", eng::vec2(0.5f),
                                             eng::vec2(0.0f), eng::vec2(slot * 0.98f));
    ui::AddImage(trim, grid.trimColor, "ring:0.07", false);
    node->trimming = &trim->transform();
    // Still until a planet lands with its spawn animation, then a timed spin.
    auto* trimRotator = trim->gameObject()->AddComponent<RotateSimple>();
    trimRotator->axis = grid.trimSpinAxis;
    trimRotator->minSpeed = grid.trimSpinSpeed;
    trimRotator->rotateForSeconds = true;
    trimRotator->SetEnabled(false);
    node->trimRotator = trimRotator;

    eng::RectTransform* label =
        ui::MakeFixed(go->transform(), "Level", eng::vec2(0.5f, 0.0f),
                      eng::vec2(size.x * 0.36f, 18.0f), eng::vec2(64.0f, 40.0f));
    node->levelText =
        ui::AddText(label, "", 30.0f, grid.textColor, eng::TextAnchor::MiddleCenter, true);

    // The ghost has a mesh filter and a renderer but no mesh or material yet. Both must be
    // supplied before it is activated, or there is nothing to draw.
    eng::GameObject* ghost = engine.CreateObject("Placeholder", &go->transform());
    ghost->AddComponent<eng::MeshFilter>();
    ghost->AddComponent<eng::MeshRenderer>();
    ghost->SetActive(false);
    node->PlaceholderObject = ghost;

    eng::RectTransform* recall = ui::MakeFixed(go->transform(), "Recall", eng::vec2(1.0f),
                                               eng::vec2(-30.0f, -24.0f), eng::vec2(64.0f, 64.0f));
    // Unlike the cell's box and its round images, this one takes the pointer, as the button needs
    // it. It is hidden below, so at first it cannot catch taps meant for the planet.
    eng::Image* recallBack = ui::AddImage(recall, grid.recallColor, "circle", true);
    auto* button = recall->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = recallBack;
    eng::RectTransform* icon = ui::MakeRect(recall->transform(), "Icon", eng::vec2(0.0f),
                                            eng::vec2(1.0f), eng::vec2(14.0f), eng::vec2(-14.0f));
    ui::AddImage(icon, ui::Palette::text, "icon-arrow-down", false);
    recall->gameObject()->SetActive(false);
    node->RecallIcon = recall->gameObject();
    return go;
}

// Neither the images nor the box take the pointer, so the area cannot be tapped. It is there to be
// overlapped by a trigger, with the same depth as the cells' boxes.
eng::GameObject* MakeTrashArea(eng::Canvas& canvas, const GridSettings& grid) {
    const eng::vec2 size = grid.trashSize;
    eng::RectTransform* rt =
        ui::MakeFixed(canvas.transform(), "Trash", grid.trashAnchor, grid.trashCentre, size);
    eng::GameObject* go = rt->gameObject();
    go->tag = "Destroy Area";
    ui::AddImage(rt, grid.trashColor, "circle", false);
    eng::RectTransform* glow =
        ui::MakeFixed(go->transform(), "Glow", eng::vec2(0.5f), eng::vec2(0.0f), size * 1.5f);
    ui::AddImage(glow, eng::vec4(1.0f, 0.35f, 0.35f, 0.35f), "glow", false);
    glow->transform().SetAsFirstSibling();
    // The icon is inset by 22 percent on each side: for a size of 200 that is 44, leaving an icon
    // 112 across.
    eng::RectTransform* icon =
        ui::MakeRect(go->transform(), "Icon", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(size * 0.22f), eng::vec2(size * -0.22f));
    ui::AddImage(icon, ui::Palette::text, "icon-trash", false);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->raycastTarget = false;
    box->size = eng::vec3(size.x, size.y, grid.colliderDepth);
    go->AddComponent<TrashArea>();
    return go;
}

}  // namespace

void BuildPlanets(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const PlanetSettings planets = CurrentSettings().planets;
    const GridSettings grid = CurrentSettings().grid;

    // The bounce a planet plays when it yields.
    auto* staticSetter =
        engine.CreateObject("PlanetStaticSetter", ctx.managers)->AddComponent<PlanetStaticSetter>();
    staticSetter->ResourceGenerationBounceAnimation = planets.bounceAnimation;

    auto* progression =
        engine.CreateObject("ProgressionData", ctx.managers)->AddComponent<ProgressionData>();
    std::map<std::pair<float, float>, std::shared_ptr<eng::Mesh>> ringMeshes;
    // The order of the settings list is the order of levels, starting from 0. Inserting an entry
    // in the middle shifts the level of every planet after it.
    for (std::size_t i = 0; i < planets.planets.size(); ++i)
        progression->progression.push_back(
            MakePlanetTemplate(engine, planets.planets[i], static_cast<int>(i), ringMeshes));
    // Every planet in play is a copy of one of these, so the copies have the managers too.
    for (PlanetBehaviour* planet : progression->progression) {
        planet->audioManager = ctx.audio;
        planet->gameStates = ctx.states;
        planet->resourceManager = ctx.ledger;
        planet->objectPool = ctx.pool;
        planet->messageHandler = ctx.messages;
    }
    ctx.progressionData = progression;

    auto* manager = engine.CreateObject("NodeManager", ctx.managers)->AddComponent<NodeManager>();
    manager->SpawnAnimation = planets.spawnAnimation;
    manager->PlaceholderMaterial =
        eng::Material::Create(eng::Material::kPlaceholder, grid.placeholderColor);
    manager->PlaceholderFallbackMaterial =
        eng::Material::Create(eng::Material::kTransparent, grid.placeholderFallbackColor);
    // The grid is never smaller than 2 by 2, so a setting of 1 or 0 is raised to 2.
    manager->dimensions = eng::vec2(static_cast<float>(std::max(2, grid.columns)),
                                    static_cast<float>(std::max(2, grid.rows)));
    manager->gridDistance = grid.gridDistance;
    manager->starterPlanetNum = grid.starterPlanetNum;
    manager->nodePlaceholder = MakeNodeTemplate(engine, grid);
    ctx.nodeManager = manager;

    // On this early exit the progression and the node manager are already in the context, but the
    // manager has no spawn or trash area and the grid light is not made.
    if (!ctx.gridCanvas) {
        eng::Log::Error("The play scene has no grid canvas");
        return;
    }
    // The grid follows the camera on a plane at the grid distance.
    ctx.gridCanvas->planeDistance = manager->gridDistance;
    // A bare rectangle without image or collider; it only marks a place and a size on the grid's
    // plane.
    manager->spawnArea =
        ui::MakeFixed(ctx.gridCanvas->transform(), "SpawnArea", grid.spawnAreaAnchor,
                      grid.spawnAreaCentre, grid.spawnAreaSize);
    manager->trashArea = MakeTrashArea(*ctx.gridCanvas, grid);

    // The sun lights the far side of the grid's planets; a soft light from over the player's
    // shoulder shows their faces. It rides with the grid (and so with the camera).
    eng::GameObject* lightGo = engine.CreateObject("GridLight", &ctx.gridCanvas->transform());
    // A directional light depends on its rotation alone, so no position is set. The angles are
    // relative to the grid canvas.
    lightGo->transform().localRotation =
        eng::Euler(grid.fillLightTilt.x, grid.fillLightTilt.y, 0.0f);
    auto* fill = lightGo->AddComponent<eng::Light>();
    fill->type = eng::LightType::Directional;
    fill->color = grid.fillLightColor;
    fill->intensity = grid.fillLightIntensity;
}

}  // namespace scenes
