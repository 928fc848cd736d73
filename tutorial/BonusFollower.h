#pragma once
#include "platform/Component.h"

// Stands where the bonus carrier that is out is, so the fog can open round it.
class BonusFollower : public eng::Component {
    ENG_COMPONENT(BonusFollower)
public:
    void Update() override;
};
