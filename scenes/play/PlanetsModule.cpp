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
#include "scenes/PlaySceneContext.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace {

using nlohmann::json;

using eng::ReadVec2;

using eng::ReadColor;

eng::AnimationCurve ReadCurve(const json& j, const char* key, eng::AnimationCurve fallback) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    eng::AnimationCurve c = eng::AnimationCurve::FromJson(j[key]);
    return c.Length() > 0 ? c : fallback;
}

PlanetBehaviour* MakePlanetTemplate(
    eng::Engine& engine, const json& entry, int level,
    std::map<std::pair<float, float>, std::shared_ptr<eng::Mesh>>& ringMeshes) {
    const std::string name =
        eng::Read<std::string>(entry, "name", "Planet " + eng::FormatInt(level + 1));
    const bool moon = eng::Read(entry, "moon", false);
    const float scale = std::max(0.2f, eng::Read(entry, "scale", 1.6f));

    eng::GameObject* go = engine.CreateTemplate(name);
    go->transform().localScale = eng::vec3(scale);
    go->AddComponent<eng::MeshFilter>()->mesh =
        eng::Mesh::Get(level >= 12 ? "sphere-high" : "sphere");

    // Each level's own hue, pattern and second colour tell it apart at a glance.
    eng::vec4 color = ReadColor(entry, "color", eng::vec4(0.7f, 0.7f, 0.75f, 1.0f));
    auto look = eng::Material::Create(eng::Material::kStandard, color);
    look->name = name;
    look->texture = eng::Read<std::string>(entry, "pattern", moon ? "craters" : "rocky");
    look->SetColor("_RimColor", ReadColor(entry, "rim", eng::vec4(0.6f, 0.7f, 1.0f, 0.7f)));
    if (entry.contains("accent")) look->SetColor("_AccentColor", ReadColor(entry, "accent", color));
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->materials = {look};

    auto* sphere = go->AddComponent<eng::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.5f;
    auto* planet = go->AddComponent<PlanetBehaviour>();
    planet->PlanetLevel = level;
    planet->moon = moon;

    if (entry.contains("ring") && entry["ring"].is_object()) {
        const json& r = entry["ring"];
        float inner = eng::Read(r, "inner", 0.7f), outer = eng::Read(r, "outer", 1.05f);
        auto& mesh = ringMeshes[{inner, outer}];
        if (!mesh) mesh = eng::Mesh::Ring(inner, outer, 72);
        eng::GameObject* ringGo = engine.CreateObject("Ring", &go->transform());
        ringGo->transform().localRotation = eng::Euler(eng::Read(r, "tilt", 20.0f), 0.0f, 12.0f);
        ringGo->AddComponent<eng::MeshFilter>()->mesh = mesh;
        auto ringLook = eng::Material::Create(
            eng::Material::kTransparent, ReadColor(r, "color", eng::vec4(0.9f, 0.85f, 0.7f, 0.5f)));
        ringGo->AddComponent<eng::MeshRenderer>()->materials = {ringLook};
    }
    return planet;
}

