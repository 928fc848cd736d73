#pragma once
// Trigger volumes (spheres and boxes) and ray casts against them. Overlaps are computed once a
// frame; a pair that starts overlapping raises OnTriggerEnter on every component of both
// objects, a pair that stops raises OnTriggerExit. A collider that is switched off or
// destroyed leaves its pairs without an exit event.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/MathUtil.h"

namespace eng {

class Engine;

class Collider : public Component {
public:
    bool isTrigger = true;
    bool raycastTarget = true;  // hit by pointer rays
    vec3 center{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual bool Raycast(const Ray& ray, float maxDistance, float& distance) const = 0;
    vec3 worldCenter() const { return transform().TransformPoint(center); }
};

class SphereCollider final : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    float worldRadius() const;
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const override;
};

class BoxCollider final : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    vec3 size{1.0f};
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const override;
    // Closest point of the box to p, in world space.
    vec3 ClosestPoint(vec3 p) const;
};

// A collider's placement in the world, read once a frame so that every pair it is tested in
// uses the same numbers without walking its transform chain again.
struct ColliderWorld {
    Collider* collider = nullptr;
    bool sphere = false;
    // Sphere: its world centre and radius. Box: the centre of the box and its corner's
    // distance, for the broad phase only.
    vec3 center{0.0f};
    float radius = 0.0f;
    // Box only.
    mat4 toWorld{1.0f};
    vec3 axis[3]{};
    vec3 half{0.0f};
    // No point of the collider lies further than this from `center` (infinite if unknown).
    float bound = 0.0f;
    // Extent along x, padded a little so that rounding never hides a touching pair.
    float minX = 0.0f, maxX = 0.0f;
    // The collider's own fields that the tests read.
    vec3 localCenter{0.0f}, localSize{0.0f};
    float localRadius = 0.0f;
    bool trigger = false;
    // The transform it was read from, and that transform's world version then.
    const Transform* placedBy = nullptr;
    std::uint32_t placedVersion = 0;

    // Whether `c` would be read as this again: the same collider, fields and placement.
    // `version` is c's transform's world version now.
    bool StillDescribes(const Collider& c, std::uint32_t version) const;

    static ColliderWorld Of(Collider& c);
    static ColliderWorld Of(Collider& c, std::uint32_t version);
    static bool Overlaps(const ColliderWorld& a, const ColliderWorld& b);
    // Every number a test of this collider reads is the same, bit for bit.
    static bool SamePlacement(const ColliderWorld& a, const ColliderWorld& b);
};

class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    void Register(Collider* c);
    void Unregister(Collider* c);
    void UpdateOverlaps();
    void Reset();
    static bool Overlaps(const Collider& a, const Collider& b);
    // Nearest first; only colliders on layers in layerMask with raycastTarget set.
    void RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                    std::vector<RaycastHit>& hits) const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = 0xffffffffu) const;
    std::vector<Collider*> OverlapSphere(vec3 center, float radius) const;
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool AreOverlapping(const Collider* a, const Collider* b) const;

private:
    Engine& engine_;
    std::vector<Collider*> colliders_;
    // Last frame's touching pairs (lower address first) in the order their events were raised,
    // and the same pairs sorted, for lookups that stay logarithmic when many triggers touch.
    std::vector<std::pair<Collider*, Collider*>> pairs_, sortedPairs_;
    // Kept between frames so that steady play does not allocate.
    std::vector<std::pair<Collider*, Collider*>> scratch_, sortedScratch_, entered_, exited_;
    std::vector<ColliderWorld> world_;
    // Last frame's placements, in the order of colliders_ as it was then. A pair of colliders
    // that both stand exactly where they stood overlaps now as it did then, so its test is
    // not made again (boxes side by side in a grid cost the most and never move).
    std::vector<ColliderWorld> previousWorld_;
    std::vector<char> unchanged_;
    bool listChanged_ = true;
    std::vector<std::uint32_t> byMinX_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> touching_;
    std::vector<Ref<Component>> notified_;
};

}  // namespace eng
