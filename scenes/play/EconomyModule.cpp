/*
 * Builds the play scene's resource ledger, statistics, pooled effects, sound effects, resource bar
 * and toasts from the current settings. BuildEconomy runs the steps, and most of them leave a
 * pointer in PlaySceneContext (ledger, stats, pool, audio, messages), so modules that copy those
 * pointers have to be built after it. Effects and toasts are assembled as templates, which are
 * then handed to the ObjectPool or the MessageHandler. The resource bar puts nothing in the
 * context and is the one step that is skipped when there is no overlay.
 */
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
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace {

// [min, max] as a random range between two constants.
eng::MinMaxCurve Range(eng::vec2 r) {
    // Equal ends become a single constant: (2, 2) is always 2, while (1, 3) varies between 1 and
    // 3. The ends are passed on in the order given, so the settings must put the smaller one
    // first.
    return r.x == r.y ? eng::MinMaxCurve(r.x) : eng::MinMaxCurve(r.x, r.y);
}

// --- the ledger and the statistics ------------------------------------------------------------

void BuildLedger(PlaySceneContext& ctx, const EconomySettings& eco) {
    eng::Engine& engine = *ctx.engine;
    auto* ledger =
        engine.CreateObject("ResourceManager", ctx.managers)->AddComponent<ResourceManager>();
    ledger->startingResources = eco.startingResources;
    ledger->baseResourceGeneration = eco.baseResourceGeneration;
    // Published for the modules built later, which take the pointer from the context.
    ctx.ledger = ledger;

    auto* stats = engine.CreateObject("StatTracking", ctx.managers)->AddComponent<StatTracking>();
    // Collects the configured names without repeats. The first occurrence keeps its place, so A,
    // B, A becomes A, B.
    std::vector<std::string> tracked;
    for (const std::string& name : eco.trackedStats)
        if (std::find(tracked.begin(), tracked.end(), name) == tracked.end())
            tracked.push_back(name);
    // The game writes these three; a list without one of them would lose it at every save.
    for (const char* needed : {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"})
        if (std::find(tracked.begin(), tracked.end(), needed) == tracked.end()) {
            // A missing name is only reported and then appended after the configured ones, so an
            // incomplete list still builds.
            eng::Log::Warning(std::string("Tracked statistics lack ") + needed + "; it is added.");
            tracked.emplace_back(needed);
        }
    // The list is moved out, so tracked must not be read after this line.
    stats->TrackedStats = std::move(tracked);
    ctx.stats = stats;
}

// --- pooled effects ----------------------------------------------------------------------------

eng::GameObject* MakeAudioSourceTemplate(eng::Engine& engine) {
    eng::GameObject* go = engine.CreateTemplate("Audio Source");
    auto* source = go->AddComponent<eng::AudioSource>();
    source->group = "SFX";
    // Taking a source out of the pool must not make a sound by itself; whoever takes it picks the
    // clip and starts it.
    source->playOnAwake = false;
    go->AddComponent<PoolableAudio>();
    return go;
}

// A world text that faces the camera. The label sits above the object's origin, so while the
// scale curve grows the number it also rises from where it was shown.
eng::GameObject* MakeFloatingTextTemplate(eng::Engine& engine, const std::string& name,
                                          const FloatingTextLook& look) {
    // The root carries FloatingText and its curve, and the visible text is a child. The two have
    // to stay separate objects, because the rise comes from the root's scale acting on the child's
    // offset.
    eng::GameObject* go = engine.CreateTemplate(name);
    auto* floating = go->AddComponent<FloatingText>();
    floating->displayAnim = look.curve;
    eng::GameObject* label = engine.CreateObject("Label", &go->transform());
    // A local offset, so the root's scale multiplies it: with a rise of 2 the label is 1 above the
    // origin at scale 0.5 and 2 above it at scale 1.
    label->transform().localPosition = eng::vec3(0.0f, look.rise, 0.0f);
    auto* text = label->AddComponent<eng::TextMesh>();
    // The floor keeps a zero or negative setting from producing text without a size.
    text->SetCharacterSize(std::max(0.1f, look.characterSize));
    text->SetBold(look.bold);
    text->SetAnchor(eng::TextAnchor::MiddleCenter);
    text->SetAlignment(eng::TextAlignment::Center);
    text->color = look.color;
    floating->text = text;
    return go;
}

// Turns one look into a one-shot burst. The root and each child burst go through here, so a change
// applies to both; the look's own children are not read here but in MakeBurstTemplate.
void SetUpBurst(eng::ParticleSystem& ps, const BurstLook& j) {
    ps.main.duration = std::max(0.05f, j.duration);
    // Must stay off: a looping system would never die out, and the object would not get back to
    // the pool.
    ps.main.loop = false;
    ps.main.playOnAwake = true;
    ps.main.startLifetime = Range(j.lifetime);
    ps.main.startSpeed = Range(j.speed);
    ps.main.startSize = Range(j.size);
    const eng::vec4 a = j.colorFrom, b = j.colorTo;
    // Compares all four channels, alpha included. Two colours that differ only in alpha still give
    // a random range.
    ps.main.startColor = a == b ? eng::MinMaxGradient(a) : eng::MinMaxGradient(a, b);
    ps.main.gravityModifier = j.gravity;
    // Particles already in flight keep their place in the world when the object that emitted them
    // moves.
    ps.main.simulationSpace = eng::SimulationSpace::World;
    // At least one particle is emitted, even for a count of 0 or less. The limit is twice the
    // count, so a burst of 12 has room for 24 and is not cut short.
    const int count = std::max(1, j.count);
    ps.main.maxParticles = count * 2;
    // Nothing is emitted over time; the whole count leaves in the burst at time zero, which makes
    // count the only setting for the amount.
    ps.emission.rateOverTime = eng::MinMaxCurve(0.0f);
    ps.emission.bursts = {eng::ParticleSystem::Burst{0.0f, count, 1, 0.01f, 1.0f}};

    ps.shape.shapeType = eng::ShapeType::Sphere;
    ps.shape.radius = std::max(0.0f, j.radius);
    ps.shape.emitFromShell = j.shell;

    ps.colorOverLifetime.enabled = true;
    // White leaves the start colour as it is at birth; from there the tint moves to fadeTo over
    // the particle's life.
    ps.colorOverLifetime.startColor = eng::vec4(1.0f);
    ps.colorOverLifetime.endColor = j.fadeTo;
    ps.sizeOverLifetime.enabled = true;
    // Factors on the start size over the particle's life from 0 to 1. From 1 to 0, for example, a
    // particle has half its size at half its life.
    ps.sizeOverLifetime.size =
        eng::AnimationCurve::Linear(0.0f, j.startSizeFactor, 1.0f, j.endSize);
    const float drag = j.drag;
    // Zero or negative drag switches damping off altogether.
    ps.damping.enabled = drag > 0.0f;
    ps.damping.drag = drag;

    const float stretch = j.stretched;
    // One setting does two jobs: above zero it selects stretched billboards and is also their
    // length scale. At zero or below, the particles are plain billboards and the length scale
    // keeps its default.
    ps.renderer.renderMode = stretch > 0.0f ? eng::ParticleRenderMode::StretchedBillboard
                                            : eng::ParticleRenderMode::Billboard;
    if (stretch > 0.0f) ps.renderer.lengthScale = stretch;
    ps.renderer.material = eng::Material::Create(eng::Material::kAdditive);
    ps.renderer.material->texture = j.texture;
}

// A particle burst (with its child bursts) that returns itself to the pool once it has died out.
eng::GameObject* MakeBurstTemplate(eng::Engine& engine, const std::string& name,
                                   const BurstLook& j) {
    eng::GameObject* go = engine.CreateTemplate(name);
    SetUpBurst(*go->AddComponent<eng::ParticleSystem>(), j);
    // Goes one level deep: each child becomes an object under the root with its own system, and
    // children listed inside a child are not visited.
    for (const BurstLook& child : j.children) {
        eng::GameObject* c = engine.CreateObject(child.name, &go->transform());
        SetUpBurst(*c->AddComponent<eng::ParticleSystem>(), child);
    }
    // Only the root carries this, so the burst and its children go back to the pool as one object.
    go->AddComponent<RepoolParticles>();
    return go;
}

// Id, amount and template belong together by position: entry 3 uses kPoolIds[3], amounts[3] and
// the coin blast. Reordering one of the three without the others would hand out the wrong effect
// under an id.
void BuildPool(PlaySceneContext& ctx, const PoolSettings& pools) {
    eng::Engine& engine = *ctx.engine;
    auto* pool = engine.CreateObject("ObjectPool", ctx.managers)->AddComponent<ObjectPool>();
    ctx.pool = pool;
    // A negative amount counts as 0. The entry stays in the list, so its id is still known to the
    // pool.
    auto amount = [&](std::size_t i) { return std::max(0, pools.amounts[i]); };
    pool->objectsToPool = {
        {kPoolIds[0], amount(0), MakeAudioSourceTemplate(engine)},
        {kPoolIds[1], amount(1), MakeFloatingTextTemplate(engine, kPoolIds[1], pools.floatingText)},
        {kPoolIds[2], amount(2), MakeFloatingTextTemplate(engine, kPoolIds[2], pools.massText)},
        {kPoolIds[3], amount(3), MakeBurstTemplate(engine, kPoolIds[3], pools.coinBlast)},
        {kPoolIds[4], amount(4), MakeBurstTemplate(engine, kPoolIds[4], pools.spawnParticles)},
    };
    // Pooled texts go back to the pool they came from.
    for (const PoolableObject& kind : pool->objectsToPool)
        if (auto* text = kind.toPool->GetComponent<FloatingText>()) text->objectPool = pool;
}

// --- sound -------------------------------------------------------------------------------------

void BuildAudio(PlaySceneContext& ctx, const std::vector<SoundEffectSettings>& sounds) {
    eng::Engine& engine = *ctx.engine;
    auto* audio = engine.CreateObject("AudioManager", ctx.managers)->AddComponent<AudioManager>();
    ctx.audio = audio;
    // May be null, which the choice of clips below allows for.
    eng::SoundBank* bank = engine.Service<eng::SoundBank>();
    for (const SoundEffectSettings& e : sounds) {
        SoundEffect effect;
        effect.Name = e.name;
        // An effect without a name is dropped before any clips are fetched for it.
        if (effect.Name.empty()) continue;
        // Without the sound services (tests, tools) the synthesiser is asked directly.
        effect.Clips = bank ? bank->Clips(e.sound) : eng::SoundSynth::Make(e.sound);
        if (effect.Clips.empty())
            eng::Log::Warning("Sound effect " + effect.Name + " has no recordings");
        // An effect without clips is still added after its warning, so the name exists with an
        // empty Clips list. The move empties effect, so the warning that reads its name has to
        // come first.
        audio->Effects.push_back(std::move(effect));
    }
}

// --- the resource bar
// ------------------------------------------------------------------------------

eng::Text* AddDisplay(eng::RectTransform* rt, Resource type, bool withRate,
                      const ResourceLook& look) {
    eng::Text* text =
        ui::AddText(rt, "", look.fontSize, look.color, eng::TextAnchor::MiddleLeft, true);
    // Without wrapping, a growing number stays on one line and shrinks from the look's font size
    // down to 24 instead.
    text->wrapping = false;
    text->bestFit = true;
    text->bestFitMinSize = 24.0f;
    // The text starts empty; ResourceDisplay gets it together with the resource to show and
    // whether to add the income rate.
    auto* display = rt->gameObject()->AddComponent<ResourceDisplay>();
    display->resourceDisplay = text;
    display->toDisplay = type;
    display->displayGenerationRate = withRate;
    return text;
}

void AddIcon(eng::Transform& parent, const std::string& name, eng::vec2 anchor, eng::vec2 position,
             float size, const ResourceLook& look) {
    // A glow with zero alpha is not created at all. Otherwise it is 1.6 times the icon, 179.2 for
    // the 112 wide Matter icon, and is added first so that it lies behind it.
    if (look.glow.a > 0.0f) {
        eng::RectTransform* glow =
            ui::MakeFixed(parent, name + "Glow", anchor, position, eng::vec2(size * 1.6f));
        ui::AddImage(glow, look.glow, "glow", false);
    }
    eng::RectTransform* icon = ui::MakeFixed(parent, name, anchor, position, eng::vec2(size));
    eng::Image* img = ui::AddImage(icon, look.iconColor, look.icon, false);
    img->preserveAspect = true;
}

void BuildResourceBar(PlaySceneContext& ctx, const HudSettings& hud) {
    const float margin = hud.margin;
    const float top = hud.top;
    const float height = hud.height;
    // Share of the bar's width left of the divider. The clamp keeps both sides usable: 0.9 becomes
    // 0.8, and 0.1 becomes 0.3.
    const float split = std::clamp(hud.split, 0.3f, 0.8f);

    // Hangs from the top edge, so the offsets are negative: with top 30 and height 200 the bar
    // runs from 30 to 230 below the edge. The margin is taken off on the left and the right.
    eng::RectTransform* bar = ui::MakeRect(
        ctx.overlay->transform(), "ResourceBar", eng::vec2(0.0f, 1.0f), eng::vec2(1.0f, 1.0f),
        eng::vec2(margin, -top - height), eng::vec2(-margin, -top));
    ui::AddImage(bar, hud.panel, "rounded", false);
    eng::Transform& t = bar->transform();

    // Matter, the main resource, with its income: the left part of the bar.
    AddIcon(t, "MatterIcon", eng::vec2(0.0f, 0.5f), eng::vec2(92.0f, 0.0f), 112.0f, hud.matter);
    // A strip from 16 to 62 below the bar's top, which is fixed and does not follow hud.height.
    // The 170 on the left keeps it clear of the icon, which is centred at 92.
    eng::RectTransform* caption =
        ui::MakeRect(t, "MatterCaption", eng::vec2(0.0f, 1.0f), eng::vec2(split, 1.0f),
                     eng::vec2(170.0f, -62.0f), eng::vec2(-12.0f, -16.0f));
    ui::AddText(caption, hud.matterCaption, hud.matterCaptionSize, ui::Palette::textDim,
                eng::TextAnchor::MiddleLeft, true);
    // Fills what is left under the caption, from 58 below the top to 18 above the bottom. In a bar
    // 200 high that is 124, so a low bar squeezes the number first.
    eng::RectTransform* matterRt =
        ui::MakeRect(t, "MatterDisplay", eng::vec2(0.0f, 0.0f), eng::vec2(split, 1.0f),
                     eng::vec2(170.0f, 18.0f), eng::vec2(-12.0f, -58.0f));
    AddDisplay(matterRt, Resource::Matter, true, hud.matter);

    // Both anchors sit at split, so the line is 3 wide and stops 26 short of the bar's top and
    // bottom.
    eng::RectTransform* divider =
        ui::MakeRect(t, "Divider", eng::vec2(split, 0.0f), eng::vec2(split, 1.0f),
                     eng::vec2(-1.5f, 26.0f), eng::vec2(1.5f, -26.0f));
    ui::AddImage(divider, hud.divider, "", false);

    // Antimatter above Plasma on the right.
    struct Row {
        // Refers into hud instead of copying, so a Row must not outlive this call.
        const ResourceLook& look;
        const char* name;
        Resource type;
        // Lower and upper edge of the row as fractions of the bar's height.
        float y0, y1;
    };
    const Row rows[] = {
        {hud.antimatter, "Antimatter", Resource::Antimatter, 0.5f, 1.0f},
        {hud.plasma, "Plasma", Resource::Plasma, 0.0f, 0.5f},
    };
    for (const Row& r : rows) {
        // Middle of the row: 0.75 for Antimatter and 0.25 for Plasma. The icon is anchored there.
        const float mid = (r.y0 + r.y1) * 0.5f;
        const float nudge = r.y0 > 0.0f ? -6.0f : 6.0f;  // both rows lean towards the bar's middle
        AddIcon(t, std::string(r.name) + "Icon", eng::vec2(split, mid), eng::vec2(62.0f, nudge),
                62.0f, r.look);
        // The nudge is added to both y offsets, so it shifts the box without resizing it: 0 and
        // -12 for Antimatter, 12 and 0 for Plasma, each 12 lower than half the bar.
        eng::RectTransform* rt = ui::MakeRect(
            t, std::string(r.name) + "Display", eng::vec2(split, r.y0), eng::vec2(1.0f, r.y1),
            eng::vec2(108.0f, 6.0f + nudge), eng::vec2(-24.0f, -6.0f + nudge));
        AddDisplay(rt, r.type, false, r.look);
    }
}

// --- toasts
// ----------------------------------------------------------------------------------------

eng::GameObject* MakeMessageTemplate(eng::Engine& engine, const MessageSettings& m) {
    const float width = m.width;
    const float height = m.height;
    eng::GameObject* go = engine.CreateTemplate("Message");
    auto* rt = go->AddComponent<eng::RectTransform>();
    // Anchor and pivot are both the top centre. Width and height come from the same settings that
    // size the column in BuildMessages, so a full stack fits it.
    rt->SetFixed(eng::vec2(0.5f, 1.0f), eng::vec2(0.5f, 1.0f), eng::vec2(0.0f),
                 eng::vec2(width, height));
    auto* panel = go->AddComponent<eng::Image>();
    panel->sprite = "rounded";
    panel->color = m.panel;
    panel->raycastTarget = false;
    // Toasts never catch the pointer: play goes on underneath.
    auto* group = go->AddComponent<eng::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* message = go->AddComponent<Message>();
    message->group = group;

    // A coloured strip along the left side: from 14 to 22, so 8 wide, and 22 short of the top and
    // the bottom.
    eng::GameObject* edge = engine.CreateObject("Edge", &go->transform());
    auto* edgeRt = edge->AddComponent<eng::RectTransform>();
    edgeRt->anchorMin = eng::vec2(0.0f, 0.0f);
    edgeRt->anchorMax = eng::vec2(0.0f, 1.0f);
    edgeRt->SetOffsets(eng::vec2(14.0f, 22.0f), eng::vec2(22.0f, -22.0f));
    auto* edgeImg = edge->AddComponent<eng::Image>();
    edgeImg->sprite = "rounded";
    edgeImg->color = m.edge;
    edgeImg->raycastTarget = false;

    eng::GameObject* label = engine.CreateObject("Text", &go->transform());
    label->AddComponent<eng::RectTransform>()->Stretch(44.0f, 10.0f, 36.0f, 10.0f);
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = m.fontSize;
    text->color = m.text;
    text->alignment = eng::TextAnchor::MiddleCenter;
    // A long message shrinks down to 20 to fit, because the toast itself has a fixed size.
    text->bestFit = true;
    text->bestFitMinSize = 20.0f;
    text->raycastTarget = false;
    message->Display = text;
    return go;
}

void BuildMessages(PlaySceneContext& ctx, const MessageSettings& m) {
    eng::Engine& engine = *ctx.engine;
    // A canvas of its own, so toasts show above every panel but below the screen fade.
    eng::GameObject* canvasGo = engine.CreateObject("Toasts");
    // The canvas has no parent and does not use ctx.overlay, so toasts work even when the resource
    // bar is skipped.
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::Overlay;
    // This setting alone keeps the order described above: it must lie above the panels' canvas and
    // below the fade's.
    canvas->sortingOrder = m.sortingOrder;

    const int count = std::max(0, m.count);
    const float height = m.height;
    const float spacing = m.spacing;
    // Room for count toasts with gaps only between them: 3 toasts of 100 with spacing 10 need 320.
    // The inner max keeps a count of 0 from adding a negative gap. The top pivot makes the column
    // extend downwards from m.top.
    eng::RectTransform* column = ui::MakeFixed(
        canvasGo->transform(), "MessageHandler", eng::vec2(0.5f, 1.0f), eng::vec2(0.0f, -m.top),
        eng::vec2(m.width, count * height + std::max(0, count - 1) * spacing),
        eng::vec2(0.5f, 1.0f));
    // Oldest on top; the newest, drawn last, at the bottom of the stack.
    auto* layout = column->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = eng::TextAnchor::UpperCenter;
    // The layout only places the toasts; their size stays the one set on the template.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* handler = column->gameObject()->AddComponent<MessageHandler>();
    // The same clamped count that sized the column, so the handler's buffer and the space for it
    // agree.
    handler->bufferCount = count;
    handler->messageTemplate = MakeMessageTemplate(engine, m);
    ctx.messages = handler;
}

}  // namespace

// Entry point of the module. The engine must be set in ctx, and the settings are read once here,
// so later changes to them do not reach objects already built.
void BuildEconomy(PlaySceneContext& ctx) {
    const EconomySettings eco = CurrentSettings().economy;
    BuildLedger(ctx, eco);
    BuildPool(ctx, CurrentSettings().pools);
    BuildAudio(ctx, CurrentSettings().sounds);
    // Only the bar needs the overlay; without one the ledger, pool, audio and toasts are still
    // built.
    if (ctx.overlay) BuildResourceBar(ctx, eco.hud);
    BuildMessages(ctx, eco.messages);
}

}  // namespace scenes
