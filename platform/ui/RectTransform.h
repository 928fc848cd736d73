#pragma once
// The rectangle of an interface element, relative to its parent's rectangle.
//
// Anchors are fractions of the parent rect; the element's size is the anchored span plus
// sizeDelta; its pivot point sits at anchoredPosition from the pivot-weighted anchor point.
// rect() always follows the fields (it reads the parent chain); the layout pass (Canvas) turns
// the fields into Transform.localPosition, so world corners are current after a pass.
// An element without a RectTransform parent (a canvas root, or under a plain 3D object) has
// size sizeDelta and keeps the position it is given.
#include <cstddef>
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"

namespace eng {

class CanvasGroup;
class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;
class Text;

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    vec2 min() const { return {x, y}; }
    vec2 max() const { return {x + width, y + height}; }
    vec2 size() const { return {width, height}; }
    vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform final : public Component {
    ENG_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 anchoredPosition{0.0f};
    vec2 sizeDelta{100.0f, 100.0f};

    // x, y, width, height in local space, relative to the pivot.
    Rect rect() const;
    vec2 size() const;
    // The size inside a parent rect `parentSize` long (what size() reads up the chain).
    vec2 SizeIn(vec2 parentSize) const { return sizeDelta + parentSize * (anchorMax - anchorMin); }
    // The rect of an element `size` long pivoted at `pivotPoint`.
    static Rect RectOf(vec2 size, vec2 pivotPoint) {
        return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
    }
    // The parent's rect, or null when the parent has no RectTransform.
    RectTransform* parentRect() const;
    // The rect of `go` as GetComponent finds it, looked for first where objects hold it.
    static RectTransform* Of(const GameObject& go) {
        Component* first = go.GetComponent<Component>();
        if (first && first->typeId() == detail::ComponentTypeId<RectTransform>())
            return static_cast<RectTransform*>(first);
        return go.GetComponent<RectTransform>();
    }

    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(vec3 out[4]) const;
    void GetWorldCorners(vec3 out[4]) const;
    // The pivot's position in the parent's local space that the fields ask for.
    vec2 LocalPivotPosition() const;
    // The same inside a parent whose rect is `parent`.
    vec2 PivotPositionIn(const Rect& parent) const {
        vec2 aMin = parent.min() + parent.size() * anchorMin;
        vec2 aMax = parent.min() + parent.size() * anchorMax;
        return aMin + (aMax - aMin) * pivot + anchoredPosition;
    }
    // Writes LocalPivotPosition into Transform.localPosition (keeping z); no-op without a rect
    // parent. The layout pass calls it for every element.
    void ApplyPosition();

    // Edges relative to the anchors (lower-left and upper-right corners).
    vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    vec2 offsetMax() const { return anchoredPosition + sizeDelta * (vec2(1.0f) - pivot); }
    void SetOffsets(vec2 min, vec2 max);

    // Makes the rect `size` long along `axis` whatever the anchors; the pivot stays put.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The same inside a parent `parentSize` long (zero without a rect parent).
    void SetSizeInParent(Axis axis, float size, vec2 parentSize) {
        int i = static_cast<int>(axis);
        sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
    }
    // Anchors to one parent edge, `inset` from it, `size` long across it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Fill the parent, inset by the given margins.
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // A fixed size at one anchor point of the parent.
    void SetFixed(vec2 anchor, vec2 pivotPoint, vec2 position, vec2 fixedSize);
    void SetFixed(vec2 anchor, vec2 position, vec2 fixedSize) {
        SetFixed(anchor, anchor, position, fixedSize);
    }

    // A local point (relative to the pivot) inside the rect.
    bool ContainsLocal(vec2 p) const { return rect().Contains(p); }

    // The layout parts of this element's object, as GetComponent finds them. Which kinds the
    // object holds at all is kept until its component list changes, so that the layout pass
    // looks only for what is there.
    ContentSizeFitter* sizeFitter() const { return Parts() & kFitter ? FindFitter() : nullptr; }
    LayoutGroup* layoutGroup() const { return Parts() & kGroup ? FindGroup() : nullptr; }
    LayoutElement* layoutElement() const { return Parts() & kElement ? FindElement() : nullptr; }
    Text* text() const { return Parts() & kText ? FindText() : nullptr; }
    // Whether the object may hold a CanvasGroup (false: it holds none).
    bool mayHoldCanvasGroup() const { return (Parts() & kCanvasGroup) != 0; }
    // The two the layout pass asks every element for, with one look at the list.
    struct LayoutParts {
        ContentSizeFitter* fitter;
        LayoutGroup* group;
    };
    LayoutParts layoutParts() const {
        std::uint8_t parts = Parts();
        return {parts & kFitter ? FindFitter() : nullptr, parts & kGroup ? FindGroup() : nullptr};
    }

    // A clone counts its own object's list.
    void OnCloned() override { partsKept_ = false; }

private:
    enum Part : std::uint8_t {
        kFitter = 1,
        kGroup = 2,
        kElement = 4,
        kText = 8,
        kCanvasGroup = 16
    };
    std::uint8_t Parts() const {
        if (partsKept_ && partsListChanges_ == gameObject()->componentListChanges()) return parts_;
        return FindParts();
    }
    std::uint8_t FindParts() const;
    // A kind the object held may have been destroyed since: those are looked up every time.
    ContentSizeFitter* FindFitter() const;
    LayoutGroup* FindGroup() const;
    LayoutElement* FindElement() const;
    Text* FindText() const;

    // The object's count of list changes when parts_ was found.
    mutable std::uint32_t partsListChanges_ = 0;
    mutable bool partsKept_ = false;
    mutable std::uint8_t parts_ = 0;
};

}  // namespace eng
