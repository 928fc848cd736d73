#pragma once
// An on/off switch: a click flips it; `graphic` (the check mark) is shown while it is on,
// `offGraphic` (when set) while it is off, and `onObject` (when set) is active only while on.
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENG_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    Ref<Graphic> offGraphic;
    Ref<GameObject> onObject;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void References(ReferenceVisitor& refs) override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace eng
