// Bonuses: the manager, the three carriers (a wormhole swirling on a node, a small ship circling
// the sun with a trail, the glowing shooting star), the offer panel and its marker, the extra
// production boost's HUD button, panel and countdown, and the Welcome Back panel.
#include <cmath>
#include <string>
#include <vector>

#include "bonuses/BonusBehaviour.h"
#include "bonuses/BonusDisplay.h"
#include "bonuses/BonusHotspot.h"
#include "bonuses/BonusIndicator.h"
#include "bonuses/BonusManager.h"
#include "bonuses/ShootingStarBehaviour.h"
#include "bonuses/SpaceshipBehaviour.h"
#include "bonuses/WormholeBehaviour.h"
#include "core/BackHandler.h"
#include "core/GameState.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "core/Timer.h"
#include "core/TimerHandler.h"
#include "planets/NodeManager.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UpgradeManager.h"
#include "retention/WelcomeBackOffer.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"
#include "tutorial/TutorialDependentObjects.h"
#include "services/AdHub.h"
#include "shop/ShopBehaviour.h"
#include "core/RotateSimple.h"
#include "solar/SolarSystemManager.h"
#include "spinner/Spinner.h"

namespace scenes {

namespace {

constexpr eng::TextAnchor kCentre = eng::TextAnchor::MiddleCenter;

// The offers ask the scene's advert hub.
AdAccess HubAdverts(eng::Ref<AdHub> adHub) {
    // Returns the two calls an offer needs: whether an advert is ready, and show one. Each lambda
    // keeps its own Ref and looks the hub up on every call, so an offer that outlives the hub gets
    // false instead of following a dead pointer.
    return {[adHub] {
                AdHub* hub = adHub.get();
                return hub && hub->AdReady();
            },
            [adHub](std::function<void(AdResult)> callback) {
                // Without a hub nothing is shown and the callback is not run, so ask for readiness
                // first and do not treat the callback as certain.
                if (AdHub* hub = adHub.get()) hub->ShowAd(std::move(callback));
            }};
}

// Makes a child object with one mesh and one material slot, placed in the parent's local space.
// The mesh and material are shared pointers, so several parts can use the same one, as the two
// swirls do; changing a shared material then changes every part that holds it. The default
// rotation is the identity, with w first.
eng::GameObject* MeshPart(eng::Engine& engine, eng::Transform& parent, const char* name,
                          std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> look,
                          eng::vec3 position, eng::vec3 scale,
                          eng::quat rotation = eng::quat(1, 0, 0, 0)) {
    eng::GameObject* go = engine.CreateObject(name, &parent);
    go->transform().localPosition = position;
    go->transform().localScale = scale;
    go->transform().localRotation = rotation;
    go->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<eng::MeshRenderer>()->materials = {std::move(look)};
    return go;
}

// A looping circle emitter that the carriers adjust afterwards. Lifetime and speed vary between 60
// and 100 percent of the given value and size between 50 and 100 percent: a lifetime of 0.9 gives
// 0.54 to 0.9. A speed of zero keeps particles where they appear, and a negative speed sends them
// inwards.
eng::ParticleSystem* Sparks(eng::Engine& engine, eng::Transform& parent, const char* name,
                            eng::vec4 color, float radius, float rate, float size, float speed,
                            float lifetime) {
    eng::GameObject* go = engine.CreateObject(name, &parent);
    auto* p = go->AddComponent<eng::ParticleSystem>();
    p->main.loop = true;
    p->main.duration = 1.0f;
    p->main.startLifetime = eng::MinMaxCurve(lifetime * 0.6f, lifetime);
    p->main.startSpeed = eng::MinMaxCurve(speed * 0.6f, speed);
    p->main.startSize = eng::MinMaxCurve(size * 0.5f, size);
    p->main.startColor = eng::MinMaxGradient(color);
    // The number alive is at most about rate times lifetime. The busiest caller, the star's tail,
    // reaches 60 * 1.4 = 84, well under this cap; a much higher rate would run into it and leave
    // gaps.
    p->main.maxParticles = 200;
    p->emission.rateOverTime = eng::MinMaxCurve(rate);
    p->shape.shapeType = eng::ShapeType::Circle;
    p->shape.radius = radius;
    // Particles start on the circle's rim and not across its area. The wormhole's debris depends
    // on this to begin at the edge.
    p->shape.emitFromShell = true;
    p->colorOverLifetime.enabled = true;
    p->sizeOverLifetime.enabled = true;
    return p;
}

// Three spiral arms from the rim into the core, brighter inwards: the wormhole's swirl. In the
// xy plane, facing -z (the camera looks at the grid along +z).
std::shared_ptr<eng::Mesh> SwirlMesh() {
    auto mesh = std::make_shared<eng::Mesh>("wormhole-swirl");
    // Positions, normals, uv and colours run in parallel, one entry per vertex, so every push to
    // one needs a push to the others. With 3 arms of 41 vertex pairs they end at 246 entries, and
    // the 3 * 40 quads give 720 indices.
    std::vector<eng::vec3> p, n;
    std::vector<eng::vec2> uv;
    std::vector<eng::vec4> c;
    std::vector<std::uint32_t> idx;
    constexpr int kArms = 3, kSteps = 40;
    for (int arm = 0; arm < kArms; ++arm) {
        // Spaces the arms evenly, at 0, 120 and 240 degrees.
        const float base = static_cast<float>(arm) * 2.0f * eng::kPi / kArms;
        // The arm's first vertex: 0, 82 and 164. Indices are counted from here, so no triangle
        // joins one arm to the next.
        const auto first = static_cast<std::uint32_t>(p.size());
        for (int i = 0; i <= kSteps; ++i) {
            const float f = static_cast<float>(i) / kSteps;  // 0 at the rim, 1 at the core
            // The middle line of the arm shrinks from radius 0.5 at the rim to 0.075 at the core,
            // while the angle advances by 1.6 pi, or 288 degrees. That combination makes the
            // spiral.
            const float r = 0.5f * (1.0f - 0.85f * f);
            const float a = base + f * 1.6f * eng::kPi;
            // The width tapers from 0.11 to 0.033. At the core the inner edge is still at 0.075 -
            // 0.0165 = 0.0585, above zero, so the strip does not fold over the centre. At the rim
            // the outer edge reaches 0.555, a little past the nominal radius of 0.5.
            const float w = 0.11f * (1.0f - 0.7f * f);
            const eng::vec3 dir(std::cos(a), std::sin(a), 0.0f);
            // The outer edge goes in first and the inner edge second; the triangles below count on
            // that order.
            p.push_back(dir * (r + w * 0.5f));
            p.push_back(dir * (r - w * 0.5f));
            for (int k = 0; k < 2; ++k) {
                n.emplace_back(0.0f, 0.0f, -1.0f);
                uv.emplace_back(f, static_cast<float>(k));
                // Alpha rises from 0.15 at the rim to 1 at the core, which is what makes the arms
                // brighten inwards.
                c.emplace_back(1.0f, 1.0f, 1.0f, 0.15f + 0.85f * f);
            }
            // The last pair closes the previous quad and has no pair after it. Without this break
            // the indices would reach into the next arm, or past the end of the vertices for the
            // last one.
            if (i == kSteps) break;
            const std::uint32_t v = first + static_cast<std::uint32_t>(i) * 2;
            // Here v is the outer and v + 1 the inner vertex of this step, and v + 2 and v + 3 are
            // the same for the next step. The second arm's first quad, with v = 82, becomes 82,
            // 84, 83 and 83, 84, 85. Keep the winding the same for both triangles, or one half of
            // the strip faces the other way.
            idx.insert(idx.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
        }
    }
    mesh->Set(std::move(p), std::move(n), std::move(uv), std::move(idx));
    mesh->SetColors(std::move(c));
    return mesh;
}

// Builds the wormhole at about unit size and lets the root's scale fit it to a node. With a
// collider radius of 0.5 the tap area is slot * wormholeSize across, so the collider and the
// visible parts grow together.
WormholeBehaviour* MakeWormhole(PlaySceneContext& ctx, const BonusSettings& s, float slot) {
    eng::Engine& engine = *ctx.engine;
    eng::GameObject* go = engine.CreateTemplate("Wormhole");
    go->transform().localScale = eng::vec3(slot * s.wormholeSize);
    auto* collider = go->AddComponent<eng::SphereCollider>();
    collider->isTrigger = true;
    collider->radius = 0.5f;
    auto* wormhole = go->AddComponent<WormholeBehaviour>();
    wormhole->collider = collider;
    wormhole->audioManager = ctx.audio;

    // A soft halo round the mouth.
    eng::ParticleSystem* halo = Sparks(engine, go->transform(), "Halo", s.wormholeSwirl * 0.6f,
                                       0.02f, 6.0f, 1.5f, 0.0f, 1.0f);
    auto haloLook = eng::Material::Create(eng::Material::kAdditive, eng::vec4(1.0f));
    haloLook->texture = "glow";
    halo->renderer.material = haloLook;
    // The halo has no speed and now no shrinking either, so it stays a steady glow round the mouth
    // while its particles fade in turn.
    halo->sizeOverLifetime.enabled = false;
    auto core = eng::Material::Create(eng::Material::kUnlit, s.wormholeCore);
    // The disc lies at depth 0 with the swirls at -0.01 and -0.02. The camera looks along +z, so a
    // smaller z is nearer: the arms are drawn in front of the core, and the small steps keep the
    // flat parts from flickering through one another.
    MeshPart(engine, go->transform(), "Core", eng::Mesh::Get("disc"), core, eng::vec3(0.0f),
             eng::vec3(0.46f), eng::Euler(-90.0f, 0.0f, 0.0f));
    auto swirlLook = eng::Material::Create(eng::Material::kAdditive, s.wormholeSwirl);
    std::shared_ptr<eng::Mesh> swirl = SwirlMesh();
    eng::GameObject* arms = MeshPart(engine, go->transform(), "Swirl", swirl, swirlLook,
                                     eng::vec3(0.0f, 0.0f, -0.01f), eng::vec3(1.0f));
    auto* spin = arms->AddComponent<RotateSimple>();
    spin->axis = eng::vec3(0.0f, 0.0f, 1.0f);
    spin->SetSpeed(-160.0f);
    // The same mesh and material again at 62 percent size. The arms stand 120 degrees apart, so
    // the 60 degree turn starts the inner ones midway between the outer ones; the higher speed
    // below then makes the two layers slide past each other.
    eng::GameObject* inner =
        MeshPart(engine, go->transform(), "InnerSwirl", swirl, swirlLook,
                 eng::vec3(0.0f, 0.0f, -0.02f), eng::vec3(0.62f), eng::Euler(0.0f, 0.0f, 60.0f));
    auto* spinInner = inner->AddComponent<RotateSimple>();
    spinInner->axis = eng::vec3(0.0f, 0.0f, 1.0f);
    spinInner->SetSpeed(-260.0f);

    // Debris drawn in from the rim.
    eng::ParticleSystem* debris = Sparks(engine, go->transform(), "Debris", s.wormholeSwirl, 0.52f,
                                         40.0f, 0.07f, -0.45f, 0.9f);
    // The debris moves at -0.27 to -0.45 for 0.54 to 0.9 of lifetime, so it travels at most 0.405
    // of its 0.52 starting radius and dies before it reaches the centre. A longer life or a higher
    // speed would carry it out on the far side.
    wormhole->particles = {halo, debris};
    return wormhole;
}

// Builds the ship template: a root with the collider and the behaviour, a Model child for the body
// and an Engine child for the trail and exhaust. The behaviour gets its tuning from the settings,
// and the solar system and object pool from the context.
SpaceshipBehaviour* MakeSpaceship(PlaySceneContext& ctx, const BonusSettings& s) {
    eng::Engine& engine = *ctx.engine;
    eng::GameObject* go = engine.CreateTemplate("Spaceship");
    go->transform().localScale = eng::vec3(s.shipScale);
    auto* collider = go->AddComponent<eng::SphereCollider>();
    collider->isTrigger = true;
    collider->radius = 0.9f;
    // Added with a speed of zero, so the ship does not spin until something sets another speed.
    go->AddComponent<RotateSimple>()->SetSpeed(0.0f);
    auto* ship = go->AddComponent<SpaceshipBehaviour>();
    ship->collider = collider;
    ship->audioManager = ctx.audio;
    ship->solarSystem = ctx.solar;
    ship->objectPool = ctx.pool;
    ship->minDistance = s.shipMinDistance;
    ship->speed = s.shipSpeed;
    ship->spawnAnimation = s.shipSpawnAnimation;

    // The ship faces the sun and flies towards its local -x: the nose is there.
    eng::GameObject* model = engine.CreateObject("Model", &go->transform());
    auto hull = eng::Material::Create(eng::Material::kStandard, s.shipHull);
    hull->SetColor("_RimColor", s.shipGlow);
    // A sphere stretched into a hull of length 1 along x, so its ends lie at -0.5 (the nose) and
    // 0.5. The other parts are placed by these numbers: the canopy forward at -0.18, the fin back
    // at 0.3.
    MeshPart(engine, model->transform(), "Hull", eng::Mesh::Get("sphere"), hull, eng::vec3(0.0f),
             eng::vec3(1.0f, 0.26f, 0.34f));
    auto canopy = eng::Material::Create(eng::Material::kEmissive, s.shipGlow);
    MeshPart(engine, model->transform(), "Canopy", eng::Mesh::Get("sphere-low"), canopy,
             eng::vec3(-0.18f, 0.1f, 0.0f), eng::vec3(0.32f, 0.16f, 0.18f));
    // The wings carry the bonus colour (their renderer's second slot).
    auto wingLook = eng::Material::Create(eng::Material::kStandard, eng::vec4(1.0f));
    eng::GameObject* wings =
        MeshPart(engine, model->transform(), "Wings", eng::Mesh::Get("cube"), nullptr,
                 eng::vec3(0.12f, 0.0f, 0.0f), eng::vec3(0.38f, 0.05f, 1.25f));
    auto* wingRenderer = wings->GetComponent<eng::MeshRenderer>();
    // Replaces the one-entry list that MeshPart set, so the coloured material lands in the second
    // slot and the first stays empty. The order matters to whatever recolours the wings. The wings
    // have a material of their own, so a new colour there leaves the hull and fin alone.
    wingRenderer->materials = {nullptr, wingLook};
    ship->renderer = wingRenderer;
    MeshPart(engine, model->transform(), "Fin", eng::Mesh::Get("cube"), hull,
             eng::vec3(0.3f, 0.14f, 0.0f), eng::vec3(0.26f, 0.22f, 0.04f));

    eng::GameObject* engineGo = engine.CreateObject("Engine", &go->transform());
    // Just behind the hull's rear end at 0.5, opposite the nose, so the trail and exhaust start
    // outside the body.
    engineGo->transform().localPosition = eng::vec3(0.52f, 0.0f, 0.0f);
    auto* trail = engineGo->AddComponent<eng::TrailRenderer>();
    trail->time = s.shipTrailTime;
    // The width is multiplied by the ship's scale here to keep it in proportion to the hull: a
    // scale of 2 gives 0.7 at the start.
    trail->startWidth = 0.35f * s.shipScale;
    trail->endWidth = 0.0f;
    trail->startColor = s.shipGlow;
    // Fades to the same colour at zero alpha, so the trail thins out without changing hue.
    trail->endColor = eng::vec4(eng::vec3(s.shipGlow), 0.0f);
    // The trail starts switched off, and the exhaust below does not play by itself. Both are
    // handed to the behaviour in its lists, so a new ship does not draw a streak before it is
    // under way.
    trail->emitting = false;
    trail->materials = {eng::Material::Create(eng::Material::kAdditive, eng::vec4(1.0f))};
    ship->trails = {trail};
    eng::ParticleSystem* exhaust = Sparks(engine, engineGo->transform(), "Exhaust", s.shipGlow,
                                          0.08f, 30.0f, 0.12f, 0.6f, 0.35f);
    exhaust->main.playOnAwake = false;
    // Turns the emitter's circle across the x axis, the line the ship flies along.
    exhaust->shape.rotation = eng::vec3(0.0f, 90.0f, 0.0f);
    ship->particles = {exhaust};
    return ship;
}

// Walks the whole tree below the object. It reaches the children that exist at the time of the
// call, so it has to come after the last part is added; a part added later keeps its own layer.
void SetLayer(eng::GameObject* go, int layer) {
    go->layer = layer;
    for (eng::Transform* child : go->transform().children())
        SetLayer(child->gameObject(), layer);
}

// A tap target on the spinner's picture that follows a carrier on the stage.
BonusHotspot* MakeHotspot(eng::RectTransform& picture, const char* name, eng::Camera* view) {
    eng::RectTransform* spot =
        ui::MakeRect(picture.transform(), name, eng::vec2(0.5f), eng::vec2(0.5f));
    // The component sits on an outer object without size, and the touch area is a child. The child
    // can then be switched off while no carrier is out, and the component goes on running to place
    // it and switch it back on.
    auto* hotspot = spot->gameObject()->AddComponent<BonusHotspot>();
    eng::RectTransform* hit = ui::MakeFixed(spot->transform(), "Hit", eng::vec2(0.5f),
                                            eng::vec2(0.0f), eng::vec2(150.0f));
    // Fully transparent but a raycast target: the player does not see it, and it still takes the
    // tap.
    ui::AddImage(hit, eng::vec4(1.0f, 1.0f, 1.0f, 0.0f), "circle", true);
    hotspot->view = view;
    hotspot->picture = &picture;
    hotspot->hit = hit;
    hit->gameObject()->SetActive(false);
    return hotspot;
}

// The star circles the spinner on its stage (it comes only while the spinner screen shows),
// drawn by the stage's camera into the swipe picture; a hotspot on the picture takes its taps.
ShootingStarBehaviour* MakeStar(eng::Engine& engine, const BonusSettings& s, eng::Transform& stage,
                                eng::Transform& centre, eng::vec3 side, eng::Camera* view,
                                eng::RectTransform* picture) {
    // The star is a single object that is reused, not a template to copy from. It hangs under the
    // stage, so the stage's scale applies to it, and it keeps a pointer to the centre it circles,
    // which must live as long as the star does.
    eng::GameObject* go = engine.CreateObject("ShootingStar", &stage);
    // Sets a world position, so the distance has to be brought to the stage's scale by hand: a
    // distance of 3 on a stage scaled by 2 puts the star 6 units from the centre. Taking the x
    // scale alone assumes a stage scaled evenly on all axes.
    go->transform().SetPosition(centre.position() + side * s.starDistance * stage.lossyScale().x);
    go->transform().localScale = eng::vec3(s.starScale);
    auto* collider = go->AddComponent<eng::SphereCollider>();
    collider->isTrigger = true;
    collider->radius = 1.0f;
    auto* star = go->AddComponent<ShootingStarBehaviour>();
    star->collider = collider;
    star->RotationCenter = &centre;
    auto core = eng::Material::Create(eng::Material::kEmissive, s.starCore);
    MeshPart(engine, go->transform(), "Core", eng::Mesh::Get("sphere-low"), core, eng::vec3(0.0f),
             eng::vec3(0.55f));
    eng::ParticleSystem* glow =
        Sparks(engine, go->transform(), "Glow", eng::vec4(1.0f), 0.05f, 12.0f, 2.6f, 0.0f, 0.6f);
    auto glowLook = eng::Material::Create(eng::Material::kAdditive, eng::vec4(1.0f));
    glowLook->texture = "glow";
    glow->renderer.material = glowLook;
    glow->sizeOverLifetime.enabled = false;
    // The tail: sparks left behind in the world as the star moves on.
    eng::ParticleSystem* tail =
        Sparks(engine, go->transform(), "Tail", eng::vec4(1.0f), 0.25f, 60.0f, 0.35f, 0.15f, 1.4f);
    tail->main.simulationSpace = eng::SimulationSpace::World;
    // Replaces the flat circle from Sparks, so the tail has depth and does not look like a thin
    // sheet from the side.
    tail->shape.shapeType = eng::ShapeType::Sphere;
    star->particles = {glow, tail};
    auto* light = go->AddComponent<eng::Light>();
    light->type = eng::LightType::Point;
    light->intensity = 2.0f;
    // The range is scaled along with the star explicitly, to keep the lit area in proportion to
    // its size.
    light->range = 9.0f * s.starScale;
    star->pointLight = light;
    // Comes after the core, glow and tail exist, so they all get the stage's layer and the stage's
    // camera draws them together with the spinner.
    SetLayer(go, stage.gameObject()->layer);

    // Links both ways: the hotspot follows the star, and the star knows which rect takes its taps.
    // Without a picture the star is still built, just without a tap target.
    if (picture) {
        BonusHotspot* hotspot = MakeHotspot(*picture, "StarHotspot", view);
        hotspot->target.Reset(star);
        star->tapTarget = hotspot->hit;
    }
    // Hidden last, once every part and link is in place. It stays out of sight until it is
    // activated.
    go->SetActive(false);
    return star;
}

// The display sits on the full-screen root, while panel is the box in the middle. Callers use the
// first for showing and holding the screen, and the second as the parent for a close button.
struct OfferPanel {
    BonusDisplay* display = nullptr;
    eng::RectTransform* panel = nullptr;
};

// The panel both offers use: title, description, the plain button and the advert button.
OfferPanel MakeOfferPanel(eng::Transform& hud, const std::string& name, GameState shownIn,
                          const BonusSettings& s) {
    // The panel gets no close button and no back behaviour here, because the two offers differ in
    // that: the bonus offer can be closed and Welcome Back cannot. Each caller has to call
    // HoldScreen itself.
    eng::RectTransform* root = ui::MakeRect(hud, name, eng::vec2(0.0f), eng::vec2(1.0f));
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.62f), "", true);
    root->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates = shownIn;
    // The glow is 100 units larger than the panel both ways and shares its centre, so it shows as
    // a border of 50 on each side. It has to be created before the panel to lie behind it.
    eng::RectTransform* edge = ui::MakeFixed(root->transform(), "Edge", eng::vec2(0.5f),
                                             eng::vec2(0.0f, 40.0f), eng::vec2(1000.0f, 1080.0f));
    ui::AddImage(edge, s.panelEdge, "glow", false);
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0.0f, 40.0f), eng::vec2(900.0f, 980.0f));
    ui::AddImage(panel, s.panel, "rounded:48", true);
    auto* display = root->gameObject()->AddComponent<BonusDisplay>();

    eng::RectTransform* titleRt =
        ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f), eng::vec2(0.0f, -100.0f),
                      eng::vec2(580.0f, 100.0f));
    display->bonusName = ui::AddText(titleRt, "", 66.0f, ui::Palette::accentWarm, kCentre, true);
    // The wording is filled in later and its length is not known here, so the text is allowed to
    // adapt its size to the box. The same goes for the description and the button labels.
    display->bonusName->bestFit = true;
    eng::RectTransform* descRt =
        ui::MakeFixed(panel->transform(), "Description", eng::vec2(0.5f, 1.0f),
                      eng::vec2(0.0f, -320.0f), eng::vec2(800.0f, 300.0f));
    display->descriptionText = ui::AddText(descRt, "", 42.0f, ui::Palette::text, kCentre, false);
    display->descriptionText->bestFit = true;

    // Neither button gets an action here. They are passed to BonusDisplay with their labels, and
    // it decides what a press does and what they say.
    display->noAdButton = ui::MakeButton(panel->transform(), "Plain", "", eng::vec2(0.5f, 0.0f),
                                         eng::vec2(0.0f, 330.0f), eng::vec2(800.0f, 150.0f),
                                         s.plainButton, nullptr, 40.0f);
    display->noAdButtonText = display->noAdButton->GetComponentInChildren<eng::Text>();
    if (display->noAdButtonText) {
        display->noAdButtonText->bestFit = true;
        display->noAdButtonText->GetComponent<eng::RectTransform>()->SetOffsets(
            eng::vec2(30.0f, 10.0f), eng::vec2(-30.0f, -10.0f));
    }
    display->adButton = ui::MakeButton(panel->transform(), "Advert", "", eng::vec2(0.5f, 0.0f),
                                       eng::vec2(0.0f, 140.0f), eng::vec2(800.0f, 170.0f),
                                       s.adButton, nullptr, 40.0f);
    display->adButtonText = display->adButton->GetComponentInChildren<eng::Text>();
    if (display->adButtonText) {
        display->adButtonText->color = s.adButtonText;
        display->adButtonText->bestFit = true;
        // The play icon covers 37 to 113 from the button's left edge, so the label starts at 130
        // to stay clear of it. The plain button has no icon and uses an even 30 on both sides.
        display->adButtonText->GetComponent<eng::RectTransform>()->SetOffsets(
            eng::vec2(130.0f, 10.0f), eng::vec2(-30.0f, -10.0f));
    }
    eng::RectTransform* play =
        ui::MakeFixed(display->adButton->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                      eng::vec2(75.0f, 0.0f), eng::vec2(76.0f));
    ui::AddImage(play, s.adButtonText, "icon-play", false);
    return {display, panel};
}

