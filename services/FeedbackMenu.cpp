/*
 * Runs the rating form from invitation to posted answer. A slow tick decides whether the badge
 * shows; the badge opens the form, and Submit starts the Post routine, which swaps the form for
 * the sending screen, waits for the server and ends in FinishPost. posting_ bars a second post,
 * pending_ holds the request while a routine waits on it, and hasDoneFeedback ends the
 * invitations. Save keeps the text of a post that is still unanswered, and Load hands it to
 * SendKept, which sends it without opening a panel.
 */
#include "services/FeedbackMenu.h"

#include <memory>

#include "core/AudioManager.h"
#include "core/SlowTicker.h"
#include "core/GameStateManager.h"
#include "core/ModalPanel.h"
#include "core/SaveManager.h"
#include "core/StatTracking.h"
#include "core/TutorialGate.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/DeviceIdentifier.h"
#include "platform/services/FormPost.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

// Tags in the save data: renaming one makes Load miss what earlier saves hold.
constexpr const char* kSavedTag = "feedbackDone";
// A form sent while the game quit before the server answered: "STARS:COMMENT", sent again at
// the next start.
constexpr const char* kKeptTag = "feedbackPending";
// Compared with a stat that the shop matches against levels counted from 0, so 7 is the planet
// whose shop button is named "Planet 8".
constexpr int kInviteLevel = 7;
constexpr float kInviteAfterSeconds = 60.0f;

