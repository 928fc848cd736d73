/*
 * Derives a rect's size, corners and pivot position from its anchors and offsets and the parent's
 * rect. A size query climbs from parent to parent until one has no parent rect, where sizeDelta is
 * the size itself. ApplyPosition is the step that carries the result into the transform, so after
 * fields change it has to run before world corners match them. FindParts separately records which
 * layout components sit on the object.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace eng {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? Of(*p->gameObject()) : nullptr;
}

vec2 RectTransform::size() const {
    const RectTransform* p = parentRect();
    return p ? SizeIn(p->size()) : sizeDelta;
}

Rect RectTransform::rect() const {
    return RectOf(size(), pivot);
}

void RectTransform::GetLocalCorners(vec3 out[4]) const {
    Rect r = rect();
    out[0] = vec3(r.x, r.y, 0.0f);
    out[1] = vec3(r.x, r.y + r.height, 0.0f);
    out[2] = vec3(r.x + r.width, r.y + r.height, 0.0f);
    out[3] = vec3(r.x + r.width, r.y, 0.0f);
}

void RectTransform::GetWorldCorners(vec3 out[4]) const {
    GetLocalCorners(out);
    mat4 m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        out[i] = vec3(m * vec4(out[i], 1.0f));
}

vec2 RectTransform::LocalPivotPosition() const {
    const RectTransform* p = parentRect();
    // With no parent rect there is nothing to anchor to, so the transform's own position counts.
    if (!p) return vec2(transform().localPosition);
    return PivotPositionIn(p->rect());
}

void RectTransform::ApplyPosition() {
    if (!parentRect()) return;
    vec2 p = LocalPivotPosition();
    Transform& t = transform();
    t.localPosition.x = p.x;
    // z is left alone, so a depth set on the transform survives layout.
    t.localPosition.y = p.y;
}

// Here min is the lower-left corner's offset from anchorMin and max the upper-right corner's from
// anchorMax. With (10, 10), (-10, -10) and a centred pivot, sizeDelta is (-20, -20) and
// anchoredPosition (0, 0).
void RectTransform::SetOffsets(vec2 min, vec2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    const RectTransform* p = parentRect();
    SetSizeInParent(axis, s, p ? p->size() : vec2(0.0f));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    anchorMin[axis] = anchorMax[axis] = a;
    sizeDelta[axis] = s;
    // The pivot is what gets positioned, so its distance from the chosen edge is added to the
    // inset. Inset 10, size 100 and pivot 0.5 give 60 from the left edge and -60 from the right.
    anchoredPosition[axis] = end ? -inset - s * (1.0f - pivot[axis]) : inset + s * pivot[axis];
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = vec2(0.0f);
    anchorMax = vec2(1.0f);
    // Arguments are insets pointing inward, so right and top change sign to become offsets from
    // the far corner.
    SetOffsets(vec2(left, bottom), vec2(-right, -top));
}

void RectTransform::SetFixed(vec2 anchor, vec2 pivotPoint, vec2 position, vec2 fixedSize) {
    // With both anchors at one point the parent's size adds nothing, so sizeDelta is the full
    // size.
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = fixedSize;
}

// Packs the presence of five component kinds into bits and stores the object's component-list
// change count beside them, so the kept bits can be matched to the list they were read from.
std::uint8_t RectTransform::FindParts() const {
    const GameObject* go = gameObject();
    parts_ = static_cast<std::uint8_t>((go->GetComponent<ContentSizeFitter>() ? kFitter : 0) |
                                       (go->GetComponent<LayoutGroup>() ? kGroup : 0) |
                                       (go->GetComponent<LayoutElement>() ? kElement : 0) |
                                       (go->GetComponent<Text>() ? kText : 0) |
                                       (go->GetComponent<CanvasGroup>() ? kCanvasGroup : 0));
    partsListChanges_ = go->componentListChanges();
    partsKept_ = true;
    return parts_;
}

ContentSizeFitter* RectTransform::FindFitter() const {
    return gameObject()->GetComponent<ContentSizeFitter>();
}
LayoutGroup* RectTransform::FindGroup() const {
    return gameObject()->GetComponent<LayoutGroup>();
}
LayoutElement* RectTransform::FindElement() const {
    return gameObject()->GetComponent<LayoutElement>();
}
Text* RectTransform::FindText() const {
    return gameObject()->GetComponent<Text>();
}

}  // namespace eng
