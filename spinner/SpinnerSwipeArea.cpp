#include "spinner/SpinnerSwipeArea.h"

#include "platform/Engine.h"
#include "platform/ScreenArea.h"
#include "spinner/Spinner.h"

Spinner* SpinnerSwipeArea::Target() const {
    Spinner* s = spinner.get();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

float SpinnerSwipeArea::UnitsPerPixel() const {
    // The portrait area's width: in a wide window the game keeps its portrait shape, and a flick
    // is measured against what the player sees of the game, not the sky beside it.
    const int width = eng::ScreenArea::Of(engine()).width;
    return width > 0 && referenceWidth > 0.0f ? referenceWidth / static_cast<float>(width) : 1.0f;
}

void SpinnerSwipeArea::Relay(const eng::PointerEventData& e,
                             void (Spinner::*handler)(eng::PointerEventData&)) {
    Spinner* s = Target();
    if (!s) return;
    eng::PointerEventData scaled = e;
    const float k = UnitsPerPixel();
    scaled.position *= k;
    scaled.delta *= k;
    scaled.pressPosition *= k;
    (s->*handler)(scaled);
}

void SpinnerSwipeArea::OnBeginDrag(eng::PointerEventData& e) {
    Relay(e, &Spinner::OnBeginDrag);
}

void SpinnerSwipeArea::OnDrag(eng::PointerEventData& e) {
    Relay(e, &Spinner::OnDrag);
}

void SpinnerSwipeArea::OnEndDrag(eng::PointerEventData& e) {
    Relay(e, &Spinner::OnEndDrag);
}
