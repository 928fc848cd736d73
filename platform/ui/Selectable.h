#pragma once
// Base of the pressable controls. Tints its target graphic for its state: normal,
// highlighted (pointer over it), pressed (pointer held on it), disabled (not interactable
// itself or through a CanvasGroup).
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace eng {

class Graphic;

struct ColorBlock {
    vec4 normalColor{1.0f};
    vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Interactable itself and through every CanvasGroup above it.
    bool IsInteractable() const;
    State currentState() const;
    bool isPressed() const { return pressed_; }
    void SetInteractable(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void References(ReferenceVisitor& refs) override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    // Puts the state colour on the target graphic now (also done every frame).
    void ApplyState();

private:
    bool pressed_ = false;
    bool hovered_ = false;
    mutable CanvasGroupChain groups_;
};

}  // namespace eng
