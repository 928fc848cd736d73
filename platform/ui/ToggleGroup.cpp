/*
 * Holds the registered toggles as raw pointers without duplicates and, when one reports itself on,
 * switches the others off through SetIsOn, so their listeners hear it.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace eng {

void ToggleGroup::Register(Toggle* t) {
    if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end())
        toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Copy: listeners may change the group.
    std::vector<Toggle*> list = toggles_;
    for (Toggle* t : list)
        if (t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

void ToggleGroup::OnDestroy() {
    // SetGroup can call back into Unregister, so the loop walks a list already moved out of
    // toggles_.
    std::vector<Toggle*> list;
    list.swap(toggles_);
    for (Toggle* t : list)
        if (t->group() == this) t->SetGroup(nullptr);
}

}  // namespace eng
