#pragma once
// The tuning of the options panel, the code field, the splash card, the music and the debug
// panel: content/options.json, checked at the start like every other content file.
#include <string>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Content.h"

namespace scenes {

// One thing a code does. `action` is "addResource" (`amount` of `resource`) or "message"
// (a toast with `text`).
struct CodeAction {
    std::string action;
    int resource = 0;  // index into the ledger (Matter 0, Antimatter 1, Plasma 2)
    double amount = 0.0;
    std::string text;
};

struct CodeEntry {
    std::string code;
    std::vector<CodeAction> actions;
};

struct OptionsSettings {
    // The music's level before the mixer's music volume (0..1).
    float musicVolume = 0.0f;
    eng::AnimationCurve bounceCurve, wobbleCurve;
    // The splash sun's bob: height (canvas units) times the curve, repeated.
    float sunBobHeight = 0.0f;
    std::string splashHint;  // under the loading bar
    eng::AnimationCurve sunBobCurve;
    // Matter the debug panel's button adds.
    float debugMatter = 0.0f;
    std::vector<CodeEntry> codes;
    // The toast for a code that matches none.
    std::string wrongCode;
};

OptionsSettings ReadOptionsSettings(const eng::ContentNode& file);

}  // namespace scenes
