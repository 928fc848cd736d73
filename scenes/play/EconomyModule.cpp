#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/Message.h"
#include "core/MessageHandler.h"
#include "core/ObjectPool.h"
#include "core/PoolableAudio.h"
#include "core/RepoolParticles.h"
#include "core/StatTracking.h"
#include "economy/FloatingText.h"
#include "economy/ResourceDisplay.h"
#include "economy/ResourceManager.h"
#include "platform/AnimationCurve.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundSynth.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace {

using nlohmann::json;

const json& Section(const json& j, const char* key) {
    static const json empty = json::object();
    if (!j.is_object()) return empty;
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

using eng::ReadColor;

eng::vec4 ColorAt(const json& list, std::size_t i, eng::vec4 fallback) {
    if (!list.is_array() || list.size() <= i || !list[i].is_array() || list[i].size() < 3)
        return fallback;
    try {
        const json& c = list[i];
        return eng::vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                         c.size() > 3 ? c[3].get<float>() : 1.0f);
    } catch (...) {
        return fallback;
    }
}

// [min, max] as a random range between two constants.
eng::MinMaxCurve ReadRange(const json& j, const char* key, float lo, float hi) {
    if (j.is_object() && j.contains(key) && j[key].is_array() && j[key].size() >= 2) {
        try {
            lo = j[key][0].get<float>();
            hi = j[key][1].get<float>();
        } catch (...) {
        }
    }
    return lo == hi ? eng::MinMaxCurve(lo) : eng::MinMaxCurve(lo, hi);
}

eng::AnimationCurve ReadCurve(const json& j, const char* key, eng::AnimationCurve fallback) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    eng::AnimationCurve c = eng::AnimationCurve::FromJson(j[key]);
    return c.Length() > 0 ? c : fallback;
}

// --- the ledger and the statistics ------------------------------------------------------------

