#pragma once
// Scrolls its content inside its viewport, by wheel and by drag, kept within bounds, gliding on
// a little after a drag. The content is a child of the viewport (the usual set-up), moved
// through its anchoredPosition.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Event.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace eng {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENG_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // own rect when unset
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 40.0f;
    Event<vec2> onValueChanged;

    // 0..1 per axis: x 0 = left end shown, y 1 = top shown.
    vec2 normalizedPosition() const;
    void SetNormalizedPosition(vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = vec2(0.0f); }
    bool dragging() const { return dragging_; }
    RectTransform* viewRect() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void References(ReferenceVisitor& refs) override;
    void OnCloned() override;

private:
    // Content and view bounds in the viewport's local space.
    bool Bounds(vec2& contentMin, vec2& contentMax, vec2& viewMin, vec2& viewMax) const;
    // The content position nearest to `pos` that keeps the content within bounds.
    vec2 Clamp(vec2 pos) const;
    void SetContentPosition(vec2 pos);
    bool PointerLocal(const PointerEventData& e, vec2& local) const;

    bool dragging_ = false;
    vec2 pointerStart_{0.0f};
    vec2 contentStart_{0.0f};
    vec2 velocity_{0.0f};
    vec2 lastDragPosition_{0.0f};
};

}  // namespace eng
