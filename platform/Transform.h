#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MathUtil.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale relative to the parent, plus the ordered child list.
class Transform {
public:
    vec3 localPosition{0.0f};
    quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 localScale{1.0f};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays is true.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;

    mat4 localMatrix() const;
    mat4 localToWorldMatrix() const;
    // Moves each time the world matrix is made again: while it stays, the whole chain stands
    // where it stood, bit for bit.
    std::uint32_t worldVersion() const;
    // The world matrix that worldVersion() has just answered `version` for, without looking up
    // the chain again.
    const mat4& worldMatrixAt([[maybe_unused]] std::uint32_t version) const {
        assert(version == worldVersion_ && worldKept_);
        return world_;
    }
    mat4 worldToLocalMatrix() const;

    vec3 position() const;
    void SetPosition(vec3 p);
    quat rotation() const;
    void SetRotation(quat q);
    vec3 lossyScale() const;
    vec3 eulerAngles() const;
    void SetEulerAngles(vec3 e);
    vec3 localEulerAngles() const;
    void SetLocalEulerAngles(vec3 e);

    vec3 forward() const;
    vec3 up() const;
    vec3 right() const;

    vec3 TransformPoint(vec3 p) const;
    vec3 InverseTransformPoint(vec3 p) const;
    vec3 TransformDirection(vec3 d) const;
    vec3 InverseTransformDirection(vec3 d) const;
    vec3 TransformVector(vec3 v) const;
    vec3 InverseTransformVector(vec3 v) const;

    void Translate(vec3 d, Space space = Space::Self);
    void Rotate(vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(vec3 point, vec3 axis, float degrees);
    void LookAt(vec3 target, vec3 worldUp = vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class Engine;
    // The world matrix is kept with the local placement of every transform up the chain that
    // it was made from: while all of them read the same (bit for bit) and the chain is the same,
    // the kept matrix is the one the chain would give again, and it is answered without any
    // matrix being made. The public fields may be written anywhere, so a change is found by
    // looking rather than by a flag that every writer would have to raise.
    struct Placement {
        const Transform* transform;
        vec3 position;
        quat rotation;
        vec3 scale;
    };
    bool WorldStillHolds() const;
    void MakeWorld() const;

    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable std::vector<Placement> worldFrom_;
    mutable mat4 world_{1.0f};
    mutable mat4 worldInverse_{1.0f};
    mutable Placement localFrom_{};
    mutable mat4 local_{1.0f};
    mutable bool localKept_ = false;
    mutable bool worldKept_ = false;
    mutable bool inverseKept_ = false;
    mutable std::uint32_t worldVersion_ = 0;
};

}  // namespace eng
