#pragma once
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"

class RotationGenerator;

// The part of the spinner screen the finger swipes on. The spinner itself is drawn by its own
// camera into a picture on this area, so the area hands the drag events on to it.
class SpinnerSwipeArea : public eng::Component,
                         public eng::IBeginDragHandler,
                         public eng::IDragHandler,
                         public eng::IEndDragHandler {
    ENG_COMPONENT(SpinnerSwipeArea)
public:
    eng::Ref<RotationGenerator> spinner;

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

private:
    // The spinner while it is on screen.
    RotationGenerator* Target() const;
};
