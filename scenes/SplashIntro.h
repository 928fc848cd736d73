#pragma once
#include "platform/Component.h"
#include "platform/Input.h"

// The title card shown on the first start of the process; a tap or a short wait moves on to
// the next state.
class SplashIntro : public eng::Component, public eng::IPointerClickHandler {
    ENG_COMPONENT(SplashIntro)
public:
    float seconds = 0.0f;
    void OnEnable() override;
    void OnPointerClick(eng::PointerEventData& e) override;

private:
    eng::Routine Wait();
    void Finish();
    bool finished_ = false;
};
