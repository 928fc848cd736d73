#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

// The splash card of the first start of the process: for `displayTime` seconds of game time it
// fills the loading bar and bounces and wobbles the title, then hands over to the state
// machine's next state. A tap hands over at once.
class SplashScreen : public eng::Component, public eng::IPointerClickHandler {
    ENG_COMPONENT(SplashScreen)
public:
    float displayTime = 0.0f;
    eng::Ref<eng::Image> loadingBar;
    eng::Ref<eng::RectTransform> titleText;
    // Units up over seconds, and degrees about the viewing axis over seconds.
    eng::AnimationCurve bounceCurve;
    eng::AnimationCurve wobbleCurve;

    void OnEnable() override;
    void OnPointerClick(eng::PointerEventData& e) override;
    void References(eng::ReferenceVisitor& refs) override;
    // The game state moves on (once per showing).
    void OnDisplayEnd();

private:
    eng::Routine Animate();
    void Show(float t);
    eng::vec2 titleStart_{0.0f};
    bool ended_ = false;
};