void Show(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Characters, not bytes: a comment in any script counts the same.
std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, and those are passed
    // over: an accented e is C3 A9, where C3 counts and A9 does not, giving 1.
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Hands the visitor the raw scene pointers; a new pointer field must be added here for the visitor
// to see it.
void FeedbackMenu::References(eng::ReferenceVisitor& refs) {
    refs(feedbackScreen, popupScreen, highPraise, failDialogue, sendingScreen, notification,
         submitButton, allToggles, commentBox, gemCount);
}

void FeedbackMenu::OnCloned() {
    // A copied pending_ would share the original's request, and a copied posting_ would make
    // Submit refuse although the clone has no post of its own.
    posting_ = false;
    pending_.reset();
    kept_ = false;
}

void FeedbackMenu::Click() const {
    if (AudioManager* audio = audioManager.get()) audio->Play("Click");
}

bool FeedbackMenu::NetworkReachable() const {
    // With no reachability service the network counts as down, so Submit leads to the error
    // dialogue.
    const auto* network = engine().Service<eng::ScriptedReachability>();
    return network && network->Reachable();
}

// --- the slow tick ------------------------------------------------------------------------

void FeedbackMenu::SubscribeTick() {
    // OnEnable and Start both come here: the first to find a ticker subscribes, the other leaves
    // that connection alone.
    if (tick_.connected()) return;
    if (SlowTicker* tick = slowTicker.get())
        tick_ = tick->OnSlowUpdate.Subscribe([this] { Check(); });
}

void FeedbackMenu::UnsubscribeTick() {
    tick_.Reset();
}

void FeedbackMenu::OnEnable() {
    SubscribeTick();
}
void FeedbackMenu::Start() {
    SubscribeTick();
}
void FeedbackMenu::OnDisable() {
    UnsubscribeTick();
}
void FeedbackMenu::OnDestroy() {
    UnsubscribeTick();
}

void FeedbackMenu::Check() {
    // Each tick counts as one second, and only ticks that arrive while subscribed count. From 0,
    // the test for more than 60 first passes on tick 61.
    timePlayed += 1.0f;
    const StatTracking* stats = statTracking.get();
    const GameStateManager* states = gameStates.get();
    // Worked out anew on each tick, so a badge already showing goes away when a tutorial step or a
    // panel opens. kept_ bars it as well: an earlier form is already waiting to be sent.
    const bool invite = stats && stats->GetStat("MaxPlanetLevel") >= kInviteLevel &&
                        !TutorialGate::StepShowing(engine()) && !hasDoneFeedback && !kept_ &&
                        states && states->CurrentState() == GameState::Game &&
                        !ModalPanel::AnyOpen(engine()) && timePlayed > kInviteAfterSeconds;
    Show(notification, invite);
}

// --- the form -----------------------------------------------------------------------------

void FeedbackMenu::OnSelectRating(eng::Toggle* selected) {
    Click();
    UpdateToggles(selected);
    if (submitButton) submitButton->interactable = true;
    // Set before RecalculateGems, which reads it; it also tells OpenFromBadge to leave the submit
    // button alone.
    ratingSelected = true;
    RecalculateGems();
}

void FeedbackMenu::UpdateToggles(eng::Toggle* end) {
    bool past = false;
    for (eng::Toggle* t : allToggles) {
        if (!t) continue;
        // past turns true only after the chosen star has been set, so that star stays on: choosing
        // the third of five gives on, on, on, off, off. Setting without notifying keeps the row's
        // own changes from coming back as new selections.
        t->SetIsOnWithoutNotify(!past);
        if (t == end) past = true;
    }
}

int FeedbackMenu::GetRating() const {
    // 0 stands both for the first star and for no star at all; FinishPost treats the two alike.
    int last = 0;
    for (std::size_t i = 0; i < allToggles.size(); ++i)
        if (allToggles[i] && allToggles[i]->isOn()) last = static_cast<int>(i);
    return last;
}

std::string FeedbackMenu::GetToggleLevel() const {
    // Runs from the last star down; the test comes before the decrement takes effect, so the body
    // never sees a wrapped unsigned index. With four of five on, i = 4 is off, i = 3 is the first
    // hit and the result is "4".
    for (std::size_t i = allToggles.size(); i-- > 0;)
        if (allToggles[i] && allToggles[i]->isOn()) return std::to_string(i + 1);
    return "N/A";
}

void FeedbackMenu::RecalculateGems() {
    const std::string comment = commentBox ? commentBox->text() : std::string();
    // Five for a rating and fifteen for a comment of at least six characters: stars with "Great"
    // show 5, stars with "Great!" show 20.
    shownGems_ = (ratingSelected ? 5 : 0) + (Characters(comment) >= 6 ? 15 : 0);
    if (gemCount) gemCount->SetText(std::to_string(shownGems_));
}

void FeedbackMenu::Submit() {
    Click();
    // Also true while SendKept is posting a form from an earlier run, since both routines use the
    // one pending_.
    if (posting_) return;
    if (NetworkReachable())
        StartRoutine(Post());
    else
        OpenErrorDialogue();
}

eng::Routine FeedbackMenu::Post() {
    if (!NetworkReachable()) {
        OpenErrorDialogue();
        co_return;
    }
    auto* poster = engine().Service<eng::IFormPoster>();
    const auto* device = engine().Service<eng::DeviceIdentifier>();
    if (!poster || !device) {
        eng::Log::Error("The feedback form cannot be sent: no web request service.");
        OpenErrorDialogue();
        co_return;
    }
    // Set only after the last early exit: those leave posting_ false, so the player can submit
    // again once the error dialogue is closed.
    posting_ = true;
    Show(feedbackScreen, false);
    Show(sendingScreen, true);
    if (auto* states = gameStates.get()) states->SetBlockBack(true);

    // The request lives in a member, not in the routine's frame: the routine only waits.
    sentRating_ = GetToggleLevel();
    // Both texts are stored before pending_ is set, because Save writes them when it finds an
    // unanswered request.
    sentComment_ = commentBox ? commentBox->text() : std::string();
    pending_ = poster->Post(formAddress, FormFields(device->id()));
    // The condition reads pending_ whenever it is tested, so the member must stay set until the
    // wait is over; FinishPost clears it.
    co_await eng::WaitUntil([this] { return pending_->Done(); });
    FinishPost();
}

eng::Routine FeedbackMenu::SendKept() {
    // Waits as long as it takes, looking once a real second. Until the post starts, kept_ alone
    // makes Save write the form again.
    while (!NetworkReachable())
        co_await eng::RealSeconds(1.0f);
    auto* poster = engine().Service<eng::IFormPoster>();
    const auto* device = engine().Service<eng::DeviceIdentifier>();
    if (!poster || !device) co_return;
    posting_ = true;
    pending_ = poster->Post(formAddress, FormFields(device->id(), sentRating_, sentComment_));
    co_await eng::WaitUntil([this] { return pending_->Done(); });
    // Both results are copied out first, as the request may not outlive the reset.
    const bool cancelled = pending_->Cancelled();
    const std::string error = pending_->Error();
    pending_.reset();
    posting_ = false;
    // A cancelled request was not answered: kept_ stays true, so Save keeps the form for the next
    // start.
    if (cancelled) co_return;
    if (!error.empty()) eng::Log::Error("The feedback form was not accepted: " + error);
    hasDoneFeedback = true;
    kept_ = false;
    // Saved at once: a save still holding the kept tag would send the same form again at the next
    // start.
    if (SaveManager* saves = saveManager.get()) saves->Save();
    Show(notification, false);
}

// Reads the controls as they are now. SendKept uses the other overload with the stored texts,
// since its form was filled in during an earlier run.
std::vector<eng::FormField> FeedbackMenu::FormFields(const std::string& deviceId) const {
    return FormFields(deviceId, GetToggleLevel(), commentBox ? commentBox->text() : std::string());
}

std::vector<eng::FormField> FeedbackMenu::FormFields(const std::string& deviceId,
                                                     const std::string& rating,
                                                     const std::string& comment) const {
    return {{uuidSlot, deviceId}, {ratingSlot, rating}, {commentSlot, comment}};
}

void FeedbackMenu::FinishPost() {
    const std::string error = pending_->Error();
    pending_.reset();
    // An answer with an error is logged but still counts as sent, and the player is thanked all
    // the same.
    if (!error.empty()) eng::Log::Error("The feedback form was not accepted: " + error);
    hasDoneFeedback = true;
    Show(notification, false);
    // GetRating counts from 0: three stars give 2 and the plain thanks, four give 3 and the
    // praise.
    if (GetRating() < 3)
        OpenPopup();
    else
        OpenHighPraisePopup();
    Show(sendingScreen, false);
    if (auto* states = gameStates.get()) states->SetBlockBack(false);
    posting_ = false;
}

void FeedbackMenu::DisableToggles() {
    StartRoutine(DisableSubmitNextFrame());
}

eng::Routine FeedbackMenu::DisableSubmitNextFrame() {
    // Touches only the submit button, one frame after the request; OnSelectRating enables it
    // again.
    co_await eng::NextFrame();
    if (submitButton) submitButton->interactable = false;
}

// --- panels -------------------------------------------------------------------------------

void FeedbackMenu::OpenFromBadge() {
    Click();
    if (auto* states = gameStates.get()) states->ChangeGameState(GameState::Feedback);
    Show(notification, false);
    OpenMainForm();
    if (!ratingSelected) DisableToggles();
}

void FeedbackMenu::OpenMainForm() {
    Show(feedbackScreen, true);
}

void FeedbackMenu::OpenErrorDialogue() {
    Show(feedbackScreen, false);
    Show(failDialogue, true);
}

void FeedbackMenu::CloseErrorDialogue() {
    Show(failDialogue, false);
    Show(feedbackScreen, true);
}

void FeedbackMenu::OpenPopup() {
    Show(sendingScreen, false);
    Show(popupScreen, true);
}

void FeedbackMenu::OpenHighPraisePopup() {
    Show(sendingScreen, false);
    Show(highPraise, true);
}

// Ends the invitations without a post: Check no longer shows the badge and Save records the form
// as done.
void FeedbackMenu::SetFeedbackCompleted() {
    hasDoneFeedback = true;
    Show(notification, false);
}

void FeedbackMenu::CloseWholeThing() {
    Click();
    Show(feedbackScreen, false);
    auto* states = gameStates.get();
    if (states) states->ReturnToBaseState();
    Show(failDialogue, false);
    Show(popupScreen, false);
    Show(sendingScreen, false);
    gameObject()->SetActive(false);
    // Lifts the block Post may have set, in case the menu is closed before FinishPost has done so.
    if (states) states->SetBlockBack(false);
}

// Leaves hasDoneFeedback as it is, so putting the form off is not saved as having sent it.
void FeedbackMenu::NotThisTime() {
    gameObject()->SetActive(false);
    Show(notification, false);
}

void FeedbackMenu::OpenLink(const std::string& link, const char* kind) {
    auto* opener = engine().Service<eng::LinkOpener>();
    // Only the kind is noted, and only if the opener took the link, so ReportState tells what was
    // opened without giving the address.
    if (opener && opener->Open(link)) opened_.push_back(kind);
}

void FeedbackMenu::OpenStorePage() {
    OpenLink(storeLink, "store");
}

void FeedbackMenu::OpenChatInvite() {
    Click();
    OpenLink(chatLink, "chat");
}

// --- saving -------------------------------------------------------------------------------

void FeedbackMenu::Save(SaveDataWrapper& saveData) {
    // A post the server has answered counts as sent even before its routine has seen it.
    const bool answered = pending_ && pending_->Done() && !pending_->Cancelled();
    saveData.Add(kSavedTag, hasDoneFeedback || answered);
    // A post still under way (or given up) is kept, to be sent again at the next start.
    if (!hasDoneFeedback && !answered && (pending_ || kept_))
        saveData.Add(kKeptTag, sentRating_ + ":" + sentComment_);
    else
        saveData.GetData().Remove(kKeptTag);
}

void FeedbackMenu::Load(LoadDataWrapper loadedData) {
    hasDoneFeedback = loadedData.LoadData<bool>(kSavedTag, false);
    if (hasDoneFeedback) {
        gameObject()->SetActive(false);
        return;
    }
    if (!loadedData.HasTag(kKeptTag)) return;
    const std::string text = loadedData.LoadData(kKeptTag, "");
    // Only the first colon divides, so the comment may hold more: "4:Nice: really" gives "4" and
    // "Nice: really". Without a colon the rating takes the whole text, and the test below turns it
    // away.
    const std::size_t colon = text.find(':');
    const std::string rating = text.substr(0, colon);
    const bool stars = rating.size() == 1 && rating[0] >= '1' && rating[0] <= '5';
    if (colon == std::string::npos || !(stars || rating == "N/A")) {
        eng::Log::Warning("The kept feedback form is not one; it is not sent");
        return;
    }
    sentRating_ = rating;
    sentComment_ = text.substr(colon + 1);
    kept_ = true;
    StartRoutine(SendKept());
}

void FeedbackMenu::LoadDefault() {
    hasDoneFeedback = false;
}

// --- headless -----------------------------------------------------------------------------

void FeedbackMenu::ReportState(nlohmann::json& state) const {
    const char* screen = "none";
    const std::pair<eng::GameObject*, const char*> screens[] = {{sendingScreen, "sending"},
                                                                {failDialogue, "noConnection"},
                                                                {popupScreen, "thanks"},
                                                                {highPraise, "highPraise"},
                                                                {feedbackScreen, "form"}};
    // The first active panel gives the name, so the list's order is a ranking: the form is
    // reported only when none of the others is up.
    for (const auto& [go, name] : screens)
        if (go && go->activeInHierarchy()) {
            screen = name;
            break;
        }
    nlohmann::json opened = nlohmann::json::array();
    for (const std::string& kind : opened_)
        opened.push_back(kind);
    const auto* network = engine().Service<eng::ScriptedReachability>();
    state["feedback"] = {
        {"badge", notification && notification->activeInHierarchy()},
        {"sent", hasDoneFeedback},
        {"kept", kept_},
        {"rated", ratingSelected},
        {"stars", GetToggleLevel()},
        {"gems", shownGems_},
        {"timePlayed", timePlayed},
        {"menuActive", gameObject()->activeInHierarchy()},
        {"screen", screen},
        {"opened", opened},
        {"network", network && network->Reachable()},
    };
}

void FeedbackMenu::ProvideCommands(eng::CommandTable& table) {
    table.Add({"network", 1, 1, "network on|off|auto", [this](eng::CommandCall& call) {
                   auto* network = engine().Service<eng::ScriptedReachability>();
                   const std::string& word = call.args[0];
                   if (!network) return call.fail("no network service");
                   if (word == "on")
                       network->Set(eng::ScriptedReachability::Mode::On);
                   else if (word == "off")
                       network->Set(eng::ScriptedReachability::Mode::Off);
                   else if (word == "auto")
                       network->Set(eng::ScriptedReachability::Mode::Auto);
                   else
                       return call.fail("usage: network on|off|auto");
                   // Each failure returns early, so only a known word gets here; the answer gives
                   // the reachability under the new mode.
                   call.answer({{"ok", true}, {"network", network->Reachable()}});
               }});
}
