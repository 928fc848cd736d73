#include "spinner/SpinnerSwipeArea.h"

#include "platform/Engine.h"
#include "spinner/RotationGenerator.h"

RotationGenerator* SpinnerSwipeArea::Target() const {
    RotationGenerator* s = spinner.get();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

float SpinnerSwipeArea::UnitsPerPixel() const {
    // The portrait area's width as the engine reports it.
    const int width = engine().screenWidth;
    return width > 0 && referenceWidth > 0.0f ? referenceWidth / static_cast<float>(width) : 1.0f;
}

void SpinnerSwipeArea::Relay(const eng::PointerEventData& e,
                             void (RotationGenerator::*handler)(eng::PointerEventData&)) {
    RotationGenerator* s = Target();
    if (!s) return;
    eng::PointerEventData scaled = e;
    const float k = UnitsPerPixel();
    scaled.position *= k;
    scaled.delta *= k;
    scaled.pressPosition *= k;
    (s->*handler)(scaled);
}

void SpinnerSwipeArea::OnBeginDrag(eng::PointerEventData& e) {
    Relay(e, &RotationGenerator::OnBeginDrag);
}

void SpinnerSwipeArea::OnDrag(eng::PointerEventData& e) {
    Relay(e, &RotationGenerator::OnDrag);
}

void SpinnerSwipeArea::OnEndDrag(eng::PointerEventData& e) {
    Relay(e, &RotationGenerator::OnEndDrag);
}
