/*
 * On each state update the object hides unless the game state fits and the component is enabled;
 * then either the default or the current step's stage decides.
 */
#include "tutorial/TutorialDependentObjects.h"

#include "platform/GameObject.h"
#include "tutorial/TutorialManager.h"

void TutorialDependentObjects::OnStateUpdated(GameState state) {
    bool show = false;
    if (HasAll(ActiveStates, state) && enabled()) {
        TutorialManager* tutorial = TutorialManager::Instance();
        const TutorialStep* step = tutorial ? tutorial->GetCurrentStep() : nullptr;
        if (!tutorial || !tutorial->IsTutorialActive() || !step)
            show = defaultActive;
        else
            show = HasAll(TutorialStages, step->Stage);
    }
    gameObject()->SetActive(show);
}
