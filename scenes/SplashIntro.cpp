/*
 * Leaves the splash state on a tap or after a real-time wait, whichever comes first; one flag
 * makes the second arrival do nothing.
 */
#include "scenes/SplashIntro.h"

#include "core/GameStateManager.h"

void SplashIntro::OnEnable() {
    finished_ = false;
    StartRoutine(Wait());
}

eng::Routine SplashIntro::Wait() {
    co_await eng::RealSeconds(seconds);
    Finish();
}

void SplashIntro::OnPointerClick(eng::PointerEventData&) {
    Finish();
}

void SplashIntro::Finish() {
    if (finished_) return;
    finished_ = true;
    GameStateManager* m = GameStateManager::Instance();
    // The state check keeps a late finish from advancing some other state.
    if (m && m->CurrentState() == GameState::SplashScreen) m->GetNextState();
}
