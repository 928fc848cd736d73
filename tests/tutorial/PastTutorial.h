#pragma once
// Puts the running game's player past the tutorial the way a save from before it is loaded (no
// "tutorialInfo" tag): every step counts as done and what the steps unlock is there, so no step
// shows or holds anything back. No GoogleTest here, so programs under bench/ may use it too.
#include "platform/save/TaggedStore.h"
#include "tutorial/TutorialManager.h"

// False when the running game has no tutorial manager.
inline bool LoadPastTheTutorial() {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial) return false;
    eng::TaggedStore none;
    tutorial->Load(LoadDataWrapper(none));
    return true;
}
