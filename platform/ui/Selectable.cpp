/*
 * Derives one state from interactability and the pointer flags and writes its colour to the target
 * graphic's stateTint. Pointer handlers update the flags and call ApplyState at once; LateUpdate
 * applies it again each frame, which picks up changes that raise no event here, such as a direct
 * write to interactable or colors.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && groups_.Interactable(*gameObject());
}

Selectable::State Selectable::currentState() const {
    // The order is the priority: a pressed control that is also hovered shows Pressed, and
    // Disabled beats both.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Otherwise enabling the control again could show a press that began before it was disabled.
    if (!value) pressed_ = false;
    ApplyState();
}

void Selectable::Awake() {
    pressed_ = hovered_ = false;
    // A target that is already set is kept.
    if (!targetGraphic) targetGraphic.Reset(gameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    ApplyState();
}

void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyState();
}

void Selectable::LateUpdate() {
    ApplyState();
}

void Selectable::References(ReferenceVisitor& refs) {
    refs(targetGraphic);
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    vec4 c = colors.normalColor;
    switch (currentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too: an alpha of 0.5 times 2 gives 1.
    g->stateTint = c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Released without asking IsInteractable, so a control disabled during a press doesn't stay
    // pressed.
    pressed_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyState();
}

}  // namespace eng