eng::GameObject* MakeNodeTemplate(eng::Engine& engine, const json& grid) {
    const eng::vec2 size = ReadVec2(grid, "nodeSize", eng::vec2(210.0f, 170.0f));
    const float depth = eng::Read(grid, "colliderDepth", 220.0f);
    const float slot = std::min(size.x, size.y);

    eng::GameObject* go = engine.CreateTemplate("Node");
    go->tag = "Node";
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetFixed(eng::vec2(0.5f), eng::vec2(0.0f), size);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // Planets take the pointer, not the cell under them.
    box->raycastTarget = false;
    box->size = eng::vec3(size.x * 0.95f, size.y * 0.95f, depth);
    auto* node = go->AddComponent<Node>();

    eng::RectTransform* highlight = ui::MakeFixed(go->transform(), "Highlight", eng::vec2(0.5f),
                                                  eng::vec2(0.0f), eng::vec2(slot * 1.35f));
    node->highlightImage = ui::AddImage(
        highlight, ReadColor(grid, "highlightColor", ui::Palette::good), "glow", false);
    highlight->gameObject()->SetActive(false);

    eng::RectTransform* socket = ui::MakeFixed(go->transform(), "Slot", eng::vec2(0.5f),
                                               eng::vec2(0.0f), eng::vec2(slot * 0.86f));
    ui::AddImage(socket, ReadColor(grid, "slotColor", eng::vec4(0.1f, 0.14f, 0.3f, 0.5f)), "circle",
                 false);

    eng::RectTransform* trim = ui::MakeFixed(go->transform(), "Trim", eng::vec2(0.5f),
                                             eng::vec2(0.0f), eng::vec2(slot * 0.98f));
    ui::AddImage(trim, ReadColor(grid, "trimColor", ui::Palette::accent), "ring:0.07", false);
    node->trimming = &trim->transform();

    eng::RectTransform* label =
        ui::MakeFixed(go->transform(), "Level", eng::vec2(0.5f, 0.0f),
                      eng::vec2(size.x * 0.36f, 18.0f), eng::vec2(64.0f, 40.0f));
    node->levelText =
        ui::AddText(label, "", 30.0f, ReadColor(grid, "textColor", ui::Palette::textDim), 4, true);

    eng::GameObject* ghost = engine.CreateObject("Placeholder", &go->transform());
    ghost->AddComponent<eng::MeshFilter>();
    ghost->AddComponent<eng::MeshRenderer>();
    ghost->SetActive(false);
    node->PlaceholderObject = ghost;

    eng::RectTransform* recall = ui::MakeFixed(go->transform(), "Recall", eng::vec2(1.0f),
                                               eng::vec2(-30.0f, -24.0f), eng::vec2(64.0f, 64.0f));
    eng::Image* recallBack =
        ui::AddImage(recall, ReadColor(grid, "recallColor", ui::Palette::accent), "circle", true);
    auto* button = recall->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = recallBack;
    eng::RectTransform* icon = ui::MakeRect(recall->transform(), "Icon", eng::vec2(0.0f),
                                            eng::vec2(1.0f), eng::vec2(14.0f), eng::vec2(-14.0f));
    ui::AddImage(icon, ui::Palette::text, "icon-arrow-down", false);
    recall->gameObject()->SetActive(false);
    node->RecallIcon = recall->gameObject();
    return go;
}

eng::GameObject* MakeTrashArea(eng::Canvas& canvas, const json& grid) {
    const eng::vec2 size = ReadVec2(grid, "trashSize", eng::vec2(150.0f));
    eng::RectTransform* rt = ui::MakeFixed(
        canvas.transform(), "Trash", ReadVec2(grid, "trashAnchor", eng::vec2(0.5f, 0.0f)),
        ReadVec2(grid, "trashCentre", eng::vec2(0.0f, 190.0f)), size);
    eng::GameObject* go = rt->gameObject();
    go->tag = "Destroy Area";
    ui::AddImage(rt, ReadColor(grid, "trashColor", eng::vec4(0.85f, 0.25f, 0.3f, 0.75f)), "circle",
                 false);
    eng::RectTransform* glow =
        ui::MakeFixed(go->transform(), "Glow", eng::vec2(0.5f), eng::vec2(0.0f), size * 1.5f);
    ui::AddImage(glow, eng::vec4(1.0f, 0.35f, 0.35f, 0.35f), "glow", false);
    glow->transform().SetAsFirstSibling();
    eng::RectTransform* icon =
        ui::MakeRect(go->transform(), "Icon", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(size * 0.22f), eng::vec2(size * -0.22f));
    ui::AddImage(icon, ui::Palette::text, "icon-trash", false);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->raycastTarget = false;
    box->size = eng::vec3(size.x, size.y, eng::Read(grid, "colliderDepth", 220.0f));
    go->AddComponent<TrashArea>();
    return go;
}

}  // namespace