void BuildLedger(PlaySceneContext& ctx, const json& eco) {
    eng::Engine& engine = *ctx.engine;
    auto* ledger =
        engine.CreateObject("ResourceManager", ctx.managers)->AddComponent<ResourceManager>();
    std::array<double, ResourceManager::ResourceCount> start{50.0, 0.0, 0.0};
    if (eco.contains("startingResources") && eco["startingResources"].is_array()) {
        const json& list = eco["startingResources"];
        for (std::size_t i = 0; i < start.size() && i < list.size(); ++i)
            if (list[i].is_number() && list[i].get<double>() >= 0.0)
                start[i] = list[i].get<double>();
    }
    ledger->startingResources = start;
    ledger->baseResourceGeneration = std::max(0.0, eng::Read(eco, "baseResourceGeneration", 2.0));

    auto* stats = engine.CreateObject("StatTracking", ctx.managers)->AddComponent<StatTracking>();
    std::vector<std::string> tracked;
    if (eco.contains("trackedStats") && eco["trackedStats"].is_array())
        for (const json& name : eco["trackedStats"])
            if (name.is_string() &&
                std::find(tracked.begin(), tracked.end(), name.get<std::string>()) == tracked.end())
                tracked.push_back(name.get<std::string>());
    // The game writes these three; a list without one of them would lose it at every save.
    for (const char* needed : {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"})
        if (std::find(tracked.begin(), tracked.end(), needed) == tracked.end()) {
            eng::Log::Warning(std::string("Tracked statistics lack ") + needed + "; it is added.");
            tracked.emplace_back(needed);
        }
    stats->TrackedStats = std::move(tracked);
}

// --- pooled effects ----------------------------------------------------------------------------

eng::GameObject* MakeAudioSourceTemplate(eng::Engine& engine) {
    eng::GameObject* go = engine.CreateTemplate("Audio Source");
    auto* source = go->AddComponent<eng::AudioSource>();
    source->group = "SFX";
    source->playOnAwake = false;
    go->AddComponent<PoolableAudio>();
    return go;
}

// A world text that faces the camera. The label sits above the object's origin, so while the
// scale curve grows the number it also rises from where it was shown.
eng::GameObject* MakeFloatingTextTemplate(eng::Engine& engine, const std::string& name,
                                          const json& look, eng::vec4 fallbackColor) {
    eng::GameObject* go = engine.CreateTemplate(name);
    auto* floating = go->AddComponent<FloatingText>();
    floating->displayAnim = ReadCurve(look, "curve",
                                      eng::AnimationCurve({{0.0f, 0.0f, 0.0f, 9.0f},
                                                           {0.14f, 1.2f, 0.0f, 0.0f},
                                                           {0.3f, 1.0f, 0.0f, 0.0f},
                                                           {0.95f, 1.05f, 0.3f, 0.3f},
                                                           {1.2f, 0.0f, -6.0f, 0.0f}}));
    eng::GameObject* label = engine.CreateObject("Label", &go->transform());
    label->transform().localPosition = eng::vec3(0.0f, eng::Read(look, "rise", 0.9f), 0.0f);
    auto* text = label->AddComponent<eng::TextMesh>();
    text->SetCharacterSize(std::max(0.1f, eng::Read(look, "characterSize", 1.6f)));
    text->SetBold(eng::Read(look, "bold", true));
    text->SetAnchor(eng::TextAnchor::MiddleCenter);
    text->SetAlignment(eng::TextAlignment::Center);
    text->color = ReadColor(look, "color", fallbackColor);
    floating->text = text;
    return go;
}

void SetUpBurst(eng::ParticleSystem& ps, const json& j) {
    ps.main.duration = std::max(0.05f, eng::Read(j, "duration", 0.5f));
    ps.main.loop = false;
    ps.main.playOnAwake = true;
    ps.main.startLifetime = ReadRange(j, "lifetime", 0.5f, 0.8f);
    ps.main.startSpeed = ReadRange(j, "speed", 3.0f, 6.0f);
    ps.main.startSize = ReadRange(j, "size", 0.3f, 0.5f);
    const json colors = j.is_object() && j.contains("colors") ? j["colors"] : json::array();
    const eng::vec4 a = ColorAt(colors, 0, eng::vec4(1.0f)), b = ColorAt(colors, 1, a);
    ps.main.startColor = a == b ? eng::MinMaxGradient(a) : eng::MinMaxGradient(a, b);
    ps.main.gravityModifier = eng::Read(j, "gravity", 0.0f);
    ps.main.simulationSpace = eng::SimulationSpace::World;
    const int count = std::max(1, eng::Read(j, "count", 12));
    ps.main.maxParticles = count * 2;
    ps.emission.rateOverTime = eng::MinMaxCurve(0.0f);
    ps.emission.bursts = {eng::ParticleSystem::Burst{0.0f, count, 1, 0.01f, 1.0f}};

    const json& shape = Section(j, "shape");
    ps.shape.shapeType = eng::ShapeType::Sphere;
    ps.shape.radius = std::max(0.0f, eng::Read(shape, "radius", 0.4f));
    ps.shape.emitFromShell = eng::Read(shape, "shell", false);

    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.startColor = eng::vec4(1.0f);
    ps.colorOverLifetime.endColor = ReadColor(j, "fadeTo", eng::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size = eng::AnimationCurve::Linear(
        0.0f, eng::Read(j, "startSizeFactor", 1.0f), 1.0f, eng::Read(j, "endSize", 0.25f));
    const float drag = eng::Read(j, "drag", 0.0f);
    ps.damping.enabled = drag > 0.0f;
    ps.damping.drag = drag;

    const float stretch = eng::Read(j, "stretched", 0.0f);
    ps.renderer.renderMode = stretch > 0.0f ? eng::ParticleRenderMode::StretchedBillboard
                                            : eng::ParticleRenderMode::Billboard;
    if (stretch > 0.0f) ps.renderer.lengthScale = stretch;
    ps.renderer.material = eng::Material::Create(eng::Material::kAdditive);
    ps.renderer.material->texture = eng::Read<std::string>(j, "texture", "");
}

// A particle burst (with its child bursts) that returns itself to the pool once it has died out.
eng::GameObject* MakeBurstTemplate(eng::Engine& engine, const std::string& name, const json& j) {
    eng::GameObject* go = engine.CreateTemplate(name);
    SetUpBurst(*go->AddComponent<eng::ParticleSystem>(), j);
    if (j.is_object() && j.contains("children") && j["children"].is_array())
        for (const json& child : j["children"]) {
            eng::GameObject* c = engine.CreateObject(eng::Read<std::string>(child, "name", "Burst"),
                                                     &go->transform());
            SetUpBurst(*c->AddComponent<eng::ParticleSystem>(), child);
        }
    go->AddComponent<RepoolParticles>();
    return go;
}

void BuildPool(PlaySceneContext& ctx, const json& pools) {
    eng::Engine& engine = *ctx.engine;
    auto* pool = engine.CreateObject("ObjectPool", ctx.managers)->AddComponent<ObjectPool>();
    auto amount = [&](const std::string& id, int fallback) {
        if (pools.contains("pools") && pools["pools"].is_array())
            for (const json& p : pools["pools"])
                if (eng::Read<std::string>(p, "id", "") == id)
                    return std::max(0, eng::Read(p, "amount", fallback));
        return fallback;
    };
    pool->objectsToPool = {
        {"Audio Source", amount("Audio Source", 8), MakeAudioSourceTemplate(engine)},
        {"Floating Text", amount("Floating Text", 12),
         MakeFloatingTextTemplate(engine, "Floating Text", Section(pools, "floatingText"),
                                  eng::vec4(1.0f, 0.85f, 0.38f, 1.0f))},
        {"Mass Text", amount("Mass Text", 4),
         MakeFloatingTextTemplate(engine, "Mass Text", Section(pools, "massText"),
                                  eng::vec4(0.8f, 0.72f, 1.0f, 1.0f))},
        {"Coin Blast", amount("Coin Blast", 10),
         MakeBurstTemplate(engine, "Coin Blast", Section(pools, "coinBlast"))},
        {"Spawn Particles", amount("Spawn Particles", 2),
         MakeBurstTemplate(engine, "Spawn Particles", Section(pools, "spawnParticles"))},
    };
}

// --- sound -------------------------------------------------------------------------------------

void BuildAudio(PlaySceneContext& ctx, const json& sounds) {
    eng::Engine& engine = *ctx.engine;
    auto* audio = engine.CreateObject("AudioManager", ctx.managers)->AddComponent<AudioManager>();
    eng::SoundBank* bank = engine.Service<eng::SoundBank>();
    if (!sounds.contains("effects") || !sounds["effects"].is_array()) {
        eng::Log::Warning("No sound effects in content/sounds.json");
        return;
    }
    for (const json& e : sounds["effects"]) {
        SoundEffect effect;
        effect.Name = eng::Read<std::string>(e, "name", "");
        if (effect.Name.empty()) continue;
        const std::string sound = eng::Read<std::string>(e, "sound", effect.Name);
        // Without the sound services (tests, tools) the synthesiser is asked directly.
        effect.Clips = bank ? bank->Clips(sound) : eng::SoundSynth::Make(sound);
        if (effect.Clips.empty())
            eng::Log::Warning("Sound effect " + effect.Name + " has no recordings");
        audio->Effects.push_back(std::move(effect));
    }
}

// --- the resource bar
// ------------------------------------------------------------------------------

eng::Text* AddDisplay(eng::RectTransform* rt, Resource type, bool withRate, const json& look,
                      eng::vec4 color, float fontSize) {
    eng::Text* text = ui::AddText(rt, "", eng::Read(look, "fontSize", fontSize),
                                  ReadColor(look, "color", color), 3, true);
    text->wrapping = false;
    text->bestFit = true;
    text->bestFitMinSize = 24.0f;
    auto* display = rt->gameObject()->AddComponent<ResourceDisplay>();
    display->resourceDisplay = text;
    display->toDisplay = type;
    display->displayGenerationRate = withRate;
    return text;
}

void AddIcon(eng::Transform& parent, const std::string& name, eng::vec2 anchor, eng::vec2 position,
             float size, const json& look, const char* fallbackIcon, eng::vec4 fallbackColor) {
    const eng::vec4 glowColor = ReadColor(look, "glow", eng::vec4(0.0f));
    if (glowColor.a > 0.0f) {
        eng::RectTransform* glow =
            ui::MakeFixed(parent, name + "Glow", anchor, position, eng::vec2(size * 1.6f));
        ui::AddImage(glow, glowColor, "glow", false);
    }
    eng::RectTransform* icon = ui::MakeFixed(parent, name, anchor, position, eng::vec2(size));
    eng::Image* img = ui::AddImage(icon, ReadColor(look, "iconColor", fallbackColor),
                                   eng::Read<std::string>(look, "icon", fallbackIcon), false);
    img->preserveAspect = true;
}

void BuildResourceBar(PlaySceneContext& ctx, const json& hud) {
    const float margin = eng::Read(hud, "margin", 24.0f);
    const float top = eng::Read(hud, "top", 24.0f);
    const float height = eng::Read(hud, "height", 190.0f);
    const float split = std::clamp(eng::Read(hud, "split", 0.6f), 0.3f, 0.8f);

    eng::RectTransform* bar = ui::MakeRect(
        ctx.overlay->transform(), "ResourceBar", eng::vec2(0.0f, 1.0f), eng::vec2(1.0f, 1.0f),
        eng::vec2(margin, -top - height), eng::vec2(-margin, -top));
    ui::AddImage(bar, ReadColor(hud, "panel", eng::vec4(0.045f, 0.06f, 0.13f, 0.9f)), "rounded",
                 false);
    eng::Transform& t = bar->transform();

    // Matter, the main resource, with its income: the left part of the bar.
    const json& matter = Section(hud, "matter");
    AddIcon(t, "MatterIcon", eng::vec2(0.0f, 0.5f), eng::vec2(92.0f, 0.0f), 112.0f, matter,
            "icon-matter", eng::vec4(1.0f, 0.74f, 0.3f, 1.0f));
    eng::RectTransform* caption =
        ui::MakeRect(t, "MatterCaption", eng::vec2(0.0f, 1.0f), eng::vec2(split, 1.0f),
                     eng::vec2(170.0f, -62.0f), eng::vec2(-12.0f, -16.0f));
    ui::AddText(caption, eng::Read<std::string>(matter, "caption", "MATTER"),
                eng::Read(matter, "captionSize", 28.0f), ui::Palette::textDim, 3, true);
    eng::RectTransform* matterRt =
        ui::MakeRect(t, "MatterDisplay", eng::vec2(0.0f, 0.0f), eng::vec2(split, 1.0f),
                     eng::vec2(170.0f, 18.0f), eng::vec2(-12.0f, -58.0f));
    AddDisplay(matterRt, Resource::Matter, true, matter, ui::Palette::text, 60.0f);

    eng::RectTransform* divider =
        ui::MakeRect(t, "Divider", eng::vec2(split, 0.0f), eng::vec2(split, 1.0f),
                     eng::vec2(-1.5f, 26.0f), eng::vec2(1.5f, -26.0f));
    ui::AddImage(divider, ReadColor(hud, "divider", eng::vec4(0.36f, 0.45f, 0.75f, 0.35f)), "",
                 false);

    // Antimatter above Plasma on the right.
    struct Row {
        const char* key;
        const char* name;
        Resource type;
        float y0, y1;
        const char* icon;
        eng::vec4 color;
    };
    const Row rows[] = {
        {"antimatter", "Antimatter", Resource::Antimatter, 0.5f, 1.0f, "icon-antimatter",
         eng::vec4(0.8f, 0.62f, 1.0f, 1.0f)},
        {"plasma", "Plasma", Resource::Plasma, 0.0f, 0.5f, "icon-plasma",
         eng::vec4(0.4f, 0.86f, 1.0f, 1.0f)},
    };
    for (const Row& r : rows) {
        const json& look = Section(hud, r.key);
        const float mid = (r.y0 + r.y1) * 0.5f;
        const float nudge = r.y0 > 0.0f ? -6.0f : 6.0f;  // both rows lean towards the bar's middle
        AddIcon(t, std::string(r.name) + "Icon", eng::vec2(split, mid), eng::vec2(62.0f, nudge),
                62.0f, look, r.icon, r.color);
        eng::RectTransform* rt = ui::MakeRect(
            t, std::string(r.name) + "Display", eng::vec2(split, r.y0), eng::vec2(1.0f, r.y1),
            eng::vec2(108.0f, 6.0f + nudge), eng::vec2(-24.0f, -6.0f + nudge));
        AddDisplay(rt, r.type, false, look, ReadColor(look, "color", r.color), 44.0f);
    }
}

// --- toasts
// ----------------------------------------------------------------------------------------

eng::GameObject* MakeMessageTemplate(eng::Engine& engine, const json& m) {
    const float width = eng::Read(m, "width", 920.0f);
    const float height = eng::Read(m, "height", 100.0f);
    eng::GameObject* go = engine.CreateTemplate("Message");
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetFixed(eng::vec2(0.5f, 1.0f), eng::vec2(0.5f, 1.0f), eng::vec2(0.0f),
                 eng::vec2(width, height));
    auto* panel = go->AddComponent<eng::Image>();
    panel->sprite = "rounded";
    panel->color = ReadColor(m, "panel", eng::vec4(0.04f, 0.05f, 0.11f, 0.92f));
    panel->raycastTarget = false;
    // Toasts never catch the pointer: play goes on underneath.
    auto* group = go->AddComponent<eng::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* message = go->AddComponent<Message>();
    message->group = group;

    eng::GameObject* edge = engine.CreateObject("Edge", &go->transform());
    auto* edgeRt = edge->AddComponent<eng::RectTransform>();
    edgeRt->anchorMin = eng::vec2(0.0f, 0.0f);
    edgeRt->anchorMax = eng::vec2(0.0f, 1.0f);
    edgeRt->SetOffsets(eng::vec2(14.0f, 22.0f), eng::vec2(22.0f, -22.0f));
    auto* edgeImg = edge->AddComponent<eng::Image>();
    edgeImg->sprite = "rounded";
    edgeImg->color = ReadColor(m, "edge", eng::vec4(0.36f, 0.62f, 1.0f, 0.55f));
    edgeImg->raycastTarget = false;

    eng::GameObject* label = engine.CreateObject("Text", &go->transform());
    label->AddComponent<eng::RectTransform>()->Stretch(44.0f, 10.0f, 36.0f, 10.0f);
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = eng::Read(m, "fontSize", 38.0f);
    text->color = ReadColor(m, "text", eng::vec4(1.0f));
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->bestFit = true;
    text->bestFitMinSize = 20.0f;
    text->raycastTarget = false;
    message->Display = text;
    return go;
}

void BuildMessages(PlaySceneContext& ctx, const json& m) {
    eng::Engine& engine = *ctx.engine;
    // A canvas of its own, so toasts show above every panel but below the screen fade.
    eng::GameObject* canvasGo = engine.CreateObject("Toasts");
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = eng::Read(m, "sortingOrder", 50);

    const int count = std::max(0, eng::Read(m, "count", 5));
    const float height = eng::Read(m, "height", 100.0f);
    const float spacing = eng::Read(m, "spacing", 14.0f);
    eng::RectTransform* column = ui::MakeFixed(
        canvasGo->transform(), "MessageHandler", eng::vec2(0.5f, 1.0f),
        eng::vec2(0.0f, -eng::Read(m, "top", 352.0f)),
        eng::vec2(eng::Read(m, "width", 920.0f), count * height + std::max(0, count - 1) * spacing),
        eng::vec2(0.5f, 1.0f));
    // Oldest on top; the newest, drawn last, at the bottom of the stack.
    auto* layout = column->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = eng::TextAnchor::UpperCenter;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* handler = column->gameObject()->AddComponent<MessageHandler>();
    handler->bufferCount = count;
    handler->messageTemplate = MakeMessageTemplate(engine, m);
}

}  // namespace

void BuildEconomy(PlaySceneContext& ctx) {
    const json& eco = eng::Content::Get("economy");
    BuildLedger(ctx, eco);
    BuildPool(ctx, eng::Content::Get("pools"));
    BuildAudio(ctx, eng::Content::Get("sounds"));
    if (ctx.overlay) BuildResourceBar(ctx, Section(eco, "hud"));
    BuildMessages(ctx, Section(eco, "messages"));
}

}  // namespace scenes
