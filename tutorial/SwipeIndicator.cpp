/*
 * Each update samples the curve at the game time and places the object that fraction of the way
 * from the start anchor to the end anchor.
 */
#include "tutorial/SwipeIndicator.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"

void SwipeIndicator::References(eng::ReferenceVisitor& refs) {
    refs(startAnchor, endAnchor);
}

void SwipeIndicator::Update() {
    if (!startAnchor || !endAnchor) return;
    const float f = mergeAnimation.Evaluate(static_cast<float>(eng::Time::time()));
    auto* self = GetComponent<eng::RectTransform>();
    auto* a = startAnchor->gameObject()->GetComponent<eng::RectTransform>();
    auto* b = endAnchor->gameObject()->GetComponent<eng::RectTransform>();
    if (self && a && b) {
        // With anchors at x 100 and 300 and f at 0.25, the pointer stands at x 150.
        self->anchoredPosition =
            a->anchoredPosition + (b->anchoredPosition - a->anchoredPosition) * f;
        return;
    }
    // Reached when one of the three has no RectTransform.
    const eng::vec3 from = startAnchor->position(), to = endAnchor->position();
    transform().SetPosition(from + (to - from) * f);
}
