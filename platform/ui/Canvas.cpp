/*
 * Places canvases, has their trees laid out, and walks those trees for drawing and for pointer
 * hits. Enabled canvases are kept in a registry by engine, and before each render the root ones
 * run ForceUpdate, which places the canvas and then lays out its tree. VisitTree hands out
 * graphics in draw order with the masks above them in maskStack_; RaycastUi and CollectDrawList
 * both use it, so what is drawn on top also sorts on top for the pointer. RaycastUi updates the
 * layout first, while CollectDrawList takes it as it stands.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ScreenArea.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOnTop.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace eng {

namespace {

std::unordered_map<const Engine*, std::vector<Canvas*>>& Registry() {
    static std::unordered_map<const Engine*, std::vector<Canvas*>> r;
    return r;
}

// Overlay rays start this far in front of the screen plane and look into it.
constexpr float kOverlayRayStart = 1000.0f;

// Meets the ray with the rect's plane, then tests the point in local space, so rotated and scaled
// rects work too. On a miss distance is left unset, though point may have been written.
bool RectHit(const RectTransform& rt, const Ray& ray, float& distance, vec3& point) {
    const Transform& t = rt.transform();
    Plane plane(t.forward(), t.position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    point = ray.GetPoint(enter);
    vec3 local = t.InverseTransformPoint(point);
    if (!rt.ContainsLocal(vec2(local))) return false;
    distance = enter;
    return true;
}

}  // namespace

void Canvas::References(ReferenceVisitor& refs) {
    refs(worldCamera);
}

void Canvas::OnCloned() {
    // With this still set, Register would return early and the clone would never join the
    // registry. The lists below refer to objects of the tree they were built from.
    registeredWith_ = nullptr;
    drawList_.clear();
    maskStack_.clear();
    lifted_.clear();
    layoutPlan_.Forget();
}

void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Register();
}
void Canvas::OnDisable() {
    Unregister();
}
void Canvas::OnDestroy() {
    Unregister();
}

void Canvas::Register() {
    if (registeredWith_) return;
    Engine& e = engine();
    registeredWith_ = &e;
    Registry()[&e].push_back(this);
    e.input().AddUiRaycaster(this);
    beforeRender_ = e.beforeRender.Subscribe([this] {
        // Asked at every render, because a canvas may gain or lose a canvas above it while
        // enabled.
        if (isRootCanvas()) ForceUpdate();
    });
}

// Runs on disable and again on destroy; the second call finds no engine and returns.
void Canvas::Unregister() {
    Engine* e = registeredWith_;
    if (!e) return;
    registeredWith_ = nullptr;
    beforeRender_.Reset();
    e->input().RemoveUiRaycaster(this);
    auto& list = Registry()[e];
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) Registry().erase(e);
}

// Returns the live list, which changes as canvases register and unregister, so a loop that may
// cause either needs a copy.
const std::vector<Canvas*>& Canvas::ActiveCanvases(Engine& engine) {
    static const std::vector<Canvas*> none;
    auto it = Registry().find(&engine);
    return it == Registry().end() ? none : it->second;
}

void Canvas::SortedRootCanvases(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : ActiveCanvases(engine))
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Stable, so canvases of equal order keep the order in which they registered.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->CanvasOrder() < b->CanvasOrder();
    });
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on to the top of the hierarchy, so the outermost canvas wins, not the nearest.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// An unset or disabled worldCamera falls back to the main camera; the result can still be null.
Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::Overlay) return nullptr;
    Camera* c = worldCamera.get();
    if (c && c->isActiveAndEnabled()) return c;
    return engine().mainCamera();
}

bool Canvas::HasRay() const {
    return renderMode == RenderMode::Overlay || eventCamera() != nullptr;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::World) return 1.0f;
    Camera* cam = renderMode == RenderMode::CameraPlaced ? eventCamera() : nullptr;
    return ScaleIn(cam ? cam->pixelRect() : ScreenArea::Of(engine()));
}

float Canvas::ScaleIn(const PixelRect& area) const {
    // Place divides by the scale, so a zero or negative constant is replaced by 1.
    if (!scaleWithScreenSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
    if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float match = Clamp01(matchWidthOrHeight);
    ScaleKey key{w, h, referenceResolution.x, referenceResolution.y, match};
    if (key == scaleKey_) return scaleKept_;  // asked for every canvas every frame
    // Logarithms make doubling and halving cancel out. With a 1080x1920 reference, a 2160x960 area
    // gives 1 and -1; a match of 0.5 blends them to 0, a scale of 1, where averaging the ratios 2
    // and 0.5 would give 1.25.
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    scaleKey_ = key;
    scaleKept_ = std::exp2(LerpUnclamped(logW, logH, match));
    return scaleKept_;
}

std::int64_t Canvas::CanvasOrder() const {
    std::int64_t rank = 2;
    if (renderMode == RenderMode::World) rank = 0;
    // A camera-placed canvas without a camera draws as an overlay.
    if (renderMode == RenderMode::CameraPlaced && eventCamera()) rank = 1;
    // Shifted to 0..65535, so sortingOrder cannot cross into the next rank: the highest
    // camera-placed value is 65536 + 65535 = 131071, and the lowest overlay is 2 * 65536 = 131072.
    std::int64_t order = std::clamp(sortingOrder, -32768, 32767) + 32768;
    return rank * 65536 + order;
}

void Canvas::Place() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::World) return;
    Transform& t = transform();
    Camera* cam = renderMode == RenderMode::CameraPlaced ? eventCamera() : nullptr;
    const PixelRect area = cam ? cam->pixelRect() : ScreenArea::Of(engine());
    float sf = ScaleIn(area);
    float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
    // The area in canvas units: 2160x3840 pixels at scale 2 make 1080x1920.
    rt->sizeDelta = vec2(w, h) / sf;
    vec3 position;
    quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    float unit;  // world size of one canvas unit
    if (!cam) {
        unit = sf;
        // The position is that of the pivot: with pivot 0.5, an area 1080 wide starting at x = 100
        // puts it at 640.
        position = vec3(static_cast<float>(area.x) + rt->pivot.x * w,
                        static_cast<float>(area.y) + rt->pivot.y * h, 0.0f);
    } else {
        const Transform& ct = cam->transform();
        float d = planeDistance;
        // The height the camera sees at distance d. For a 60 degree view at 100 that is 2 * 100 *
        // tan(30°), about 115.5, so a canvas 1920 units high gets about 0.06 world units for each
        // of its own.
        float worldHeight = cam->orthographic
                                ? 2.0f * cam->orthographicSize
                                : 2.0f * d * std::tan(cam->fieldOfView * Deg2Rad * 0.5f);
        unit = worldHeight / rt->sizeDelta.y;
        rotation = ct.rotation();
        // The camera looks at the middle of the rect, so the pivot is moved by its offset from
        // there; a centred pivot does not move.
        vec2 pivotOffset = (rt->pivot - vec2(0.5f)) * rt->sizeDelta * unit;
        position = ct.position() + ct.forward() * d + rotation * vec3(pivotOffset, 0.0f);
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
    vec3 parentScale = t.parent() ? t.parent()->lossyScale() : vec3(1.0f);
    // Divides the parent's scale out so that the world scale comes to unit: under a parent scaled
    // by 2, a unit of 1 needs 0.5. A zero parent scale is left out of the division.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    t.localScale =
        vec3(div(unit, parentScale.x), div(unit, parentScale.y), div(unit, parentScale.z));
}

void Canvas::ForceUpdate() {
    Canvas* root = rootCanvas();
    if (root != this) {
        root->ForceUpdate();
        return;
    }
    // Placed first, because this sets the root rect's size, within which the tree is laid out.
    Place();
    layoutPlan_.Run(transform(), engine().hierarchyStamp());
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    // A copy, since a canvas registering or unregistering during an update would break iteration
    // over the live list.
    std::vector<Canvas*> list = ActiveCanvases(engine);
    for (Canvas* c : list)
        if (c->isRootCanvas()) c->ForceUpdate();
}

Ray Canvas::ScreenPointToRay(vec2 screen) const {
    if (Camera* cam = eventCamera()) return cam->ScreenPointToRay(screen);
    Ray r;
    // Screen pixels are world x and y here, so a rect at z = 0 is met at distance 1000.
    r.origin = vec3(screen, -kOverlayRayStart);
    r.direction = vec3(0.0f, 0.0f, 1.0f);
    return r;
}

vec2 Canvas::WorldToScreen(vec3 world) const {
    if (Camera* cam = eventCamera()) return vec2(cam->WorldToScreenPoint(world));
    return vec2(world);
}

// Only the plane has to be met: a point outside the rect still gives true and its coordinates. On
// false, local is unchanged.
bool Canvas::ScreenPointToLocal(const RectTransform& rt, vec2 screen, vec2& local) const {
    if (!HasRay()) return false;
    Ray ray = ScreenPointToRay(screen);
    const Transform& t = rt.transform();
    Plane plane(t.forward(), t.position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    local = vec2(t.InverseTransformPoint(ray.GetPoint(enter)));
    return true;
}

bool Canvas::ScreenPointHits(const RectTransform& rt, vec2 screen) const {
    if (!HasRay()) return false;
    Ray ray = ScreenPointToRay(screen);
    float d;
    vec3 p;
    if (!RectHit(rt, ray, d, p)) return false;
    // Starts at the parent, as a mask clips what is below it and not its own object.
    for (const Transform* t = rt.transform().parent(); t; t = t->parent()) {
        const RectMask2D* m = t->gameObject()->GetComponent<RectMask2D>();
        if (m && m->isActiveAndEnabled() && !m->Contains(ray)) return false;
    }
    return true;
}

template <class F>
void Canvas::Visit(Transform& t, int& index, F& f) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    for (auto& c : go->components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // Numbered before f is called, because the raycast reads the draw order inside f.
        g->drawOrder_ = index++;
        f(*g);
    }
    // Pushed after the object's own graphics, so the mask applies to its children only.
    const RectMask2D* mask = go->GetComponent<RectMask2D>();
    bool pushed = mask && mask->enabled();
    if (pushed) maskStack_.push_back(mask);
    const std::vector<Transform*>& kids = t.children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const DrawOnTop* top = kids[i]->gameObject()->GetComponent<DrawOnTop>();
        if (top && top->enabled() && kids[i]->gameObject()->activeSelf()) {
            // The masks are copied because the stack will have been unwound by the time this
            // subtree is visited.
            lifted_.push_back({kids[i], top->order(), maskStack_});
            continue;
        }
        Visit(*kids[i], index, f);
    }
    if (pushed) maskStack_.pop_back();
}

template <class F>
void Canvas::VisitTree(F& f) {
    int index = 0;
    maskStack_.clear();
    lifted_.clear();
    Visit(transform(), index, f);
    // Lifted subtrees after the rest, the latest lifted last; one may hold another.
    while (!lifted_.empty()) {
        // Searched afresh each round, since a visit can add entries: with 5 and 9 waiting, a 7
        // found inside 5 is drawn before 9. The index runs on, so lifted graphics get higher
        // numbers than the rest.
        auto lowest =
            std::min_element(lifted_.begin(), lifted_.end(),
                             [](const Lifted& a, const Lifted& b) { return a.order < b.order; });
        // Moved out before the visit, which may push to lifted_ and reallocate it.
        Lifted next = std::move(*lowest);
        lifted_.erase(lowest);
        maskStack_ = std::move(next.masks);
        Visit(*next.root, index, f);
    }
    maskStack_.clear();
}

void Canvas::RaycastUi(vec2 screen, std::vector<RaycastHit>& hits) {
    // Nested canvases add nothing themselves; the root's walk covers their graphics.
    if (!isActiveAndEnabled() || !isRootCanvas() || !HasRay()) return;
    ForceUpdate();
    Ray ray = ScreenPointToRay(screen);
    // The canvas order fills the bits above the low 32 and the draw order is added below, so a
    // graphic of a higher canvas outranks all those of a lower one.
    std::int64_t base = CanvasOrder() << 32;
    auto test = [&](Graphic& g) {
        if (!g.raycastTarget) return;
        RectTransform* rt = g.rectTransform();
        if (!rt) return;
        float distance;
        vec3 point;
        if (!RectHit(*rt, ray, distance, point)) return;
        for (const RectMask2D* m : maskStack_)
            if (!m->Contains(ray)) return;
        if (!CanvasGroup::BlocksRaycastsOf(*g.gameObject())) return;
        RaycastHit h;
        h.gameObject = g.gameObject();
        h.distance = distance;
        h.worldPosition = point;
        h.isInterface = true;
        h.sortKey = base + g.drawOrder();
        hits.push_back(h);
    };
    VisitTree(test);
}

// Runs no layout. The returned list is overwritten by the next call.
const std::vector<UiDrawItem>& Canvas::CollectDrawList() {
    drawList_.clear();
    if (!gameObject()->activeInHierarchy()) return drawList_;
    // The clip box of the masks above, in the canvas's own plane.
    const Transform& root = transform();
    mat4 toCanvas = root.worldToLocalMatrix();
    auto collect = [&](Graphic& g) {
        UiDrawItem item;
        item.graphic = &g;
        if (!maskStack_.empty()) {
            // Starts unbounded and shrinks with each mask: x ranges 0..100 and 60..200 leave
            // 60..100.
            vec2 lo(-std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::max());
            for (const RectMask2D* m : maskStack_) {
                vec3 c[4];
                m->GetClipCorners(c);
                // A mask turned against the canvas counts as the upright box around its four
                // corners.
                vec2 mlo(std::numeric_limits<float>::max()),
                    mhi(-std::numeric_limits<float>::max());
                for (int i = 0; i < 4; ++i) {
                    vec2 p(toCanvas * vec4(c[i], 1.0f));
                    mlo = glm::min(mlo, p);
                    mhi = glm::max(mhi, p);
                }
                lo = glm::max(lo, mlo);
                hi = glm::min(hi, mhi);
            }
            // Masks that do not overlap would give a negative size: ranges 0..50 and 80..120 leave
            // lo 80 and hi 50, and raising hi to 80 makes the box empty instead.
            hi = glm::max(hi, lo);
            mat4 toWorld = root.localToWorldMatrix();
            vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
            vec2 smin(std::numeric_limits<float>::max()), smax(-std::numeric_limits<float>::max());
            for (int i = 0; i < 4; ++i) {
                item.clipCorners[i] = vec3(toWorld * vec4(local[i], 0.0f, 1.0f));
                // The scissor box is the upright box around the projected corners, so for a tilted
                // canvas it covers more than the clip corners do.
                vec2 s = WorldToScreen(item.clipCorners[i]);
                smin = glm::min(smin, s);
                smax = glm::max(smax, s);
            }
            item.clipped = true;
            item.clipScreen = vec4(smin, smax - smin);
        }
        drawList_.push_back(item);
    };
    VisitTree(collect);
    return drawList_;
}

}  // namespace eng
