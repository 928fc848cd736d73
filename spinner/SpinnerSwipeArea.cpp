#include "spinner/SpinnerSwipeArea.h"

#include "spinner/RotationGenerator.h"

RotationGenerator* SpinnerSwipeArea::Target() const {
    RotationGenerator* s = spinner.get();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

void SpinnerSwipeArea::OnBeginDrag(eng::PointerEventData& e) {
    if (RotationGenerator* s = Target()) s->OnBeginDrag(e);
}

void SpinnerSwipeArea::OnDrag(eng::PointerEventData& e) {
    if (RotationGenerator* s = Target()) s->OnDrag(e);
}

void SpinnerSwipeArea::OnEndDrag(eng::PointerEventData& e) {
    if (RotationGenerator* s = Target()) s->OnEndDrag(e);
}
