#pragma once
#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace eng {

// A control that raises onClick when clicked (press and release on it without a drag).
class Button : public Selectable, public IPointerClickHandler {
    ENG_COMPONENT(Button)
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code; ignored like a real one when not interactable. True when it fired.
    bool Press();
};

}  // namespace eng
