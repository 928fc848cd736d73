/*
 * Keeps one current step and a queue of waiting ones, and moves between them as game events,
 * reading time or direct calls complete steps. Each change goes through SetCurrentTutorialStep,
 * which shows, queues or skips a step, or through EndTutorial when nothing is left. A step's
 * Completed flag, the current index and the active flag are separate: a completed step that waits
 * for its trigger is still current and active. Finish actions run when a step completes and again
 * when a load restores it. Most changes end by refreshing the game state, so objects that depend
 * on it can read the new step.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "core/GameStateManager.h"
#include "core/SavedText.h"
#include "core/TutorialGate.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/save/NumberText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/HighlightFog.h"

void TutorialManager::Awake() {
    // An instance that fails to register does not listen, so events are not handled twice.
    if (!RegisterInstance(this)) return;
    if (instructionDisplay)
        if (eng::Transform* parent = instructionDisplay->transform().parent())
            instructionRect_ = parent->gameObject()->GetComponent<eng::RectTransform>();
    bufferedSteps_.clear();
    Listen();
}

void TutorialManager::Update() {
    if (!isTutorialActive_ || !ValidIndex(currentStep_)) return;
    TutorialStep& s = tutorialSteps[static_cast<std::size_t>(currentStep_)];
    // A completed step waiting for its trigger is still current here and must not be completed
    // again every frame.
    if (s.Completed) return;
    // A step that no longer applies is completed like any other, so its finish actions run and its
    // chain goes on.
    if (s.Applies && !s.Applies()) {
        CompleteTutorialStep();
        return;
    }
    // Only time the player can see the box counts as read.
    const bool onScreen = !instructionRect_ || instructionRect_->gameObject()->activeInHierarchy();
    if (!onScreen) return;
    shownFor_ += eng::Time::deltaTime();
    // Only the hold on other systems ends here; the step stays. With the default infinite
    // holdSeconds this is never reached.
    if (shownFor_ >= holdSeconds) TutorialGate::Of(engine()).stepShowing = false;
    // A ReadSeconds of zero means that time alone does not finish the step.
    if (s.ReadSeconds > 0.0f && shownFor_ >= s.ReadSeconds) CompleteTutorialStep();
}

// The handlers capture this, so they are dropped before the object goes. The gate is cleared only
// by the registered instance; another one going away must not release the hold of a step that
// still shows.
void TutorialManager::OnDestroy() {
    for (GameEvents::Subscription* s :
         {&spawned_, &merged_, &entered_, &paid_, &recalled_, &draggedHome_, &swiped_, &closed_,
          &bonusSpawned_, &bonusTapped_})
        s->Reset();
    if (Instance() == this) TutorialGate::Of(engine()).stepShowing = false;
    UnregisterInstance(this);
}

void TutorialManager::References(eng::ReferenceVisitor& refs) {
    refs(tutorialSteps, instructionDisplay, tutorialObjectHolder, fog);
}

void TutorialManager::OnCloned() {
    // The rectangle and the queue belong to the source object; Awake looks up the copy's own box.
    instructionRect_ = nullptr;
    bufferedSteps_.clear();
}

void TutorialManager::Listen() {
    GameEvents& events = GameEvents::Of(engine());
    events.Subscribe<PlanetSpawned>(spawned_, [this](const PlanetSpawned&) {
        if (CurrentStageIs(TutorialStage::Spawning)) CompleteTutorialStep();
    });
    events.Subscribe<PlanetsMerged>(merged_, [this](const PlanetsMerged& e) {
        // Completion comes before the request for the spinner lesson, so a merge lesson's own next
        // step gets its turn first and the spinner lesson queues behind it.
        if (CurrentStageIs(TutorialStage::Merging)) CompleteTutorialStep();
        // The third level is where the spinner starts to pay off.
        if (e.level == 2) SetTutorialStage(TutorialStage::SpinnerOpen);
    });
    events.Subscribe<PlanetEnteredOrbit>(entered_, [this](const PlanetEnteredOrbit&) {
        if (CurrentStageIs(TutorialStage::AddingToOrbit)) CompleteTutorialStep();
    });
    events.Subscribe<PlanetPaidOut>(paid_, [this](const PlanetPaidOut&) {
        // Works as the second half of a waiting step: entering orbit completes it, and the payout
        // moves on. A payout before that does nothing, because TriggerNextStep requires Completed.
        if (CurrentStageIs(TutorialStage::AddingToOrbit)) TriggerNextStep();
    });
    events.Subscribe<PlanetRecalled>(recalled_, [this](const PlanetRecalled&) {
        if (CurrentStageIs(TutorialStage::ReturnFromOrbit)) CompleteTutorialStep();
    });
    events.Subscribe<PlanetDraggedHome>(draggedHome_, [this](const PlanetDraggedHome&) {
        if (CurrentStageIs(TutorialStage::ReturnFromOrbit)) CompleteTutorialStep();
    });
    events.Subscribe<SpinnerSwiped>(swiped_, [this](const SpinnerSwiped&) {
        if (CurrentStageIs(TutorialStage::SpinnerSpin)) CompleteTutorialStep();
    });
    events.Subscribe<SpinnerClosed>(closed_, [this](const SpinnerClosed&) {
        // Closing the spinner without a swipe also ends the lesson, so it does not stay current
        // after its screen is gone.
        if (CurrentStageIs(TutorialStage::SpinnerSpin)) CompleteTutorialStep();
    });
    // Any other carrier maps to None, which the handlers below treat as having no lesson.
    auto stageOf = [](BonusCarrier c) {
        return c == BonusCarrier::Wormhole    ? TutorialStage::Wormhole
               : c == BonusCarrier::Spaceship ? TutorialStage::Spaceship
                                              : TutorialStage::None;
    };
    events.Subscribe<BonusSpawned>(bonusSpawned_, [this, stageOf](const BonusSpawned& e) {
        TutorialStage stage = stageOf(e.carrier);
        if (stage != TutorialStage::None) SetTutorialStage(stage);
    });
    events.Subscribe<BonusTapped>(bonusTapped_, [this, stageOf](const BonusTapped& e) {
        TutorialStage stage = stageOf(e.carrier);
        // A tap counts only for the lesson that is current; one still waiting in the queue stays
        // there.
        if (stage != TutorialStage::None && CurrentStageIs(stage)) CompleteTutorialStep();
    });
}

bool TutorialManager::ValidIndex(int step) const {
    return step >= 0 && step < static_cast<int>(tutorialSteps.size());
}

// The pointer leads into tutorialSteps, so it must not be kept across a change to that list. The
// step may already be completed if it waits for its trigger.
const TutorialStep* TutorialManager::GetCurrentStep() const {
    return ValidIndex(currentStep_) ? &tutorialSteps[static_cast<std::size_t>(currentStep_)]
                                    : nullptr;
}

bool TutorialManager::CurrentStageIs(TutorialStage stage) const {
    const TutorialStep* step = GetCurrentStep();
    return step && step->Stage == stage;
}

// Restarts the reading clock and sets the gate along with the flag, so the three stay in step. It
// does not touch the current index or the step's objects. With holdSeconds at zero the step never
// holds anything back.
void TutorialManager::SetActive(bool active) {
    isTutorialActive_ = active;
    shownFor_ = 0.0f;
    TutorialGate::Of(engine()).stepShowing = active && holdSeconds > 0.0f;
}

void TutorialManager::HideHolder() {
    if (tutorialObjectHolder) tutorialObjectHolder->SetActive(false);
}

void TutorialManager::EndTutorial() {
    HideHolder();
    // With no step there is nothing to point at: a fog left alone would close on its default.
    if (fog) fog->Hide();
    currentStep_ = -1;
    SetActive(false);
}

// The active flag must be cleared before this call: while a step is active, SetCurrentTutorialStep
// would put the popped step back in the queue instead of showing it.
void TutorialManager::ShowFromQueueOrEnd() {
    if (bufferedSteps_.empty()) {
        EndTutorial();
        RefreshGameState();
        return;
    }
    int next = bufferedSteps_.front();
    bufferedSteps_.pop_front();
    SetCurrentTutorialStep(next);
}

void TutorialManager::RefreshGameState() {
    if (GameStateManager* states = gameStates.get()) states->RefreshState();
}

void TutorialManager::ShowObjects(const TutorialStep& step, bool show) {
    for (eng::GameObject* go : step.TutorialObjects)
        if (go) go->SetActive(show);
}

void TutorialManager::RunFinishActions(const TutorialStep& step) {
    for (const auto& action : step.FinishActions)
        if (action) action();
}

void TutorialManager::UpdateInstructionBox(const TutorialStep& step) {
    if (instructionDisplay) instructionDisplay->SetText(step.Instructions);
    // Without a position the text still changes, but the box stays where the previous step put it.
    if (!instructionRect_ || !step.InstructionPosition) return;
    const eng::RectTransform& from = *step.InstructionPosition;
    // The whole layout is copied because anchoredPosition and sizeDelta are measured against the
    // anchors and pivot.
    instructionRect_->pivot = from.pivot;
    instructionRect_->anchorMin = from.anchorMin;
    instructionRect_->anchorMax = from.anchorMax;
    instructionRect_->anchoredPosition = from.anchoredPosition;
    instructionRect_->sizeDelta = from.sizeDelta;
}

// An invalid index, -1 included, ends the tutorial. An unfinished step shows if none is active and
// otherwise queues, unless it is waiting there already.
void TutorialManager::SetCurrentTutorialStep(int step) {
    if (!ValidIndex(step)) {
        EndTutorial();
    } else {
        TutorialStep& s = tutorialSteps[static_cast<std::size_t>(step)];
        if (s.Completed) {
            // Chains of completed steps are skipped (a chain that loops back ends the search).
            int next = s.NextStep;
            // With steps 1 and 2 done and a chain 1, 2, 3, asking for 1 finds 2 done, moves on to
            // 3 and calls itself with 3. The hop count is bounded by the number of steps, which
            // stops a loop.
            for (std::size_t hops = 0; hops < tutorialSteps.size(); ++hops) {
                if (next <= 0 || !ValidIndex(next)) break;
                if (!tutorialSteps[static_cast<std::size_t>(next)].Completed)
                    return SetCurrentTutorialStep(next);
                next = tutorialSteps[static_cast<std::size_t>(next)].NextStep;
            }
            if (next > 0 && !ValidIndex(next)) EndTutorial();
        } else if (!isTutorialActive_) {
            // The index is set before anything is shown, so code that runs as the objects are
            // enabled already sees the right step.
            currentStep_ = step;
            if (tutorialObjectHolder) tutorialObjectHolder->SetActive(true);
            UpdateInstructionBox(s);
            ShowObjects(s, true);
            SetActive(true);
        } else if (std::find(bufferedSteps_.begin(), bufferedSteps_.end(), step) ==
                   bufferedSteps_.end()) {
            bufferedSteps_.push_back(step);
        }
    }
    // Comes last so that state-dependent objects, such as the instruction box, decide by the new
    // step.
    RefreshGameState();
}

void TutorialManager::SetTutorialStage(TutorialStage stage) {
    // What happened asks for its lesson once: a done lesson does not lead on to its chain
    // again (a spin lesson lost to a restart would come back on the main screen).
    for (std::size_t i = 0; i < tutorialSteps.size(); ++i)
        if (tutorialSteps[i].Stage == stage && !tutorialSteps[i].Completed)
            SetCurrentTutorialStep(static_cast<int>(i));
}

void TutorialManager::CompleteTutorialStep() {
    if (!ValidIndex(currentStep_)) return;
    TutorialStep& s = tutorialSteps[static_cast<std::size_t>(currentStep_)];
    // Marked before the next step is chosen, so a chain leading back here skips it.
    s.Completed = true;
    // Hidden before the next step shows its objects; the other way round, an object shared by both
    // steps would end up hidden.
    ShowObjects(s, false);
    // A waiting step keeps the index and the active flag, so steps asked for meanwhile queue until
    // TriggerNextStep.
    if (!s.WaitForNextStepTrigger) {
        SetActive(false);
        if (s.NextStep < 0)
            ShowFromQueueOrEnd();
        else
            SetCurrentTutorialStep(s.NextStep);
    }
    // Runs after the move, so an action that asks for the current step gets the following one.
    // Actions must bear repeating, since loads run them too.
    RunFinishActions(s);
}

void TutorialManager::CompleteTutorialStep(int toComplete) {
    if (!ValidIndex(toComplete)) return;
    TutorialStep& s = tutorialSteps[static_cast<std::size_t>(toComplete)];
    const bool current = toComplete == currentStep_;
    s.Completed = true;
    // Only the current step gives up the active flag. When another step is completed, its next
    // step queues behind the one on screen.
    if (current) SetActive(false);
    ShowObjects(s, false);
    if (s.NextStep >= 0) {
        SetCurrentTutorialStep(s.NextStep);
    } else if (!bufferedSteps_.empty()) {
        ShowFromQueueOrEnd();
    } else if (current) {
        EndTutorial();
        RefreshGameState();
    }
    RunFinishActions(s);
}

void TutorialManager::TriggerNextStep() {
    const TutorialStep* s = GetCurrentStep();
    // Makes the call harmless at any other moment, so events can call it without checking first.
    if (!s || !s->WaitForNextStepTrigger || !s->Completed) return;
    SetActive(false);
    if (s->NextStep < 0)
        ShowFromQueueOrEnd();
    else
        SetCurrentTutorialStep(s->NextStep);
}

void TutorialManager::Save(SaveDataWrapper& saveData) {
    int resume = currentStep_;
    // A bonus or a spin cannot be waiting after a restart, so their steps start over.
    if (CurrentStageIs(TutorialStage::Wormhole) || CurrentStageIs(TutorialStage::Spaceship) ||
        CurrentStageIs(TutorialStage::SpinnerSpin) || !ValidIndex(resume))
        resume = -1;
    // The text is the step to resume, a colon and the completed indices: with step 3 current and 0
    // to 2 done it reads "3:0,1,2". The queue is not saved.
    std::string text = eng::FormatInt(resume) + ":";
    bool first = true;
    for (std::size_t i = 0; i < tutorialSteps.size(); ++i) {
        if (!tutorialSteps[i].Completed) continue;
        if (!first) text += ",";
        text += eng::FormatInt(static_cast<int>(i));
        first = false;
    }
    saveData.Add(kSaveTag, text);
}

void TutorialManager::Load(LoadDataWrapper loadedData) {
    // Tells finish actions that they are restoring old progress. Each way out must clear it before
    // a step is shown.
    restoring_ = true;
    std::string text;
    if (!loadedData.HasTag(kSaveTag)) {
        restoring_ = false;
        LoadAsPast();
        return;
    }
    const int last = static_cast<int>(tutorialSteps.size()) - 1;
    const bool readable = saved::Text(loadedData, kSaveTag, text);
    const std::size_t colon = text.find(':');
    // The views below point into text, which must stay unchanged while they are used.
    const std::string_view all(text);
    const std::string_view head = all.substr(0, colon);
    const std::string_view tail =
        colon == std::string::npos ? std::string_view{} : all.substr(colon + 1);
    // A text the game cannot have written counts as a missing tag.
    if (!readable || colon == std::string::npos) {
        if (readable) saved::LogBadValue(kSaveTag, text, "the tutorial counts as done");
        restoring_ = false;
        LoadAsPast();
        return;
    }
    saved::ForEachEntry(kSaveTag, tail, ',', [&](std::string_view entry) {
        int index = 0;
        // With no steps at all last is -1; max keeps the range valid and the second test rejects
        // the entry before the list is indexed.
        if (!saved::Whole(entry, 0, std::max(0, last), index) || last < 0) return false;
        TutorialStep& s = tutorialSteps[static_cast<std::size_t>(index)];
        // A repeated index, as in "3:0,0", runs the step's actions only once.
        if (s.Completed) return true;
        s.Completed = true;
        RunFinishActions(s);
        return true;
    });
    restoring_ = false;
    int resume = -1;
    // The upper bound is not the list's size: a step number past the end is read, and
    // SetCurrentTutorialStep then ends the tutorial.
    const bool headRead = saved::Whole(head, -1, 1 << 30, resume);
    const bool anyDone = std::any_of(tutorialSteps.begin(), tutorialSteps.end(),
                                     [](const TutorialStep& s) { return s.Completed; });
    // No step to resume and none done tells nothing (and would leave the first ring locked
    // for good): it counts as a missing tag too.
    if (!anyDone && (!headRead || resume < 0)) {
        saved::LogBadValue(kSaveTag, text, "the tutorial counts as done");
        LoadAsPast();
        return;
    }
    if (!headRead) {
        saved::LogBadValue(kSaveTag, head, "no step is resumed");
        resume = -1;
    }
    SetCurrentTutorialStep(resume);
}

void TutorialManager::LoadAsPast() {
    // A game saved before the tutorial existed has played past it: what the steps unlock
    // (the first ring above all) must be there for the planets it already holds.
    restoring_ = true;
    for (TutorialStep& s : tutorialSteps)
        s.Completed = true;
    // A second loop, so every step is already marked when the first action runs; an action that
    // asks for a stage then finds nothing left to show.
    for (const TutorialStep& s : tutorialSteps)
        RunFinishActions(s);
    restoring_ = false;
    EndTutorial();
    RefreshGameState();
}

void TutorialManager::LoadDefault() {
    // With an empty list index 0 is invalid, so this ends the tutorial.
    SetCurrentTutorialStep(0);
}

void TutorialManager::ReportState(nlohmann::json& state) const {
    nlohmann::json& t = state["tutorial"];
    t["current"] = currentStep_;
    t["active"] = isTutorialActive_;
    const TutorialStep* step = GetCurrentStep();
    t["stage"] = TutorialStageName(step ? step->Stage : TutorialStage::None);
    nlohmann::json completed = nlohmann::json::array();
    for (std::size_t i = 0; i < tutorialSteps.size(); ++i)
        if (tutorialSteps[i].Completed) completed.push_back(i);
    t["completed"] = completed;
    t["queued"] = nlohmann::json(std::vector<int>(bufferedSteps_.begin(), bufferedSteps_.end()));
    // The fog is drawn at all (a hole still opening, or one that never opens past the corners).
    t["fogDrawn"] = fog && fog->Showing();
    // The centre and radius keys exist only while a highlight is asked for and on screen, so a
    // reader must check for them.
    if (fog && fog->Highlighting()) {
        t["centre"] = {fog->highlightPoint.x, fog->highlightPoint.y};
        t["radius"] = fog->currentRadius;
    }
}
