#pragma once
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng
class BonusBehaviour;

// A carrier drawn by a camera of its own into a picture on the HUD (the star on the spinner's
// stage) cannot be tapped through the main camera: this keeps a tap target on the picture over
// the carrier, shown while the carrier is, and hands its clicks on.
class BonusHotspot : public eng::Component, public eng::IPointerClickHandler {
    ENG_COMPONENT(BonusHotspot)
public:
    eng::Ref<BonusBehaviour> target;
    // The camera drawing the carrier and the picture it draws into.
    eng::Camera* view = nullptr;
    eng::RectTransform* picture = nullptr;
    // The tap target, a child of this object.
    eng::RectTransform* hit = nullptr;

    void LateUpdate() override;
    void OnPointerClick(eng::PointerEventData& e) override;
    void References(eng::ReferenceVisitor& refs) override;
};
