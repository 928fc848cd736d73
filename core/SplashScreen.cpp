/*
 * Runs the splash animation as a routine that starts afresh on each enable. The routine running
 * out and a tap both end in OnDisplayEnd, where ended_ lets only the first of them through.
 */
#include "core/SplashScreen.h"

#include "core/GameStateManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void SplashScreen::OnEnable() {
    ended_ = false;
    StartRoutine(Animate());
}

eng::Routine SplashScreen::Animate() {
    float t = 0.0f;
    if (eng::RectTransform* title = titleText.get()) titleStart_ = title->anchoredPosition;
    while (t < displayTime) {
        Show(t);
        co_await eng::NextFrame();
        t += eng::Time::deltaTime();
    }
    // The last frame usually overshoots, so the end pose is drawn explicitly with a full bar.
    Show(displayTime);
    OnDisplayEnd();
}

void SplashScreen::Show(float t) {
    if (eng::Image* bar = loadingBar.get())
        bar->SetFillAmount(displayTime > 0.0f ? eng::Clamp01(t / displayTime) : 1.0f);
    if (eng::RectTransform* title = titleText.get()) {
        // Offsets count from the stored start position, so they do not add up over frames.
        title->anchoredPosition = titleStart_ + eng::vec2(0.0f, bounceCurve.Evaluate(t));
        title->transform().localRotation = eng::Euler(0.0f, 0.0f, wobbleCurve.Evaluate(t));
    }
}

void SplashScreen::OnPointerClick(eng::PointerEventData&) {
    OnDisplayEnd();
}

void SplashScreen::OnDisplayEnd() {
    if (ended_) return;
    ended_ = true;
    GameStateManager* m = GameStateManager::Instance();
    // If the state has already moved on, advancing again would skip one.
    if (m && m->CurrentState() == GameState::SplashScreen) m->GetNextState();
}

void SplashScreen::References(eng::ReferenceVisitor& refs) {
    refs(loadingBar, titleText);
}
