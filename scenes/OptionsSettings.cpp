/*
 * Turns the options content node into an OptionsSettings, checking values on the way.
 * ReadOptionsSettings copies the plain fields, then walks the code list, where ReadAction builds
 * the actions and Amount vets the numbers. A value that breaks a rule is reported through Fail on
 * the node that holds it, under its own key.
 */
#include "scenes/OptionsSettings.h"

#include <cmath>
#include <set>

namespace scenes {

namespace {

const std::vector<std::string> kActions = {"addResource", "message"};
const std::vector<std::string> kResources = {"Matter", "Antimatter", "Plasma"};

// The comparison is negated so that NaN, which compares false with everything, is refused along
// with zero and negatives; isfinite then refuses infinity.
double Amount(const eng::ContentNode& node, const char* key) {
    const double v = node.Number(key);
    if (!(v > 0.0) || !std::isfinite(v)) node.Fail(key, "not a positive amount");
    return v;
}

CodeAction ReadAction(const eng::ContentNode& node) {
    CodeAction a;
    a.action = node.Name("action", kActions);
    if (a.action == "addResource") {
        const std::string resource = node.Name("resource", kResources);
        // The position in kResources becomes the ledger index, so "Plasma" gives 2. Reordering
        // that list would pay out the wrong resource.
        for (std::size_t i = 0; i < kResources.size(); ++i)
            if (kResources[i] == resource) a.resource = static_cast<int>(i);
        a.amount = Amount(node, "amount");
    } else {
        a.text = node.String("text");
    }
    return a;
}

}  // namespace

OptionsSettings ReadOptionsSettings(const eng::ContentNode& file) {
    OptionsSettings s;
    s.musicVolume = file.Float("musicVolume");
    if (!(s.musicVolume >= 0.0f && s.musicVolume <= 1.0f))
        file.Fail("musicVolume", "out of range [0, 1]");
    const eng::ContentNode splash = file.At("splash");
    s.bounceCurve = splash.Curve("bounceCurve");
    s.wobbleCurve = splash.Curve("wobbleCurve");
    s.sunBobHeight = splash.Float("sunBobHeight");
    s.splashHint = splash.String("hint");
    s.sunBobCurve = splash.Curve("sunBobCurve");
    // Both ends loop, so the bob repeats for times before the first key as well as after the last.
    s.sunBobCurve.preWrapMode = s.sunBobCurve.postWrapMode = eng::WrapMode::Loop;
    s.debugMatter = static_cast<float>(Amount(file, "debugMatter"));
    s.wrongCode = file.String("wrongCode");
    if (s.wrongCode.empty()) file.Fail("wrongCode", "empty");
    const eng::ContentNode codes = file.List("codes");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < file.Count("codes"); ++i) {
        const eng::ContentNode entry = codes.Item(i);
        CodeEntry c;
        c.code = entry.String("code");
        if (c.code.empty()) entry.Fail("code", "empty");
        // A second entry with the same code would never run.
        if (!seen.insert(c.code).second) entry.Fail("code", "listed twice \"" + c.code + "\"");
        const eng::ContentNode actions = entry.List("actions");
        const std::size_t n = entry.Count("actions");
        // A code has to do something: an empty action list is refused.
        if (n == 0) entry.Fail("actions", "empty");
        for (std::size_t k = 0; k < n; ++k)
            c.actions.push_back(ReadAction(actions.Item(k)));
        s.codes.push_back(std::move(c));
    }
    return s;
}

}  // namespace scenes