void BuildPlanets(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const json& planets = eng::Content::Get("planets");
    const json& grid = eng::Content::Get("grid");

    // The bounce a planet plays when it yields.
    auto* staticSetter =
        engine.CreateObject("PlanetStaticSetter", ctx.managers)->AddComponent<PlanetStaticSetter>();
    staticSetter->ResourceGenerationBounceAnimation = ReadCurve(
        planets, "bounceAnimation", eng::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.4f, 1.0f));

    auto* progression =
        engine.CreateObject("ProgressionData", ctx.managers)->AddComponent<ProgressionData>();
    std::map<std::pair<float, float>, std::shared_ptr<eng::Mesh>> ringMeshes;
    if (planets.contains("planets") && planets["planets"].is_array()) {
        const json& list = planets["planets"];
        for (std::size_t i = 0; i < list.size(); ++i)
            progression->progression.push_back(
                MakePlanetTemplate(engine, list[i], static_cast<int>(i), ringMeshes));
    }
    if (progression->progression.empty()) eng::Log::Error("content/planets.json lists no planets");
    ctx.progressionData = progression;

    auto* manager = engine.CreateObject("NodeManager", ctx.managers)->AddComponent<NodeManager>();
    manager->SpawnAnimation = ReadCurve(planets, "spawnAnimation",
                                        eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 0.45f, 1.0f));
    manager->PlaceholderMaterial = eng::Material::Create(
        eng::Material::kPlaceholder,
        ReadColor(grid, "placeholderColor", eng::vec4(0.7f, 0.85f, 1.0f, 0.9f)));
    manager->PlaceholderFallbackMaterial = eng::Material::Create(
        eng::Material::kTransparent,
        ReadColor(grid, "placeholderFallbackColor", eng::vec4(0.7f, 0.85f, 1.0f, 0.28f)));
    manager->dimensions = eng::vec2(static_cast<float>(std::max(2, eng::Read(grid, "columns", 4))),
                                    static_cast<float>(std::max(2, eng::Read(grid, "rows", 3))));
    manager->gridDistance = eng::Read(grid, "gridDistance", 30.0f);
    manager->starterPlanetNum = eng::Read(grid, "starterPlanetNum", 2);
    manager->nodePlaceholder = MakeNodeTemplate(engine, grid);
    ctx.nodeManager = manager;

    if (!ctx.gridCanvas) {
        eng::Log::Error("The play scene has no grid canvas");
        return;
    }
    // The grid follows the camera on a plane at the grid distance.
    ctx.gridCanvas->planeDistance = manager->gridDistance;
    manager->spawnArea = ui::MakeFixed(ctx.gridCanvas->transform(), "SpawnArea",
                                       ReadVec2(grid, "spawnAreaAnchor", eng::vec2(0.5f, 0.0f)),
                                       ReadVec2(grid, "spawnAreaCentre", eng::vec2(0.0f, 560.0f)),
                                       ReadVec2(grid, "spawnAreaSize", eng::vec2(690.0f, 360.0f)));
    manager->trashArea = MakeTrashArea(*ctx.gridCanvas, grid);

    // The sun lights the far side of the grid's planets; a soft light from over the player's
    // shoulder shows their faces. It rides with the grid (and so with the camera).
    const json light = grid.contains("fillLight") ? grid["fillLight"] : json::object();
    eng::GameObject* lightGo = engine.CreateObject("GridLight", &ctx.gridCanvas->transform());
    eng::vec2 tilt = ReadVec2(light, "tilt", eng::vec2(28.0f, -24.0f));
    lightGo->transform().localRotation = eng::Euler(tilt.x, tilt.y, 0.0f);
    auto* fill = lightGo->AddComponent<eng::Light>();
    fill->type = eng::LightType::Directional;
    fill->color = ReadColor(light, "color", eng::vec4(0.85f, 0.9f, 1.0f, 1.0f));
    fill->intensity = eng::Read(light, "intensity", 0.7f);
}

}  // namespace scenes