// A round cross in the panel's top right corner; the caller supplies the action and receives the
// button, which it needs for HoldScreen and the back handler.
eng::Button* CloseButton(eng::RectTransform* panel, std::function<void()> onClick) {
    eng::Button* close =
        ui::MakeButton(panel->transform(), "Close", "", eng::vec2(1.0f), eng::vec2(-60.0f, -60.0f),
                       eng::vec2(88.0f), ui::Palette::panelLight, std::move(onClick));
    if (auto* img = close->GetComponent<eng::Image>()) img->sprite = "circle";
    // An inset of 24 on every side leaves a 40 by 40 cross within the 88 unit button.
    eng::RectTransform* icon = ui::MakeRect(close->transform(), "Icon", eng::vec2(0.0f),
                                            eng::vec2(1.0f), eng::vec2(24.0f), eng::vec2(-24.0f));
    ui::AddImage(icon, ui::Palette::text, "icon-close", false);
    return close;
}

}  // namespace

// Wires the bonus manager to its carriers, offer panel, marker and boost, then builds Welcome Back
// on its own handler. It reads the context as it stands now, so the advert hub, node manager,
// camera and game states must already be in it, and the spinner stage and HUD must be built.
// ctx.engine is used before the check below and must be set.
void BuildBonuses(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const BonusSettings s = CurrentSettings().bonuses;
    // The HUD, the managers' parent and the world are parents for objects made below, so without
    // one of them nothing is built and ctx.bonuses stays as it was. Other missing pieces just drop
    // the feature that needs them.
    if (!ctx.overlay || !ctx.managers || !ctx.world) {
        eng::Log::Error("The play scene has no HUD, managers or world for the bonuses");
        return;
    }
    eng::Transform& hud = ctx.overlay->transform();
    auto* manager = engine.CreateObject("BonusManager", ctx.managers)->AddComponent<BonusManager>();
    ctx.bonuses = manager;
    manager->resourceManager = ctx.ledger;
    manager->gameStates = ctx.states;
    manager->solarSystem = ctx.solar;
    manager->saveManager = ctx.saves;
    manager->messageHandler = ctx.messages;
    manager->minSpawnDelay = s.minSpawnDelay;
    manager->maxSpawnDelay = s.maxSpawnDelay;
    manager->nodes = ctx.nodeManager;
    manager->ads = HubAdverts(ctx.adHub);
    manager->shop = ctx.shop;
    manager->spinner = engine.FindObjectOfType<Spinner>(true);
    // Routes the BetterBonuses upgrade to the manager; the second argument is not used. The lambda
    // holds a plain pointer, so the manager has to live as long as upgrades can be applied.
    if (ctx.upgrades)
        ctx.upgrades->SetApplier(UpgradeType::BetterBonuses, [manager](float amount, bool) {
            manager->IncreaseBonusMultiplier(amount);
        });

    // Carriers.
    float slot = 140.0f;
    // Sizes the wormhole from the real node placeholder, taking 86 percent of its shorter side:
    // 200 by 160 gives 137.6. Without a placeholder the 140 above stands in.
    if (ctx.nodeManager && ctx.nodeManager->nodePlaceholder)
        if (auto* rt = ctx.nodeManager->nodePlaceholder->GetComponent<eng::RectTransform>())
            slot = std::min(rt->sizeDelta.x, rt->sizeDelta.y) * 0.86f;
    manager->wormholeTemplate = MakeWormhole(ctx, s, slot);
    manager->spaceshipTemplate = MakeSpaceship(ctx, s);
    // Looked up by path, so these strings must match the names and nesting that the spinner's own
    // builder uses. Renaming an object there makes the lookup come back empty here.
    eng::GameObject* stage = engine.Find("SpinnerStage");
    eng::GameObject* spinnerGo = engine.Find("SpinnerStage/Spinner");
    eng::GameObject* stageCam = engine.Find("SpinnerStage/SpinnerCamera");
    eng::GameObject* picture = engine.Find("HUD/SpinnerScreen/SwipeArea");
    // The stage and the spinner are required for the star and the stage ships. The stage's camera
    // and the swipe picture are optional and are passed on as null when absent.
    if (stage && spinnerGo) {
        // The star starts to the right as the play camera sees it, or along world x when there is
        // no camera.
        const eng::vec3 side = ctx.camera ? ctx.camera->transform().right() : eng::vec3(1, 0, 0);
        manager->shootingStar =
            MakeStar(engine, s, stage->transform(), spinnerGo->transform(), side,
                     stageCam ? stageCam->GetComponent<eng::Camera>() : nullptr,
                     picture ? picture->GetComponent<eng::RectTransform>() : nullptr);
        // Ships that come out on the spinner screen circle the spinner, seen a little from
        // above like the rings.
        eng::GameObject* centre = engine.CreateObject("ShipCentre", &stage->transform());
        // A separate object stands in for the spinner as the centre, so the ships' scale and tilt
        // can be set without touching the spinner itself. It takes the stage's layer and the
        // spinner's world position.
        centre->layer = stage->layer;
        centre->transform().SetPosition(spinnerGo->transform().position());
        centre->transform().localScale = eng::vec3(s.shipStageScale);
        centre->transform().localRotation = eng::Euler(-s.shipStageTilt, 0.0f, 0.0f);
        manager->stageShipCentre = &centre->transform();
        manager->stageLayer = stage->layer;
        manager->stageMaxDistance = s.shipStageMaxDistance;
        // The ships get a hotspot of their own next to the star's. Its target is not set here,
        // since no ship exists yet, just the template. The picture must have a RectTransform at
        // this point.
        if (picture)
            manager->stageShipHotspot =
                MakeHotspot(*picture->GetComponent<eng::RectTransform>(), "ShipHotspot",
                            stageCam ? stageCam->GetComponent<eng::Camera>() : nullptr);
    } else {
        // Not fatal: the wormhole, the ordinary ships, the offers and the boost are still set up
        // below.
        eng::Log::Error("The play scene has no spinner stage for the shooting star");
    }

    // The marker on the line of sight to the carrier that is out.
    eng::GameObject* markerGo = engine.CreateObject("BonusIndicator", ctx.world);
    auto* indicator = markerGo->AddComponent<BonusIndicator>();
    auto ringLook = eng::Material::Create(eng::Material::kAdditive, s.marker);
    // A thin ring with radii 0.455 and 0.5, scaled by 3.2 to about 1.46 and 1.6.
    eng::GameObject* ring =
        MeshPart(engine, markerGo->transform(), "Ring", eng::Mesh::Ring(0.455f, 0.5f, 64), ringLook,
                 eng::vec3(0.0f), eng::vec3(3.2f));
    // Turns the marker to face the camera. The camera's world rotation is written as a local one,
    // which matches as long as the world object itself is not rotated, and it is read once here.
    if (ctx.camera)
        markerGo->transform().localRotation =
            ctx.camera->transform().rotation() * eng::Euler(-90.0f, 0.0f, 0.0f);
    // The indicator gets the ring as a child object, so it can hide the ring and keep running
    // itself.
    indicator->marker = ring;
    ring->SetActive(false);

    // The offer panel, shown in the Bonus state; closing it leaves the carrier out.
    OfferPanel offer = MakeOfferPanel(hud, "BonusOffer", GameState::Bonus, s);
    // Looks the state manager up at the click, as the advert calls do with the hub. The action
    // just leaves the Bonus state and says nothing to the bonus manager, so the offer can be
    // opened again.
    eng::Button* close =
        CloseButton(offer.panel, [states = eng::Ref<GameStateManager>(ctx.states)] {
            if (GameStateManager* gsm = states.get()) gsm->ReturnToBaseState();
        });
    // Registers the same button for back that HoldScreen receives below, so both routes close the
    // offer in the same way. A scene without a back handler skips this.
    if (ctx.back) ctx.back->Register(GameState::Bonus, close);
    ui::HoldScreen(offer.display->gameObject(), close);
    offer.display->ads = HubAdverts(ctx.adHub);
    manager->bonusUI = offer.display;

    // Extra boost: HUD button (with its badge while no boost runs), panel and countdown.
    eng::RectTransform* boostHud = ui::MakeRect(hud, "BoostHud", eng::vec2(0.0f), eng::vec2(1.0f));
    // Out of the way while a tutorial step shows: its box sits where the button is.
    auto* boostShown = boostHud->gameObject()->AddComponent<TutorialDependentObjects>();
    boostShown->ActiveStates = GameState::Game;
    boostShown->defaultActive = true;
    boostShown->TutorialStages = TutorialStage::None;
    // Lives under the boost HUD, so it disappears with it outside the Game state or during a
    // tutorial step. Unlike the offers it has no game state of its own and is opened and closed by
    // switching the object.
    eng::RectTransform* boostPanelRoot =
        ui::MakeRect(boostHud->transform(), "ExtraBoostPanel", eng::vec2(0.0f), eng::vec2(1.0f));
    // The button's action needs the panel's pointer, so the panel root is made first.
    eng::Button* open = ui::MakeButton(
        boostHud->transform(), "OpenBoost", s.extraBoostHudText, eng::vec2(1.0f, 1.0f),
        eng::vec2(-100.0f, -570.0f), eng::vec2(150.0f), s.boostButton,
        [boostPanelRoot] { boostPanelRoot->gameObject()->SetActive(true); }, 30.0f);
    // Being made first would put the panel behind the button; moving it to the end draws it on top
    // again.
    boostPanelRoot->transform().SetAsLastSibling();
    if (auto* img = open->GetComponent<eng::Image>()) img->sprite = "circle";
    if (eng::Text* label = open->GetComponentInChildren<eng::Text>()) {
        auto* rt = label->GetComponent<eng::RectTransform>();
        // Pins the label to the button's bottom edge, in a strip from 14 to 54 units up. The icon,
        // 66 tall and centred 16 above the middle, starts at 58, so the two do not overlap.
        rt->anchorMin = eng::vec2(0.0f);
        rt->anchorMax = eng::vec2(1.0f, 0.0f);
        rt->SetOffsets(eng::vec2(0.0f, 14.0f), eng::vec2(0.0f, 54.0f));
    }
    eng::RectTransform* openIcon = ui::MakeFixed(open->transform(), "Icon", eng::vec2(0.5f),
                                                 eng::vec2(0.0f, 16.0f), eng::vec2(66.0f));
    ui::AddImage(openIcon, ui::Palette::text, s.extraBoostIcon, false);
    // Centred 22 inside the top right corner with a half width of 24, so the badge pokes 2 units
    // out of the button.
    eng::RectTransform* badge = ui::MakeFixed(open->transform(), "Badge", eng::vec2(1.0f),
                                              eng::vec2(-22.0f, -22.0f), eng::vec2(48.0f));
    ui::AddImage(badge, ui::Palette::accentWarm, "circle", false);
    eng::RectTransform* badgeText =
        ui::MakeRect(badge->transform(), "Text", eng::vec2(0.0f), eng::vec2(1.0f));
    ui::AddText(badgeText, "!", 34.0f, eng::vec4(0.1f, 0.07f, 0.02f, 1.0f), kCentre, true);
    manager->extraBoostButton = open;
    manager->extraBoostIndicator = badge->gameObject();
    manager->extraBoostIcons = {s.extraBoostIcon};

    ui::AddImage(boostPanelRoot, eng::vec4(0.0f, 0.0f, 0.02f, 0.62f), "", true);
    eng::RectTransform* boostPanel =
        ui::MakeFixed(boostPanelRoot->transform(), "Panel", eng::vec2(0.5f), eng::vec2(0.0f),
                      eng::vec2(860.0f, 720.0f));
    ui::AddImage(boostPanel, s.panel, "rounded:48", true);
    eng::RectTransform* bt = ui::MakeFixed(boostPanel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                           eng::vec2(0.0f, -100.0f), eng::vec2(760.0f, 100.0f));
    ui::AddText(bt, s.extraBoostTitle, 62.0f, ui::Palette::accentWarm, kCentre, true);
    eng::RectTransform* bd =
        ui::MakeFixed(boostPanel->transform(), "Description", eng::vec2(0.5f, 1.0f),
                      eng::vec2(0.0f, -280.0f), eng::vec2(760.0f, 220.0f));
    ui::AddText(bd, s.extraBoostDescription, 42.0f, ui::Palette::text, kCentre, false)->bestFit =
        true;
    // Pressing it hands the boost kind to the manager as a plain int; whether the boost starts is
    // up to the manager and the advert. The panel is not closed here, and the manager receives its
    // object below.
    eng::Button* watch = ui::MakeButton(
        boostPanel->transform(), "Advert", s.extraBoostAdText, eng::vec2(0.5f, 0.0f),
        eng::vec2(0.0f, 140.0f), eng::vec2(760.0f, 170.0f), s.adButton,
        [manager] {
            manager->ActivateExtraBoostWithAd(
                static_cast<int>(OptionalBonusType::GenerationMultiplier));
        },
        38.0f);
    if (eng::Text* label = watch->GetComponentInChildren<eng::Text>()) {
        label->color = s.adButtonText;
        label->bestFit = true;
        label->GetComponent<eng::RectTransform>()->SetOffsets(eng::vec2(130.0f, 10.0f),
                                                              eng::vec2(-30.0f, -10.0f));
    }
    eng::RectTransform* watchIcon = ui::MakeFixed(watch->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                                                  eng::vec2(75.0f, 0.0f), eng::vec2(76.0f));
    ui::AddImage(watchIcon, s.adButtonText, "icon-play", false);
    // The close button hides the panel object, and HoldScreen uses the same button for back.
    // Opening it again is just a matter of activating the object.
    ui::HoldScreen(boostPanelRoot->gameObject(), CloseButton(boostPanel, [boostPanelRoot] {
                       boostPanelRoot->gameObject()->SetActive(false);
                   }));
    // Comes after the contents are complete and the panel is held, so the scene starts with it
    // closed.
    boostPanelRoot->gameObject()->SetActive(false);
    manager->extraBonusUI = boostPanelRoot->gameObject();

    // The boost's own countdown, at the right end of the timer row.
    if (auto* timers = engine.FindObjectOfType<TimerHandler>(true);
        timers && timers->timerTemplate && ctx.timerRow) {
        // A copy of the shared timer template, kept apart from the handler's own timers. If the
        // handler, its template or the timer row is missing, this is skipped and the manager's
        // extraBoostTimer stays unassigned.
        eng::GameObject* t = engine.Instantiate(timers->timerTemplate, ctx.timerRow);
        t->name = "ExtraBoostTimer";
        if (auto* rt = t->GetComponent<eng::RectTransform>())
            rt->SetFixed(eng::vec2(1.0f, 0.5f), eng::vec2(1.0f, 0.5f), eng::vec2(0.0f),
                         eng::vec2(96.0f));
        manager->extraBoostTimer = t->GetComponent<Timer>();
        // Hidden from the start, as no boost is running yet.
        t->SetActive(false);
    }

    // Welcome Back: an offer panel of its own, shown in the Return state.
    OfferPanel welcome = MakeOfferPanel(hud, "WelcomeBack", GameState::Return, s);
    // Waits for its claim: back leaves it open.
    ui::HoldScreen(welcome.display->gameObject(), std::function<void()>());
    // Welcome Back has a handler separate from the bonus manager and a panel of its own, so the
    // two offers do not overwrite each other's texts and buttons even though they share a layout.
    auto* returns =
        engine.CreateObject("ReturnToGameHandler", ctx.managers)->AddComponent<WelcomeBackOffer>();
    returns->idleGenerationTime = s.idleGenerationTime;
    returns->resourceManager = ctx.ledger;
    returns->saveManager = ctx.saves;
    returns->gameStates = ctx.states;
    returns->claimShare = s.welcomeBackShare;
    // The display needs its own pair of advert calls, as the bonus offer's belong to the other
    // panel.
    welcome.display->ads = HubAdverts(ctx.adHub);
    returns->returnToGameScreen = welcome.display;
}

}  // namespace scenes
