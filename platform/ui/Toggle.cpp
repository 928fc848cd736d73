/*
 * Keeps an on/off value, the visuals that mirror it and the toggle's place in a group in step.
 * Clicks and both setters end in one private setter, which stores the value, refreshes the
 * visuals, tells the group and lastly the listeners. The group is joined on enable and left on
 * disable or destroy.
 */
#include "platform/ui/Toggle.h"

#include "platform/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace eng {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // An unchanged value still refreshes the visuals, but neither group nor listeners hear of it.
    if (value == isOn_) {
        ShowGraphic();
        return;
    }
    isOn_ = value;
    ShowGraphic();
    // Runs even without notify, so a silent switch-on still turns the group's others off, before
    // this toggle's own listeners are called.
    if (value)
        if (ToggleGroup* g = group_.get()) g->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(value);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_.Reset(g);
    // An inactive toggle only stores the group; OnEnable registers it.
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
    if (Graphic* g = offGraphic.get()) g->SetEnabled(!isOn_);
    if (GameObject* go = onObject.get()) go->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isOn_) {
        ToggleGroup* g = group_.get();
        // The one switch of a group that must keep one on stays on.
        if (g && !g->allowSwitchOff) return;
    }
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnDestroy() {
    // The group holds plain pointers, so a destroyed toggle must not stay listed.
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::References(ReferenceVisitor& refs) {
    Selectable::References(refs);
    refs(graphic, offGraphic, onObject, group_);
}

}  // namespace eng
