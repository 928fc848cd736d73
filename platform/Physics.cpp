/*
 * Keeps one flat list of colliders and answers ray, sphere and pair queries against it.
 * UpdateOverlaps turns the list into ColliderWorld snapshots, sweeps them along x, tests the pairs
 * that remain and compares the result with the previous pairs to raise enter and exit events.
 * Snapshots, sort order and pairs carry over to the next call, so a pair that stood still is not
 * tested again. That reuse relies on colliders_ keeping its order, so Register, Unregister and
 * Reset all set listChanged_.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/Engine.h"

namespace eng {

void Collider::OnEnable() {
    engine().physics().Register(this);
}
void Collider::OnDisable() {
    engine().physics().Unregister(this);
}
// Repeats the step of OnDisable; both may run, since Unregister removes nothing for a collider
// already gone.
void Collider::OnDestroy() {
    engine().physics().Unregister(this);
}

// The largest absolute scale wins, so the shape stays a ball under uneven or mirrored scale:
// radius 0.5 with scale (1, -3, 2) gives 1.5.
float SphereCollider::worldRadius() const {
    vec3 s = glm::abs(transform().lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

// Solves the ray-sphere quadratic with its leading factor taken as 1, so ray.direction must be
// unit length. From (0, 0, -5) along +z at a ball of radius 1 around the origin: b = -5, cc = 24,
// disc = 1, t = 4. `distance` is written only on a hit.
bool SphereCollider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    vec3 c = worldCenter();
    float r = worldRadius();
    vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float sq = std::sqrt(disc);
    float t = -b - sq;
    if (t < 0) t = -b + sq;  // origin inside
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    return true;
}

// Slab test in the box's own space: the ray is cut by the three pairs of faces, and it hits if the
// three intervals share a stretch. The local direction is left unnormalised, so the result is
// turned into a world length at the end.
bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    mat4 inv = transform().worldToLocalMatrix();
    vec3 o = vec3(inv * vec4(ray.origin, 1.0f)) - center;
    vec3 d = vec3(inv * vec4(ray.direction, 0.0f));
    vec3 half = size * 0.5f;
    // Thin boxes (interface rectangles) still get hit.
    for (int i = 0; i < 3; ++i)
        half[i] = std::max(half[i], 1e-4f);
    float tmin = -1e30f, tmax = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it either runs between them the whole
        // way or misses, and dividing by d[i] must be avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin means the origin is inside the box (or past it), so the exit point counts
    // instead; if that is negative too, the box lies behind.
    float tLocal = tmin >= 0 ? tmin : tmax;
    if (tLocal < 0) return false;
    // Local parameter -> world distance.
    vec3 hitWorld = transform().TransformPoint(o + center + d * tLocal);
    float t = glm::length(hitWorld - ray.origin);
    if (t > maxDistance) return false;
    distance = t;
    return true;
}

// Clamps p in local space, so rotation and scale are handled by the transform. A point inside the
// box comes back as itself, which gives distance 0 in OverlapSphere.
vec3 BoxCollider::ClosestPoint(vec3 p) const {
    const Transform& t = transform();
    vec3 local = t.InverseTransformPoint(p) - center;
    vec3 half = size * 0.5f;
    vec3 clamped = glm::clamp(local, -half, half);
    return t.TransformPoint(clamped + center);
}

namespace {
// Separating axis test: the boxes are apart if on some axis the centre distance exceeds the sum of
// their projected half-lengths. Candidates are three face directions of each box and up to nine
// cross products of their edges.
bool ObbOverlap(const ColliderWorld& a, const ColliderWorld& b) {
    vec3 d = b.center - a.center;
    vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        axes[count++] = a.axis[i];
        axes[count++] = b.axis[i];
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            vec3 c = glm::cross(a.axis[i], b.axis[j]);
            // Parallel edges give a cross product near zero, which has no direction to normalise;
            // the face axes already cover that case.
            if (glm::dot(c, c) > 1e-10f) axes[count++] = glm::normalize(c);
        }
    for (int k = 0; k < count; ++k) {
        const vec3& ax = axes[k];
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(glm::dot(a.axis[i], ax));
            rb += b.half[i] * std::fabs(glm::dot(b.axis[i], ax));
        }
        // Strictly greater, so boxes that just touch count as overlapping.
        if (std::fabs(glm::dot(d, ax)) > ra + rb) return false;
    }
    return true;
}

// The box's closest point to p, as BoxCollider::ClosestPoint computes it.
vec3 ClosestPoint(const ColliderWorld& box, const BoxCollider& b, vec3 p) {
    // Made here rather than for every box every frame: most boxes are never this close.
    vec3 local = vec3(glm::inverse(box.toWorld) * vec4(p, 1.0f)) - b.center;
    // Taken from b.size and not from the snapshot's half, because the clamp happens in local
    // units, before scale.
    vec3 half = b.size * 0.5f;
    vec3 clamped = glm::clamp(local, -half, half);
    return vec3(box.toWorld * vec4(clamped + b.center, 1.0f));
}
}  // namespace

ColliderWorld ColliderWorld::Of(Collider& c) {
    return Of(c, c.transform().worldVersion());
}

// `version` must be the current world version of c's transform; UpdateOverlaps has it at hand
// already and passes it on to save asking twice.
ColliderWorld ColliderWorld::Of(Collider& c, std::uint32_t version) {
    ColliderWorld w;
    w.collider = &c;
    w.localCenter = c.center;
    w.trigger = c.isTrigger;
    float extent = 0.0f;
    const Transform& t = c.transform();
    w.placedBy = &t;
    w.placedVersion = version;
    const mat4& world = t.worldMatrixAt(version);
    if (auto* s = ComponentAs<SphereCollider>(&c)) {
        w.sphere = true;
        w.localRadius = s->radius;
        w.center = vec3(world * vec4(c.center, 1.0f));
        w.radius = s->worldRadius();
        extent = w.radius;
    } else if (auto* b = ComponentAs<BoxCollider>(&c)) {
        w.localSize = b->size;
        w.toWorld = world;
        w.center = vec3(w.toWorld * vec4(b->center, 1.0f));
        // Each matrix column is a local axis as seen in the world, its length being the scale.
        // Size 2 under scale 3 gives half = 2 * 0.5 * 3 = 3. A zero-length column yields a zero
        // axis instead of a division by zero.
        for (int i = 0; i < 3; ++i) {
            vec3 col = vec3(w.toWorld[i]);
            float len = glm::length(col);
            w.axis[i] = len > 0 ? col / len : vec3(0);
            w.half[i] = std::max(b->size[i] * 0.5f * len, 1e-4f);
            extent += w.half[i] * std::fabs(w.axis[i].x);
        }
        w.radius = glm::length(w.half);
        // Whatever the axes (a sheared parent leaves them skewed), no point of the box lies
        // further from its centre than the sum of its half-lengths.
        w.bound = w.half.x + w.half.y + w.half.z;
    } else {
        // A collider that is neither sphere nor box must not be dropped by the distance check in
        // Overlaps; the type checks there turn it down.
        w.bound = std::numeric_limits<float>::infinity();
    }
    if (w.sphere) w.bound = w.radius;
    // The pad grows with the coordinates because float rounding does: centre x 100 with extent 1
    // gives 0.001 * 101 + 0.001 = 0.102.
    const float pad = 1e-3f * (std::fabs(w.center.x) + extent) + 1e-3f;
    w.minX = w.center.x - extent - pad;
    w.maxX = w.center.x + extent + pad;
    // A broken placement is tested against everything, as it was before there was a sweep.
    if (!(w.minX <= w.maxX)) {
        // The negated comparison above also catches NaN, which would otherwise upset the sort by
        // minX.
        w.minX = -std::numeric_limits<float>::infinity();
        w.maxX = std::numeric_limits<float>::infinity();
    }
    return w;
}

// Cheapest tests first: ball against ball, then bounding balls, then the exact box tests. Touching
// counts as overlapping throughout.
bool ColliderWorld::Overlaps(const ColliderWorld& a, const ColliderWorld& b) {
    if (a.sphere && b.sphere) {
        float r = a.radius + b.radius;
        vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    // Bounding balls well apart: the exact tests below could only say no, at far more cost.
    {
        float r = (a.bound + b.bound) * (1.0f + 1e-4f) + 1e-4f;
        vec3 d = a.center - b.center;
        if (glm::dot(d, d) > r * r) return false;
    }
    // At most one of the two is a sphere from here on. With no sphere, box is a and ball is simply
    // b, the other box.
    const ColliderWorld* box = a.sphere ? &b : &a;
    const ColliderWorld* ball = a.sphere ? &a : &b;
    const auto* boxCollider = ComponentAs<BoxCollider>(box->collider);
    if (!boxCollider) return false;
    if (ball->sphere) {
        vec3 c = ball->center;
        vec3 p = ClosestPoint(*box, *boxCollider, c);
        float r = ball->radius;
        vec3 d = p - c;
        return glm::dot(d, d) <= r * r;
    }
    if (!ComponentAs<BoxCollider>(ball->collider)) return false;
    return ObbOverlap(a, b);
}

namespace {
// Bit for bit, so that even a zero changing its sign counts as a change.
template <class T>
bool SameBits(const T& x, const T& y) {
    // A NaN equals itself here, unlike with ==, so a broken but unmoved placement still counts as
    // unchanged. T must have no padding bytes, as their content would be compared too.
    return std::memcmp(&x, &y, sizeof x) == 0;
}
}  // namespace

// Fields are compared by value because they are public and can be set without any notice; moves
// show only through the version. A collider that is neither sphere nor box always fails and is
// read anew.
bool ColliderWorld::StillDescribes(const Collider& c, std::uint32_t version) const {
    if (collider != &c || placedBy != &c.transform() || trigger != c.isTrigger ||
        !SameBits(localCenter, c.center))
        return false;
    if (sphere) {
        const auto* s = ComponentAs<SphereCollider>(&c);
        if (!s || !SameBits(localRadius, s->radius)) return false;
    } else {
        const auto* b = ComponentAs<BoxCollider>(&c);
        if (!b || !SameBits(localSize, b->size)) return false;
    }
    return placedVersion == version;
}

// Covers a transform whose version moved on while its numbers came out the same. The trigger flag
// is included because it decides whether a pair is tested at all.
bool ColliderWorld::SamePlacement(const ColliderWorld& a, const ColliderWorld& b) {
    return a.collider == b.collider && a.sphere == b.sphere && a.trigger == b.trigger &&
           SameBits(a.center, b.center) && SameBits(a.radius, b.radius) &&
           SameBits(a.toWorld, b.toWorld) && SameBits(a.axis, b.axis) && SameBits(a.half, b.half) &&
           SameBits(a.bound, b.bound) && SameBits(a.minX, b.minX) && SameBits(a.maxX, b.maxX) &&
           SameBits(a.localCenter, b.localCenter) && SameBits(a.localSize, b.localSize);
}

bool Physics::Overlaps(const Collider& a, const Collider& b) {
    return ColliderWorld::Overlaps(ColliderWorld::Of(const_cast<Collider&>(a)),
                                   ColliderWorld::Of(const_cast<Collider&>(b)));
}

void Physics::Register(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
    listChanged_ = true;
}

// Drops the collider's pairs from both lists, so no later exit event can reach a dead pointer.
// Erasing keeps sortedPairs_ in order for binary search.
void Physics::Unregister(Collider* c) {
    // previousWorld_ may still point to c and its rows no longer match colliders_; this flag keeps
    // the next UpdateOverlaps from reading them.
    listChanged_ = true;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    auto involves = [&](auto& p) { return p.first == c || p.second == c; };
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
    sortedPairs_.erase(std::remove_if(sortedPairs_.begin(), sortedPairs_.end(), involves),
                       sortedPairs_.end());
}

void Physics::Reset() {
    listChanged_ = true;
    colliders_.clear();
    pairs_.clear();
    sortedPairs_.clear();
}

namespace {

using ColliderPair = std::pair<Collider*, Collider*>;

// By address, as integers: pointers to unrelated objects have no order of their own.
bool PairBefore(const ColliderPair& x, const ColliderPair& y) {
    auto key = [](const ColliderPair& p) {
        return std::make_pair(reinterpret_cast<std::uintptr_t>(p.first),
                              reinterpret_cast<std::uintptr_t>(p.second));
    };
    return key(x) < key(y);
}

// Gives a pair one form whichever way round it is found, so (a, b) and (b, a) match in lookups.
ColliderPair Ordered(Collider* a, Collider* b) {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b)
               ? std::make_pair(a, b)
               : std::make_pair(b, a);
}

bool Holds(const std::vector<ColliderPair>& sorted, const ColliderPair& p) {
    return std::binary_search(sorted.begin(), sorted.end(), p, PairBefore);
}

}  // namespace

// Answers from the last UpdateOverlaps without testing again, so moves made since then do not
// show. The order of the arguments does not matter.
bool Physics::AreOverlapping(const Collider* a, const Collider* b) const {
    return Holds(sortedPairs_, Ordered(const_cast<Collider*>(a), const_cast<Collider*>(b)));
}

// Handlers run inside this call and must not call it again, as entered_, exited_ and notified_ are
// being walked.
void Physics::UpdateOverlaps() {
    // Every collider's world data once, then a sweep along x: only pairs whose extents meet
    // there are tested, in the order of the collider list (the order events are raised in).
    // A collider whose fields and whole transform chain stand as they stood last frame is
    // read as it was then.
    const bool remembered = !listChanged_ && previousWorld_.size() == colliders_.size();
    // Cleared before any handler runs, so a collider registered or removed by one sets it again
    // for the next call.
    listChanged_ = false;
    world_.clear();
    unchanged_.assign(colliders_.size(), 0);
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        const std::uint32_t version = c.transform().worldVersion();
        if (remembered && previousWorld_[i].StillDescribes(c, version)) {
            world_.push_back(previousWorld_[i]);
            unchanged_[i] = 1;
            continue;
        }
        world_.push_back(ColliderWorld::Of(c, version));
        if (remembered) unchanged_[i] = ColliderWorld::SamePlacement(world_[i], previousWorld_[i]);
    }
    // sortedPairs_ still holds last frame's touching pairs.
    auto touchedBefore = [&](Collider* a, Collider* b) {
        return Holds(sortedPairs_, Ordered(a, b));
    };
    auto before = [&](std::uint32_t a, std::uint32_t b) {
        return world_[a].minX < world_[b].minX || (world_[a].minX == world_[b].minX && a < b);
    };
    if (remembered && byMinX_.size() == world_.size()) {
        // Last frame's order is nearly this frame's: sorted again by insertion. The order is
        // total (ties go by index), so it comes out as a full sort would leave it.
        for (std::size_t k = 1; k < byMinX_.size(); ++k) {
            const std::uint32_t v = byMinX_[k];
            std::size_t m = k;
            for (; m > 0 && before(v, byMinX_[m - 1]); --m)
                byMinX_[m] = byMinX_[m - 1];
            byMinX_[m] = v;
        }
    } else {
        byMinX_.clear();
        for (std::uint32_t i = 0; i < world_.size(); ++i)
            byMinX_.push_back(i);
        std::sort(byMinX_.begin(), byMinX_.end(), before);
    }
    touching_.clear();
    for (std::size_t k = 0; k < byMinX_.size(); ++k) {
        const ColliderWorld& first = world_[byMinX_[k]];
        for (std::size_t m = k + 1; m < byMinX_.size(); ++m) {
            const ColliderWorld& second = world_[byMinX_[m]];
            // Sorted by minX, so all later entries start at least as far right: with first.maxX =
            // 2, a start at 2.5 ends the search.
            if (second.minX > first.maxX) break;
            Collider* a = first.collider;
            Collider* b = second.collider;
            if (a->gameObject() == b->gameObject()) continue;
            if (!a->isTrigger && !b->isTrigger) continue;
            std::uint32_t i = byMinX_[k], j = byMinX_[m];
            // Reuse needs both colliders unchanged. Otherwise the lower index goes first, so the
            // sweep order cannot affect the arguments of the test.
            bool touching =
                unchanged_[i] && unchanged_[j]
                    ? touchedBefore(a, b)
                    : ColliderWorld::Overlaps(world_[std::min(i, j)], world_[std::max(i, j)]);
            if (touching) touching_.push_back({std::min(i, j), std::max(i, j)});
        }
    }
    // The sweep finds pairs by x position; sorting by index restores collider list order.
    std::sort(touching_.begin(), touching_.end());
    scratch_.clear();
    for (auto [i, j] : touching_) {
        Collider* a = world_[i].collider;
        Collider* b = world_[j].collider;
        scratch_.push_back(Ordered(a, b));
    }
    sortedScratch_.assign(scratch_.begin(), scratch_.end());
    std::sort(sortedScratch_.begin(), sortedScratch_.end(), PairBefore);
    std::vector<std::pair<Collider*, Collider*>>& entered = entered_;
    std::vector<std::pair<Collider*, Collider*>>& exited = exited_;
    entered.clear();
    exited.clear();
    // With AB and BC touching before, and BC and CD now, CD is entered and AB exited.
    for (auto& p : scratch_)
        if (!Holds(sortedPairs_, p)) entered.push_back(p);
    for (auto& p : pairs_)
        if (!Holds(sortedScratch_, p)) exited.push_back(p);
    // Swapped before the events go out, so AreOverlapping already gives the new state inside a
    // handler.
    pairs_.swap(scratch_);
    sortedPairs_.swap(sortedScratch_);
    auto notify = [&](Collider* self, Collider* other, bool enter) {
        // The colliders may have gone while earlier handlers ran.
        if (std::find(colliders_.begin(), colliders_.end(), self) == colliders_.end()) return;
        if (std::find(colliders_.begin(), colliders_.end(), other) == colliders_.end()) return;
        GameObject* go = self->gameObject();
        // A copy of the component list, since a handler may add or remove components during the
        // walk; each Ref is checked again before use.
        std::vector<Ref<Component>>& comps = notified_;
        comps.clear();
        for (auto& c : go->components())
            comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.get())
                if (c->isActiveAndEnabled())
                    enter ? c->OnTriggerEnter(*other) : c->OnTriggerExit(*other);
    };
    for (auto& p : exited) {
        notify(p.first, p.second, false);
        notify(p.second, p.first, false);
    }
    for (auto& p : entered) {
        notify(p.first, p.second, true);
        notify(p.second, p.first, true);
    }
    // Kept for the next frame by swapping, not copying; world_ is made anew then.
    previousWorld_.swap(world_);
}

// Appends to hits and sorts only what it added; earlier entries stay in place. Equal distances
// keep collider list order.
void Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                         std::vector<RaycastHit>& hits) const {
    std::size_t first = hits.size();
    for (Collider* c : colliders_) {
        if (!c->raycastTarget) continue;
        // The mask keeps the shift within 32 bits: layer 33 is tested as layer 1.
        if (!(layerMask & (1u << (c->gameObject()->layer & 31)))) continue;
        float d;
        if (c->Raycast(ray, maxDistance, d)) {
            RaycastHit h;
            h.gameObject = c->gameObject();
            h.collider = c;
            h.distance = d;
            h.worldPosition = ray.GetPoint(d);
            hits.push_back(h);
        }
    }
    std::stable_sort(
        hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
        [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Leaves `hit` untouched when nothing is struck.
bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    RaycastAll(ray, maxDistance, layerMask, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// Ignores layers, isTrigger and raycastTarget, and returns colliders in list order, not by
// distance.
std::vector<Collider*> Physics::OverlapSphere(vec3 center, float radius) const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_) {
        if (auto* s = ComponentAs<SphereCollider>(c)) {
            float r = s->worldRadius() + radius;
            vec3 d = s->worldCenter() - center;
            if (glm::dot(d, d) <= r * r) out.push_back(c);
        } else if (auto* b = ComponentAs<BoxCollider>(c)) {
            vec3 d = b->ClosestPoint(center) - center;
            if (glm::dot(d, d) <= radius * radius) out.push_back(c);
        }
    }
    return out;
}

}  // namespace eng
