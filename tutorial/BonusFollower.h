#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class BonusManager;
// Stands where the bonus carrier that is out is, so the fog can open round it.
class BonusFollower : public eng::Component {
    ENG_COMPONENT(BonusFollower)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<BonusManager> bonusManager;
    void Update() override;
};
