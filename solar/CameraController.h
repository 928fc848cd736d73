#pragma once
#include <functional>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"

namespace eng {
class Image;
}

using TransitionCallback = std::function<void()>;

// On the main camera: a full-screen fade and timed camera moves along an easing curve.
class CameraController : public eng::Component {
    ENG_COMPONENT(CameraController)
public:
    eng::Image* transitionImage = nullptr;
    eng::AnimationCurve moveCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);

    void Transition(float time, bool start, TransitionCallback cb);
    void SetTargetPosition(float time, eng::vec3 target, TransitionCallback cb);
    // The arrival in a scene: from behind its start position, through the fade, onto it.
    void FlyIn(TransitionCallback done);

private:
    eng::Routine Fade(float time, bool start, TransitionCallback cb);
    eng::Routine Move(float time, eng::vec3 target, TransitionCallback cb);
};
