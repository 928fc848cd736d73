#pragma once
#include "core/GameStateDependentObject.h"
#include "tutorial/TutorialStage.h"

// A state-dependent object that also follows the tutorial: outside a step it shows as
// defaultActive says; during a step only in the stages of its mask.
class TutorialDependentObjects : public GameStateDependentObject {
    ENG_COMPONENT(TutorialDependentObjects)
public:
    bool defaultActive = true;
    TutorialStage TutorialStages = TutorialStage::None;

    void OnStateUpdated(GameState state) override;
};
