#pragma once
// content/tutorial.json: the tutorial's steps and wiring, the highlight fog, the hint markers and
// the planet unlock showcase.
#include <string>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Content.h"
#include "platform/MathUtil.h"
#include "tutorial/TutorialStage.h"

namespace scenes {

// A rectangle of the tutorial canvas (1080 x 1920 reference units).
struct BoxPlacement {
    eng::vec2 anchor{}, pivot{}, position{}, size{};
};

struct TutorialStepSettings {
    TutorialStage stage = TutorialStage::None;
    std::string text;
    BoxPlacement box;
    // Objects shown while the step is current: "fog:<highlight id>", "continue".
    std::vector<std::string> objects;
    // What completing the step does: "unlockFirstRing".
    std::vector<std::string> finish;
    bool waitForTrigger = false;
    int next = -1;
    // A step that only tells completes by itself after this many seconds on screen (0: never).
    float readSeconds = 0.0f;
};

struct HighlightSettings {
    std::string id;
    // A control path ("HUD/QuickBuy"), or "hint:<name>" for one of the tutorial's own markers,
    // "ring:0" for the point of the first ring nearest the grid, or "bonus:current" for the
    // bonus carrier that is out.
    std::string target;
    bool screen = false;
    float radius = 0.0f;
};

// A hint marker (merge, return, orbit drag, swipe) and when it shows.
struct HintSettings {
    std::string name;
    std::string states;  // game-state mask, e.g. "Game"
    TutorialStage stages = TutorialStage::None;
    eng::AnimationCurve curve;
};

struct TutorialSettings {
    std::vector<TutorialStepSettings> steps;
    std::vector<HighlightSettings> highlights;
    std::vector<HintSettings> hints;
    float fogRadius = 0.0f, fogFocusSpeed = 0.0f, fogSoftness = 0.0f;
    // How long a step on screen holds back bonuses and the feedback badge.
    float holdSeconds = 0.0f;
    eng::vec4 fogColor{}, boxColor{}, textColor{}, hintColor{};
    float fontSize = 0.0f;
    std::string continueLabel;
    // The planet unlock showcase.
    eng::AnimationCurve unlockSpin, unlockScale;
    float unlockDistance = 0.0f, unlockSize = 0.0f;
    std::string unlockTitle, unlockName, unlockContinue;
    // Some step gives the first ring when completed.
    bool unlocksFirstRing = false;
};

// Names of the objects and actions the steps may use.
inline const std::vector<std::string> kHintNames{"merge", "return", "orbitDrag", "swipe"};
inline const std::vector<std::string> kFinishActions{"unlockFirstRing"};

TutorialSettings ReadTutorialSettings(const eng::ContentNode& file);

}  // namespace scenes
