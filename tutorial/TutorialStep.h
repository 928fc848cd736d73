#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "tutorial/TutorialStage.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

// One step of the tutorial, laid out by the scene.
struct TutorialStep {
    TutorialStage Stage = TutorialStage::None;
    std::string Instructions;
    // Template for the instruction box: its anchors, pivot, position and size are copied.
    eng::RectTransform* InstructionPosition = nullptr;
    // Shown while the step is current, hidden once it is completed.
    std::vector<eng::GameObject*> TutorialObjects;
    // Run when the step is completed, and again for every completed step when the game loads,
    // so that what the completion changed in the scene comes back.
    std::vector<std::function<void()>> FinishActions;
    // Completing does not move on; TriggerNextStep does.
    bool WaitForNextStepTrigger = false;
    // Index of the step that follows; negative for none.
    int NextStep = -1;
    // A step that only tells completes by itself once it has been on screen this long (game
    // seconds); 0: it waits for what it asks.
    float ReadSeconds = 0.0f;
    // When set, the step completes as soon as this says there is nothing to show (a lesson
    // about a planet in orbit with none in orbit).
    std::function<bool()> Applies;
    bool Completed = false;

    void References(eng::ReferenceVisitor& refs) { refs(InstructionPosition, TutorialObjects); }
};
