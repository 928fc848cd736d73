/*
 * Turns drags, wheel steps and normalized positions into values of the content's anchoredPosition.
 * Each of these paths works out a wished position, passes it through Clamp and hands the result to
 * SetContentPosition, which writes the field and raises onValueChanged. Bounds supplies the
 * measurements in viewport space, and ParentToView the scale that converts distances back to the
 * units of the content's parent. LateUpdate does the part that depends on time: it samples
 * velocity during a drag, glides afterwards and otherwise clamps again.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"

namespace eng {

namespace {
// Viewport units per content-parent unit along each axis (1 in the usual set-up).
vec2 ParentToView(const RectTransform& content, const RectTransform& view) {
    const Transform* parent = content.transform().parent();
    if (!parent) return vec2(1.0f);
    // The lengths of the transformed unit axes give the scale. With a factor of 2, a drag of 10
    // viewport units is 5 units of anchoredPosition.
    vec3 x = view.transform().InverseTransformVector(parent->TransformVector(vec3(1, 0, 0)));
    vec3 y = view.transform().InverseTransformVector(parent->TransformVector(vec3(0, 1, 0)));
    vec2 k(glm::length(x), glm::length(y));
    // Callers divide by k, so a collapsed axis falls back to 1. The negated test also catches NaN.
    if (!(k.x > 1e-6f)) k.x = 1.0f;
    if (!(k.y > 1e-6f)) k.y = 1.0f;
    return k;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::References(ReferenceVisitor& refs) {
    refs(content, viewport);
}

// A drag or glide under way on the source must not carry on in the copy. The start points can
// stay, since they are read only while dragging_ is set, and OnBeginDrag writes them anew.
void ScrollRect::OnCloned() {
    dragging_ = false;
    velocity_ = vec2(0.0f);
}

// On false the four outputs are left unwritten, so callers must test the result before reading
// them.
bool ScrollRect::Bounds(vec2& cMin, vec2& cMax, vec2& vMin, vec2& vMax) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return false;
    // From the content's fields, not its transform: the layout pass may not have run since
    // they changed.
    const Transform& ct = c->transform();
    mat4 local = glm::translate(mat4(1.0f), vec3(c->LocalPivotPosition(), ct.localPosition.z)) *
                 glm::mat4_cast(ct.localRotation) * glm::scale(mat4(1.0f), ct.localScale);
    const Transform* parent = ct.parent();
    const Transform& vt = v->transform();
    mat4 toView = local;
    // When the viewport is the direct parent, the local matrix already ends in viewport space and
    // the world matrices aren't needed.
    if (parent && parent != &vt)
        toView = vt.worldToLocalMatrix() * parent->localToWorldMatrix() * local;
    vec3 corners[4];
    c->GetLocalCorners(corners);
    // The limits start inverted so that the first corner replaces both. All four corners count
    // because a rotated content can have its extremes at any of them.
    cMin = vec2(std::numeric_limits<float>::max());
    cMax = vec2(-std::numeric_limits<float>::max());
    for (const vec3& corner : corners) {
        vec2 p(toView * vec4(corner, 1.0f));
        cMin = glm::min(cMin, p);
        cMax = glm::max(cMax, p);
    }
    Rect r = v->rect();
    vMin = r.min();
    vMax = r.max();
    return true;
}

// Predicts where the bounds would land by shifting the current ones, without moving the content.
// With the view at -100..0, content at -300..0, k = 1 and a move of -20, the content would span
// -320..-20; its top falls 20 short, so 20 is added back.
vec2 ScrollRect::Clamp(vec2 pos) const {
    RectTransform* c = content.get();
    vec2 cMin, cMax, vMin, vMax;
    if (!c || !Bounds(cMin, cMax, vMin, vMax)) return pos;
    vec2 k = ParentToView(*c, *viewRect());
    vec2 current = c->anchoredPosition;
    bool enabledAxis[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabledAxis[a]) {
            // A switched-off axis keeps its present position whatever the caller asked for.
            pos[a] = current[a];
            continue;
        }
        float d = (pos[a] - current[a]) * k[a];
        float lo = cMin[a] + d, hi = cMax[a] + d;
        float offset = 0.0f;
        if (hi - lo <= vMax[a] - vMin[a]) {
            // Content that fits stays at the start: the left end, or the top.
            offset = a == 0 ? vMin[a] - lo : vMax[a] - hi;
        } else if (lo > vMin[a]) {
            offset = vMin[a] - lo;
        } else if (hi < vMax[a]) {
            offset = vMax[a] - hi;
        }
        pos[a] += offset / k[a];
    }
    return pos;
}

// The equality test keeps listeners quiet when nothing moves, as in LateUpdate's clamp on idle
// frames. ApplyPosition moves the transform without waiting for the layout pass, and the
// normalized position is read after the write so that listeners get the new one.
void ScrollRect::SetContentPosition(vec2 pos) {
    RectTransform* c = content.get();
    if (!c || c->anchoredPosition == pos) return;
    c->anchoredPosition = pos;
    c->ApplyPosition();
    onValueChanged.Invoke(normalizedPosition());
}

vec2 ScrollRect::normalizedPosition() const {
    vec2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return vec2(0.0f, 1.0f);
    vec2 n(0.0f, 1.0f);
    for (int a = 0; a < 2; ++a) {
        // The length of content that doesn't fit in the view. With the view at 0..100 and content
        // at -50..250, 200 is hidden and the result is 50 / 200 = 0.25.
        float hidden = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        if (hidden > 1e-4f) n[a] = Clamp01((vMin[a] - cMin[a]) / hidden);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(vec2 p) {
    RectTransform* c = content.get();
    vec2 cMin, cMax, vMin, vMax;
    if (!c || !Bounds(cMin, cMax, vMin, vMax)) return;
    vec2 k = ParentToView(*c, *viewRect());
    vec2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        float hidden = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        if (hidden <= 0.0f) continue;
        // The inverse of normalizedPosition: 0.25 of 200 hidden puts the content's lower edge 50
        // below the view's. Axes with nothing hidden are left to Clamp, which aligns them to their
        // start.
        float targetMin = vMin[a] - Clamp01(p[a]) * hidden;
        pos[a] += (targetMin - cMin[a]) / k[a];
    }
    velocity_ = vec2(0.0f);
    SetContentPosition(Clamp(pos));
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition(vec2(normalizedPosition().x, y));
}

bool ScrollRect::PointerLocal(const PointerEventData& e, vec2& local) const {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    RectTransform* v = viewRect();
    if (!canvas || !v) return false;
    // The point is taken in the viewport's space, which stays put while the content moves, so
    // scrolling doesn't feed back into the drag.
    return canvas->rootCanvas()->ScreenPointToLocal(*v, e.position, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    // From where the press began, so the content keeps pace with the finger through the
    // drag threshold.
    PointerEventData start = e;
    start.position = e.pressPosition;
    vec2 local;
    if (!PointerLocal(start, local)) return;
    // Set only once the press point has been converted; otherwise OnDrag would work from stale
    // start points.
    dragging_ = true;
    pointerStart_ = local;
    contentStart_ = c->anchoredPosition;
    lastDragPosition_ = c->anchoredPosition;
    velocity_ = vec2(0.0f);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    vec2 local;
    if (!PointerLocal(e, local)) return;
    vec2 k = ParentToView(*c, *viewRect());
    // Computed from the start of the drag rather than summed from steps, so a pointer that
    // overshoots a bound must come back to where it crossed it before the content moves again.
    vec2 pos = contentStart_ + (local - pointerStart_) / k;
    SetContentPosition(Clamp(pos));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept: LateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    vec2 d = e.scrollDelta;
    // Wheel up shows what is above; a vertical wheel scrolls a list that only goes sideways.
    vec2 pos = c->anchoredPosition;
    if (vertical) pos.y -= d.y * scrollSensitivity;
    // With vertical off, the larger wheel component wins: a delta of (0, 1) at sensitivity 40
    // raises pos.x by 40.
    if (horizontal)
        pos.x -= (vertical || std::fabs(d.x) > std::fabs(d.y) ? d.x : -d.y) * scrollSensitivity;
    velocity_ = vec2(0.0f);
    SetContentPosition(Clamp(pos));
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        if (dt > 0.0f) {
            vec2 now = (c->anchoredPosition - lastDragPosition_) / dt;
            // Blends in the newest sample by frame time, a fifth of it at 0.02 s, which evens out
            // jitter and lets the velocity fade while the pointer rests.
            velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * 10.0f));
        }
    } else if (inertia && (velocity_.x != 0.0f || velocity_.y != 0.0f) && dt > 0.0f) {
        // The power makes the decay independent of frame rate: two frames of 0.5 s leave the same
        // fraction as one of 1 s.
        velocity_ *= std::pow(decelerationRate, dt);
        // Exponential decay never quite reaches zero, so slow gliding is cut off here.
        if (glm::length(velocity_) < 1.0f) velocity_ = vec2(0.0f);
        vec2 pos = c->anchoredPosition + velocity_ * dt;
        vec2 clamped = Clamp(pos);
        // Only the axis that hit a bound loses its speed; the other glides on.
        for (int a = 0; a < 2; ++a)
            if (clamped[a] != pos[a]) velocity_[a] = 0.0f;
        SetContentPosition(clamped);
    } else {
        // Content that changed size is brought back within bounds.
        velocity_ = vec2(0.0f);
        SetContentPosition(Clamp(c->anchoredPosition));
    }
    lastDragPosition_ = c->anchoredPosition;
}

void ScrollRect::OnDisable() {
    // Later OnDrag calls are ignored until a new drag begins, and no old glide resumes on
    // enabling.
    dragging_ = false;
    velocity_ = vec2(0.0f);
}

}  // namespace eng
