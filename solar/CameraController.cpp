/*
 * Fades a full-screen image and moves the camera in routines that advance one frame at a time and
 * then run the caller's callback, if any. The two routines share no state, so FlyIn can run both
 * at once.
 */
#include "solar/CameraController.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

void CameraController::Transition(float time, bool start, TransitionCallback cb) {
    StartRoutine(Fade(time, start, std::move(cb)));
}

void CameraController::SetTargetPosition(float time, eng::vec3 target, TransitionCallback cb) {
    StartRoutine(Move(time, target, std::move(cb)));
}

eng::Routine CameraController::Fade(float time, bool start, TransitionCallback cb) {
    float t = 0.0f;
    eng::vec4 colour = transitionImage ? transitionImage->color : eng::vec4(0, 0, 0, 1);
    while (t < time) {
        // With time 2 and t 0.5, a starting fade shows opacity 0.75 and an ending one 0.25. A time
        // of zero skips the loop, so nothing is divided by it.
        float opacity = start ? 1.0f - t / time : t / time;
        if (transitionImage)
            transitionImage->color = eng::vec4(colour.x, colour.y, colour.z, opacity);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    if (transitionImage)
        transitionImage->color = eng::vec4(colour.x, colour.y, colour.z, start ? 0.0f : 1.0f);
    co_await eng::Seconds(0.5f);
    if (cb) cb();
}

eng::Routine CameraController::Move(float time, eng::vec3 target, TransitionCallback cb) {
    float t = 0.0f;
    eng::vec3 from = transform().position();
    while (t < time) {
        float f = eng::Clamp01(moveCurve.Evaluate(t / time));
        transform().SetPosition(eng::Lerp(from, target, f));
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    if (cb) cb();
}

void CameraController::FlyIn(TransitionCallback done) {
    eng::Transform& cam = transform();
    // Read before the jump, because this is where the move must end.
    const eng::vec3 p = cam.position();
    cam.SetPosition(p + cam.forward() * 10.0f);
    Transition(1.0f, true, nullptr);
    SetTargetPosition(1.5f, p, std::move(done));
}
