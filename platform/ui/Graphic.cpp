/*
 * Gives drawn elements their shared basics: a guaranteed rect, found once and then cached, and the
 * final colour and root canvas worked out from the ancestors on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {

void Graphic::OnCloned() {
    // Cleared so that the copy looks up its own rect; -1 marks that no layout pass has ordered it
    // yet.
    rect_.Reset(nullptr);
    drawOrder_ = -1;
}

void Graphic::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* r = rect_.get()) return r;
    rect_.Reset(gameObject()->GetComponent<RectTransform>());
    return rect_.get();
}

vec4 Graphic::EffectiveColor() const {
    vec4 c = color * stateTint;
    c.w *= CanvasGroup::AlphaOf(*gameObject());
    return c;
}

Canvas* Graphic::canvas() const {
    // The last hit on the way up wins, which is the outermost canvas.
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void Graphic::GetWorldCorners(vec3 out[4]) const {
    if (RectTransform* r = rectTransform()) {
        r->GetWorldCorners(out);
        return;
    }
    // Without a rect all four corners collapse to the object's position.
    vec3 p = transform().position();
    for (int i = 0; i < 4; ++i)
        out[i] = p;
}

}  // namespace eng
