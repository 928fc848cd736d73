/*
 * Derives world placement from the local fields by walking up the parent chain, and keeps the
 * resulting matrices together with the values they were made from. Readers of the world matrix go
 * through WorldStillHolds, which compares those values with the current ones and lets MakeWorld
 * run only after a difference. World setters convert their argument into the parent's space and
 * write the local fields, so the next read notices the change by itself. The hierarchy methods
 * keep parent_, the child lists and the engine's list of roots in step.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {

mat4 Transform::localMatrix() const {
    // Kept with the fields it was made from; a world matrix made again up a chain of parents
    // that stand still then costs only the products.
    if (localKept_ &&
        std::memcmp(&localPosition, &localFrom_.position, sizeof localPosition) == 0 &&
        std::memcmp(&localRotation, &localFrom_.rotation, sizeof localRotation) == 0 &&
        std::memcmp(&localScale, &localFrom_.scale, sizeof localScale) == 0)
        return local_;
    mat4 m = glm::translate(mat4(1.0f), localPosition);
    m = m * glm::mat4_cast(localRotation);
    local_ = glm::scale(m, localScale);
    localFrom_ = {this, localPosition, localRotation, localScale};
    localKept_ = true;
    return local_;
}

// Walks the recorded chain and the live one side by side, from this transform up. A chain that
// became shorter or has another parent fails inside the loop; one that gained a parent above the
// old root fails at the last line, where t is not null.
bool Transform::WorldStillHolds() const {
    if (!worldKept_) return false;
    const Transform* t = this;
    for (const Placement& p : worldFrom_) {
        if (t != p.transform ||
            std::memcmp(&t->localPosition, &p.position, sizeof p.position) != 0 ||
            std::memcmp(&t->localRotation, &p.rotation, sizeof p.rotation) != 0 ||
            std::memcmp(&t->localScale, &p.scale, sizeof p.scale) != 0)
            return false;
        t = t->parent_;
    }
    return t == nullptr;
}

mat4 Transform::localToWorldMatrix() const {
    if (!WorldStillHolds()) MakeWorld();
    return world_;
}

std::uint32_t Transform::worldVersion() const {
    if (!WorldStillHolds()) MakeWorld();
    return worldVersion_;
}

void Transform::MakeWorld() const {
    // Made from the transform up, in this order, as it always was: the same bits every time.
    worldFrom_.clear();
    worldFrom_.push_back({this, localPosition, localRotation, localScale});
    mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) {
        // Each parent multiplies from the left, so the innermost placement applies first: a child
        // at x = 1 under a parent at x = 10 with scale 2 ends up at x = 12.
        m = p->localMatrix() * m;
        worldFrom_.push_back({p, p->localPosition, p->localRotation, p->localScale});
    }
    world_ = m;
    worldKept_ = true;
    // The inverse is only marked stale here and is computed when worldToLocalMatrix next needs it.
    inverseKept_ = false;
    ++worldVersion_;
}

mat4 Transform::worldToLocalMatrix() const {
    // Must come before the test of inverseKept_, since making the world matrix again clears that
    // flag.
    const mat4 world = localToWorldMatrix();
    if (!inverseKept_) {
        worldInverse_ = glm::inverse(world);
        inverseKept_ = true;
    }
    return worldInverse_;
}

// Uses the parent's matrix alone, so this transform's own rotation and scale play no part.
vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return vec3(parent_->localToWorldMatrix() * vec4(localPosition, 1.0f));
}

void Transform::SetPosition(vec3 p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    // Needs a parent matrix that can be inverted, so no scale of zero up the chain.
    localPosition = parent_->InverseTransformPoint(p);
}

quat Transform::rotation() const {
    quat q = localRotation;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(quat q) {
    if (!parent_) {
        localRotation = q;
        return;
    }
    // Solves parent * local = q for local: about one shared axis, a wanted 90 degrees under a
    // parent at 30 gives 60.
    localRotation = glm::inverse(parent_->rotation()) * q;
}

// Multiplies the scales per axis and ignores rotations, so it is exact only where no rotation
// mixes axes that are scaled differently.
vec3 Transform::lossyScale() const {
    vec3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale;
    return s;
}

vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}
void Transform::SetEulerAngles(vec3 e) {
    SetRotation(Euler(e));
}
vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation));
}
void Transform::SetLocalEulerAngles(vec3 e) {
    localRotation = Euler(e);
}

vec3 Transform::forward() const {
    return rotation() * vec3(0, 0, 1);
}
vec3 Transform::up() const {
    return rotation() * vec3(0, 1, 0);
}
vec3 Transform::right() const {
    return rotation() * vec3(1, 0, 0);
}

vec3 Transform::TransformPoint(vec3 p) const {
    return vec3(localToWorldMatrix() * vec4(p, 1.0f));
}
vec3 Transform::InverseTransformPoint(vec3 p) const {
    return vec3(worldToLocalMatrix() * vec4(p, 1.0f));
}
// Rotation only, so the length is kept; TransformVector also applies scale, and TransformPoint
// applies translation as well.
vec3 Transform::TransformDirection(vec3 d) const {
    return rotation() * d;
}
vec3 Transform::InverseTransformDirection(vec3 d) const {
    return glm::inverse(rotation()) * d;
}
vec3 Transform::TransformVector(vec3 v) const {
    return vec3(localToWorldMatrix() * vec4(v, 0.0f));
}
vec3 Transform::InverseTransformVector(vec3 v) const {
    return vec3(worldToLocalMatrix() * vec4(v, 0.0f));
}

void Transform::Translate(vec3 d, Space space) {
    if (space == Space::World)
        SetPosition(position() + d);
    else
        SetPosition(position() + TransformDirection(d));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(vec3 e, Space space) {
    quat q = Euler(e);
    if (space == Space::Self)
        localRotation = localRotation * q;
    else
        SetRotation(q * rotation());
}

// Turns both the offset from the point and the orientation. The axis must not be zero, as it is
// normalized. About the origin and the y axis, 90 degrees take (1, 0, 0) to (0, 0, -1).
void Transform::RotateAround(vec3 point, vec3 axis, float degrees) {
    quat q = glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
    vec3 p = position();
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(vec3 target, vec3 worldUp) {
    vec3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list =
        parent_ ? &parent_->children_ : owner_->engine().RootList(owner_);
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list =
        parent_ ? &parent_->children_ : owner_->engine().RootList(owner_);
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the removal, so index is the final position: in A, B, C, moving A to 1 gives
    // B, A, C. SetAsLastSibling relies on this clamp with its huge index.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
    owner_->engine().HierarchyChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Also true for the transform itself, which is how SetParent refuses to make an object its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Takes the first direct child that matches each name and does not search deeper. An empty path or
// a missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

std::string Transform::Path() const {
    if (!parent_) return owner_->name;
    return parent_->Path() + "/" + owner_->name;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    vec3 wp{}, ws{};
    quat wr{};
    // Read before any relinking, because afterwards the same calls would answer for the new
    // parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    bool wasActive = owner_->activeInHierarchy();
    Engine& engine = owner_->engine();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else {
        engine.RemoveRoot(owner_);
    }
    parent_ = newParent;
    owner_->engine().HierarchyChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        owner_->AdoptContainer(parent_->owner_);
    } else {
        engine.AddRoot(owner_);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        vec3 ps = parent_ ? parent_->lossyScale() : vec3(1.0f);
        // Undoes the new parent's scale: a world scale of 3 under 2 becomes 1.5. An axis on which
        // the parent is zero gets 0 instead of a division by zero.
        localScale = vec3(ps.x != 0 ? ws.x / ps.x : 0.0f, ps.y != 0 ? ws.y / ps.y : 0.0f,
                          ps.z != 0 ? ws.z / ps.z : 0.0f);
    }
    bool nowActive = owner_->activeInHierarchy();
    if (wasActive != nowActive) owner_->PropagateActive(nowActive);
}

}  // namespace eng
