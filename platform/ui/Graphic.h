#pragma once
// Base of everything the interface draws (Image, Text).
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    vec4 color{1.0f};
    // Hit by pointer rays (the topmost such graphic under the pointer takes the event).
    bool raycastTarget = true;
    // Colour set by a Selectable for its state (normal, pressed, disabled, ...).
    vec4 stateTint{1.0f};

    Graphic() = default;
    // A copy keeps the look, not the cached parts of the original.
    void OnCloned() override;

    void Awake() override;

    // color x stateTint, with the alpha of every CanvasGroup above applied.
    vec4 EffectiveColor() const;
    RectTransform* rectTransform() const;
    // The root canvas this graphic is drawn by, or null.
    Canvas* canvas() const;
    void GetWorldCorners(vec3 out[4]) const;
    // Position in its canvas's draw order, as of the last layout pass (later = on top).
    int drawOrder() const { return drawOrder_; }

private:
    friend class Canvas;
    mutable Ref<RectTransform> rect_;
    int drawOrder_ = -1;
};

}  // namespace eng
