#pragma once
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "tutorial/TutorialStage.h"
#include "tutorial/TutorialStep.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class HighlightFog;
class GameStateManager;

// Leads a new player through the first actions, one step at a time. Game code never names a
// step: it reports what happened (game events), and steps of the current step's stage react.
// Steps asked for while another one shows wait in a queue. Saved under "tutorialInfo".
class TutorialManager : public eng::Component,
                        public eng::SingleInstance<TutorialManager>,
                        public ISaveLoad,
                        public eng::IStateReporter {
    ENG_COMPONENT(TutorialManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<GameStateManager> gameStates;
    static constexpr const char* kSaveTag = "tutorialInfo";

    // Indices are the step numbers of NextStep, the queue and the save.
    std::vector<TutorialStep> tutorialSteps;
    // Its parent rectangle is the instruction box.
    eng::Text* instructionDisplay = nullptr;
    // The container of every tutorial visual; shown while a step is current.
    eng::GameObject* tutorialObjectHolder = nullptr;
    // Reported in the headless state while its hole is on screen; may be null.
    HighlightFog* fog = nullptr;
    // How long a step may hold back the game's other systems (bonuses, the feedback badge),
    // game seconds on screen; the step itself stays until it is done.
    float holdSeconds = std::numeric_limits<float>::infinity();

    bool IsTutorialActive() const { return isTutorialActive_; }
    int currentStep() const { return currentStep_; }
    const std::deque<int>& bufferedSteps() const { return bufferedSteps_; }
    // True while the completed steps' finishing actions run again during a load.
    bool restoring() const { return restoring_; }

    // The current step, or null.
    const TutorialStep* GetCurrentStep() const;
    // The current step is at stage `stage`.
    bool CurrentStageIs(TutorialStage stage) const;
    // Asks for every step of `stage`, in list order: the first shows if nothing does, the
    // others queue.
    void SetTutorialStage(TutorialStage stage);
    void SetCurrentTutorialStep(int step);
    void CompleteTutorialStep();
    // Completes step `toComplete` whether it is current or not; ignores the trigger flag.
    void CompleteTutorialStep(int toComplete);
    void TriggerNextStep();

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

private:
    bool ValidIndex(int step) const;
    void SetActive(bool active);
    void HideHolder();
    void EndTutorial();
    void ShowFromQueueOrEnd();
    void UpdateInstructionBox(const TutorialStep& step);
    // No tag, or one that cannot be read: every step done, their actions run.
    void LoadAsPast();
    static void ShowObjects(const TutorialStep& step, bool show);
    static void RunFinishActions(const TutorialStep& step);
    void RefreshGameState();
    void Listen();

    eng::RectTransform* instructionRect_ = nullptr;
    std::deque<int> bufferedSteps_;
    int currentStep_ = -1;
    bool isTutorialActive_ = false;
    bool restoring_ = false;
    // Game seconds the current step has been on screen.
    float shownFor_ = 0.0f;
    GameEvents::Subscription spawned_, merged_, entered_, paid_, recalled_, draggedHome_, swiped_,
        closed_, bonusSpawned_, bonusTapped_;
};
