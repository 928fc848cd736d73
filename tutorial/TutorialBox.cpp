/*
 * Decides the box's visibility from the game state and the current step's stage together. With no
 * manager or no step it counts as a lesson other than the spin lesson.
 */
#include "tutorial/TutorialBox.h"

#include "platform/GameObject.h"
#include "tutorial/TutorialManager.h"

void TutorialBox::OnStateUpdated(GameState state) {
    TutorialManager* tutorial = TutorialManager::Instance();
    const TutorialStep* step = tutorial ? tutorial->GetCurrentStep() : nullptr;
    const bool spin = step && step->Stage == TutorialStage::SpinnerSpin;
    bool show = false;
    if (state == GameState::SpinningPlanet)
        show = spin;
    else if (HasAll(GameState::Game | GameState::DraggingPlanet, state))
        show = !spin;
    gameObject()->SetActive(show && enabled());
}
