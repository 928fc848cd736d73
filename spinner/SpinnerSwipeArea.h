#pragma once
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"

class Spinner;

// The part of the spinner screen the finger swipes on. The spinner itself is drawn by its own
// camera into a picture on this area, so the area hands the drag events on to it.
//
// The spinner's speeds are tuned for a portrait screen `referenceWidth` pixels wide (one pixel
// of travel there adds one degree per second), so the area hands positions on in those units:
// the same flick across the screen does the same at every window size.
class SpinnerSwipeArea : public eng::Component,
                         public eng::IBeginDragHandler,
                         public eng::IDragHandler,
                         public eng::IEndDragHandler {
    ENG_COMPONENT(SpinnerSwipeArea)
public:
    eng::Ref<Spinner> spinner;
    float referenceWidth = 1080.0f;

    // Spinner units per screen pixel at the present screen width.
    float UnitsPerPixel() const;

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

private:
    // The spinner while it is on screen.
    Spinner* Target() const;
    // Hands the event on to the spinner, positions in its units.
    void Relay(const eng::PointerEventData& e, void (Spinner::*handler)(eng::PointerEventData&));
};
