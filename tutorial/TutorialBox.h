#pragma once
#include "core/GameStateDependentObject.h"

// The instruction box: shown on the main screen for every lesson but the spin lesson, and over
// the spinner for the spin lesson alone, so a pending lesson never draws its text and fog over
// a screen where its target is not.
class TutorialBox : public GameStateDependentObject {
    ENG_COMPONENT(TutorialBox)
public:
    void OnStateUpdated(GameState state) override;
};
