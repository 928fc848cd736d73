#pragma once
// A control that acts while it is held: one call when pressed, one when released.
#include <functional>

#include "platform/Component.h"
#include "platform/Input.h"

class HoldControl : public eng::Component,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler {
    ENG_COMPONENT(HoldControl)
public:
    std::function<void()> onPress;
    std::function<void()> onRelease;

    void OnPointerDown(eng::PointerEventData&) override {
        held_ = true;
        if (onPress) onPress();
    }
    void OnPointerUp(eng::PointerEventData&) override { Release(); }
    // A control hidden while held lets go.
    void OnDisable() override { Release(); }

private:
    void Release() {
        if (!held_) return;
        held_ = false;
        if (onRelease) onRelease();
    }
    bool held_ = false;
};
