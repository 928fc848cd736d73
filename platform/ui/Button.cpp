/*
 * Sends pointer clicks and clicks from code through the same test before onClick fires.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace eng
