#pragma once
// The rating and feedback form. A badge invites the player once they have played a while; the
// form takes one to five stars and a comment and posts them to the configured form address,
// then thanks the player (one panel for one to three stars, another for four or five). It is
// asked for until it has been sent once, and that is saved.
#include <memory>
#include <string>
#include <vector>

#include "core/ISaveLoad.h"
#include "platform/Commands.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/StateReport.h"
#include "platform/services/FormPost.h"

namespace eng {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace eng
class AudioManager;
class GameStateManager;
class SaveManager;
class SlowTicker;
class StatTracking;

class FeedbackMenu : public eng::Component,
                     public ISaveLoad,
                     public eng::IStateReporter,
                     public eng::ICommandProvider {
    ENG_COMPONENT(FeedbackMenu)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<AudioManager> audioManager;
    eng::Ref<SlowTicker> slowTicker;
    eng::Ref<StatTracking> statTracking;
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<SaveManager> saveManager;
    // Panels, set by the scene.
    eng::GameObject* feedbackScreen = nullptr;
    eng::GameObject* popupScreen = nullptr;
    eng::GameObject* highPraise = nullptr;
    eng::GameObject* failDialogue = nullptr;
    eng::GameObject* sendingScreen = nullptr;
    eng::GameObject* notification = nullptr;
    eng::Button* submitButton = nullptr;
    std::vector<eng::Toggle*> allToggles;  // first star first
    eng::InputField* commentBox = nullptr;
    eng::Text* gemCount = nullptr;

    // From the outside-service settings.
    std::string formAddress, storeLink, chatLink;
    std::string uuidSlot, ratingSlot, commentSlot;

    bool hasDoneFeedback = false;
    bool ratingSelected = false;
    float timePlayed = 0.0f;

    // Bound to the controls.
    void OnSelectRating(eng::Toggle* selected);
    void Submit();
    void RecalculateGems();
    void OpenStorePage();
    void SetFeedbackCompleted();
    void OpenChatInvite();
    void OpenMainForm();
    void OpenErrorDialogue();
    void CloseErrorDialogue();
    void OpenPopup();
    void OpenHighPraisePopup();
    void CloseWholeThing();
    void NotThisTime();
    void DisableToggles();
    // The badge: enter the feedback state and show the form.
    void OpenFromBadge();

    // A star row: toggles up to `end` on, the rest off.
    void UpdateToggles(eng::Toggle* end);
    // The index of the last star on, counted from 0 (0 when none is).
    int GetRating() const;
    // The number of stars, "N/A" when none is on.
    std::string GetToggleLevel() const;
    // The once-a-second invitation check.
    void Check();
    int ShownGems() const { return shownGems_; }

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void ReportState(nlohmann::json& state) const override;
    void ProvideCommands(eng::CommandTable& table) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    eng::Routine Post();
    void FinishPost();
    // Sends the form kept from a run that quit before the server answered, once there is a
    // network; it counts as sent when the server answers.
    eng::Routine SendKept();
    std::vector<eng::FormField> FormFields(const std::string& deviceId) const;
    std::vector<eng::FormField> FormFields(const std::string& deviceId, const std::string& rating,
                                           const std::string& comment) const;
    eng::Routine DisableSubmitNextFrame();
    void SubscribeTick();
    void UnsubscribeTick();
    bool NetworkReachable() const;
    void Click() const;
    void OpenLink(const std::string& link, const char* kind);

    std::shared_ptr<eng::FormPostRequest> pending_;
    // What the post under way sends, and whether it is a form kept from an earlier run.
    std::string sentRating_, sentComment_;
    bool kept_ = false;
    eng::Connection tick_;
    bool posting_ = false;
    int shownGems_ = 0;
    std::vector<std::string> opened_;  // which links were handed on ("store", "chat")
};
