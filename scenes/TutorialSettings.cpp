/*
 * Turns the tutorial's content node into one TutorialSettings, checking values as they are read
 * and reporting a bad one through Fail with its key. The order matters: highlights come before
 * steps, because a step's "fog:" objects are checked against the ids gathered there. The step
 * count is taken before the steps are read, so that a step can name a later one as its next. A
 * last pass over the finished steps checks those that need a continue control.
 */
#include "scenes/TutorialSettings.h"

#include <algorithm>
#include <set>

#include "core/GameState.h"

namespace scenes {

namespace {

// The values fill BoxPlacement by position, and all four are vec2, so a changed order here or in
// the struct would still compile and mix them up.
BoxPlacement ReadBox(const eng::ContentNode& box) {
    return {box.Vec2("anchor"), box.Vec2("pivot"), box.Vec2("position"), box.Vec2("size")};
}

// Parses the stage text under the key. With single set, None, All and a value whose name comes
// back as "None" are refused as well; without it, whatever parses is accepted.
TutorialStage ReadStage(const eng::ContentNode& node, const char* key, bool single) {
    const std::string text = node.String(key);
    TutorialStage stage = TutorialStage::None;
    if (!ParseTutorialStage(text, stage))
        node.Fail(key, "\"" + text + "\" is not a tutorial stage");
    if (single && (stage == TutorialStage::None || stage == TutorialStage::All ||
                   TutorialStageName(stage) == "None"))
        node.Fail(key, "a step has exactly one stage, not \"" + text + "\"");
    return stage;
}

}  // namespace

TutorialSettings ReadTutorialSettings(const eng::ContentNode& file) {
    TutorialSettings s;
    const eng::ContentNode fog = file.At("fog");
    s.fogRadius = fog.Float("radius");
    s.fogFocusSpeed = fog.Float("focusSpeed");
    s.fogSoftness = fog.Float("softness");
    s.fogColor = fog.Color("color");
    const eng::ContentNode look = file.At("box");
    s.boxColor = look.Color("color");
    s.textColor = look.Color("textColor");
    s.fontSize = look.Float("fontSize");
    s.continueLabel = look.String("continue");
    s.hintColor = file.Color("hintColor");

    std::set<std::string> ids;
    for (std::size_t i = 0, n = file.Count("highlights"); i < n; ++i) {
        const eng::ContentNode h = file.List("highlights").Item(i);
        HighlightSettings one;
        one.id = h.String("id");
        // insert reports false for an id already in the set, so the second highlight of that name
        // is the one that fails.
        if (!ids.insert(one.id).second) h.Fail("id", "\"" + one.id + "\" given twice");
        one.target = h.String("target");
        // rfind with position 0 is a prefix test: "hint:swipe" leaves "swipe" to look up in
        // kHintNames. Targets without the prefix are not checked here.
        if (one.target.rfind("hint:", 0) == 0 &&
            std::find(kHintNames.begin(), kHintNames.end(), one.target.substr(5)) ==
                kHintNames.end())
            h.Fail("target", "no hint marker \"" + one.target.substr(5) + "\"");
        one.screen = h.Name("type", {"World", "Screen"}) == "Screen";
        one.radius = h.Float("radius");
        // Both ends are excluded, and the negated form also refuses a NaN, for which each
        // comparison is false.
        if (!(one.radius > 0.0f && one.radius < 1.5f)) h.Fail("radius", "not between 0 and 1.5");
        s.highlights.push_back(one);
    }

    for (std::size_t i = 0, n = file.Count("hints"); i < n; ++i) {
        const eng::ContentNode h = file.List("hints").Item(i);
        HintSettings one;
        one.name = h.Name("name", kHintNames);
        one.states = h.String("states");
        GameState mask;
        // The mask is parsed only to prove the text valid; the setting keeps the string itself.
        if (!ParseGameState(one.states, mask))
            h.Fail("states", "\"" + one.states + "\" is not a game state");
        // Unlike a step, a hint may cover several stages at once.
        one.stages = ReadStage(h, "stages", false);
        one.curve = h.Curve("curve");
        // A hint repeats its travel for as long as it shows.
        if (h.Has("loop") && h.Bool("loop")) one.curve.postWrapMode = eng::WrapMode::Loop;
        s.hints.push_back(one);
    }

    s.holdSeconds = file.Float("holdSeconds");
    if (s.holdSeconds < 0.0f) file.Fail("holdSeconds", "must be 0 or more");
    const std::size_t count = file.Count("steps");
    if (count == 0) file.Fail("steps", "no steps: step 0 starts a new game");
    for (std::size_t i = 0; i < count; ++i) {
        const eng::ContentNode st = file.List("steps").Item(i);
        TutorialStepSettings step;
        step.stage = ReadStage(st, "stage", true);
        step.text = st.String("text");
        step.box = ReadBox(st.At("box"));
        if (st.Has("objects")) step.objects = st.Strings("objects");
        for (const std::string& o : step.objects) {
            if (o == "continue") continue;
            // "fog:" is cut off and the rest must be a highlight id read above, so "fog:a" passes
            // only if some highlight has the id "a".
            if (o.rfind("fog:", 0) == 0 && ids.count(o.substr(4))) continue;
            st.Fail("objects",
                    "\"" + o + "\" is neither \"continue\" nor a known \"fog:\" highlight");
        }
        if (st.Has("finish")) step.finish = st.Strings("finish");
        for (const std::string& f : step.finish) {
            if (std::find(kFinishActions.begin(), kFinishActions.end(), f) == kFinishActions.end())
                st.Fail("finish", "no finishing action \"" + f + "\"");
            // One step with this action is enough to set the flag, and later steps never clear it.
            if (f == "unlockFirstRing") s.unlocksFirstRing = true;
        }
        // Has is asked first, so a missing key means false instead of a failed read.
        step.waitForTrigger = st.Has("waitForTrigger") && st.Bool("waitForTrigger");
        step.next = st.Int("next");
        step.readSeconds = st.Has("readSeconds") ? st.Float("readSeconds") : 0.0f;
        if (step.readSeconds < 0.0f) st.Fail("readSeconds", "must be 0 or more");
        // The cast keeps the comparison signed; unsigned, a next of -1 would become a huge number
        // and be refused. Only the upper end is checked: with 5 steps, 4 passes and 5 fails.
        if (step.next >= static_cast<int>(count))
            st.Fail("next",
                    "names step " + std::to_string(step.next) + " of " + std::to_string(count));
        s.steps.push_back(step);
    }
    // Steps moved on only by a control must offer one.
    for (std::size_t i = 0; i < count; ++i) {
        // Steps were pushed in file order, so index i names the same step in the list and in the
        // file, and the failure points at the right item.
        const TutorialStepSettings& step = s.steps[i];
        if (step.stage == TutorialStage::Mass &&
            std::find(step.objects.begin(), step.objects.end(), "continue") == step.objects.end())
            file.List("steps").Item(i).Fail("objects", "a Mass step needs \"continue\"");
    }

    const eng::ContentNode unlock = file.At("unlock");
    s.unlockSpin = unlock.Curve("spin");
    s.unlockScale = unlock.Curve("scale");
    s.unlockDistance = unlock.Float("distance");
    s.unlockSize = unlock.Float("size");
    s.unlockTitle = unlock.String("title");
    s.unlockName = unlock.String("name");
    s.unlockContinue = unlock.String("continue");
    return s;
}

}  // namespace scenes
