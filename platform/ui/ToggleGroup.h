#pragma once
#include <vector>

#include "platform/Component.h"

namespace eng {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, the on one cannot be clicked off.
class ToggleGroup : public Component {
    ENG_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Switches every other toggle of the group off (notifying their listeners).
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    ToggleGroup() = default;
    void OnCloned() override { toggles_.clear(); }
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace eng
