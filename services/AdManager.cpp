/*
 * Keeps a rewarded advert loaded, shows it on request and turns the service's events into AdResult
 * callbacks. After a short wait, CreateAndLoadRewardedAd subscribes to a new advert and loads it;
 * once loaded, adState turns Ready and ShowAd may use it. Events are posted from the worker thread
 * to the main loop, and their state changes follow a frame later. A close reports the result and
 * loads the next advert, and a failed load is retried after a wait.
 */
#include "services/AdManager.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ScriptedAdDirector.h"

namespace {
// Real time, so a slowed or stopped game clock does not hold the adverts back.
constexpr float kStartWaitSeconds = 3.0f;
constexpr float kRetryWaitSeconds = 3.0f;
constexpr int kSuccessFrames = 3;
constexpr int kSkipFrames = 1;
}  // namespace

AdManager* AdManager::Instance() {
    if (!instance_)
        if (eng::Engine* e = eng::Engine::Current())
            instance_ = e->FindObjectOfType<AdManager>(true);
    return instance_;
}

bool AdManager::Ready() {
    AdManager* m = Instance();
    return m && m->AdReady();
}

void AdManager::Awake() {
    // An instance that is not registered gets no inbox, and CreateAndLoadRewardedAd returns
    // without one, so it never loads adverts.
    if (!RegisterInstance(this)) return;
    inbox_ = std::make_shared<Inbox>();
    inbox_->owner = this;
}

void AdManager::OnDestroy() {
    sceneUnload_.Reset();
    // Advert handlers and posted work share the inbox and can outlive this object. With the owner
    // cleared, they find nobody to call and do nothing.
    if (inbox_) inbox_->owner = nullptr;
    UnregisterInstance(this);
}

void AdManager::Start() {
    // Before the save system's own handler, which subscribes after every other object starts.
    if (GameManager* gm = gameManager.get())
        sceneUnload_ = gm->OnSceneUnload.Subscribe([this] { SettlePendingReward(); });
    service_ = engine().Service<eng::AdService>();
    if (!service_) {
        eng::Log::Warning("No advert service: rewarded adverts are off");
        return;
    }
    service_->Initialize(applicationId);
    StartRoutine(StartAfterWait());
}

eng::Routine AdManager::StartAfterWait() {
    co_await eng::RealSeconds(kStartWaitSeconds);
    CreateAndLoadRewardedAd();
}

eng::Routine AdManager::WaitSecondsThenLoadAd() {
    co_await eng::RealSeconds(kRetryWaitSeconds);
    CreateAndLoadRewardedAd();
}

void AdManager::CreateAndLoadRewardedAd() {
    if (!service_ || !inbox_) return;
    rewardedAd = service_->CreateRewardedAd(unitId);
    ++loadsStarted_;
    // Each load has its own flag, captured by that advert's handlers, so giving up on one advert
    // does not silence the next.
    givenUp_ = std::make_shared<bool>(false);
    // Raised on the service's worker thread: a handler touches nothing but the queue and the
    // inbox, and hands its work to the main loop.
    auto handOver = [queue = &engine().mainLoop(), inbox = inbox_,
                     givenUp = givenUp_](void (AdManager::*work)()) {
        // The owner and the flag are checked when the work runs, not when it is posted, because
        // either may change in between.
        queue->Post([inbox, givenUp, work] {
            if (inbox->owner && !*givenUp) (inbox->owner->*work)();
        });
    };
    rewardedAd->loaded.SubscribeForever(
        [handOver] { handOver(&AdManager::HandleRewardBasedVideoLoaded); });
    rewardedAd->failedToLoad.SubscribeForever([handOver](const std::string&) {
        handOver(&AdManager::HandleRewardBasedVideoFailedToLoad);
    });
    rewardedAd->opening.SubscribeForever(
        [handOver] { handOver(&AdManager::HandleRewardBasedVideoOpened); });
    rewardedAd->userEarnedReward.SubscribeForever(
        [handOver] { handOver(&AdManager::HandleRewardBasedVideoRewarded); });
    rewardedAd->closed.SubscribeForever(
        [handOver] { handOver(&AdManager::HandleRewardBasedVideoClosed); });
    // Loading starts only after the handlers are subscribed, so no event can come before there is
    // someone to hear it.
    rewardedAd->Load(eng::AdRequest{});
}

void AdManager::ShowAd(ResultCallback callback) {
    resultCallback = std::move(callback);
    if (adState != AdState::Ready || !rewardedAd) return;
    hasRunVideoClosedLogic = false;
    rewardEarned_ = successTold_ = false;
    showingStarted_ = false;
    // The number tells showings apart: a time limit left over from showing 1 wakes during showing
    // 2, sees a different number and ends.
    ++showing_;
    // A limit of zero or less means the advert may take as long as it likes to start.
    if (showStartSeconds > 0.0f) StartRoutine(ShowTimeLimit(showing_));
    rewardedAd->Show();
}

eng::Routine AdManager::ShowTimeLimit(int showing) {
    co_await eng::RealSeconds(showStartSeconds);
    if (showing != showing_ || showingStarted_) co_return;
    // Never started: nothing will come of this advert. It counts as failed and a new one loads.
    eng::Log::Warning("The advert did not start; it counts as failed and a new one loads");
    // This drops late events from the abandoned advert. It must come before the new load, which
    // replaces givenUp_ with a fresh flag.
    if (givenUp_) *givenUp_ = true;
    adState = AdState::NotReady;
    Report(resultCallback, AdResult::Fail);
    CreateAndLoadRewardedAd();
}

// --- handlers, on the main loop at the drain point ------------------------------------------

void AdManager::HandleRewardBasedVideoLoaded() {
    StartRoutine(OneFrameLater(&AdManager::OnLoadedLater));
}

void AdManager::HandleRewardBasedVideoFailedToLoad() {
    StartRoutine(OneFrameLater(&AdManager::OnFailedLater));
}

void AdManager::HandleRewardBasedVideoOpened() {
    // Set at once and not a frame later, so a time limit ending in that frame does not give up on
    // an advert that has opened.
    showingStarted_ = true;
    StartRoutine(OneFrameLater(&AdManager::OnOpenedLater));
}

void AdManager::HandleRewardBasedVideoRewarded() {
    // Recorded at once so that SettlePendingReward can pay out even if the scene goes before the
    // later steps have run.
    rewardEarned_ = true;
    StartRoutine(OneFrameLater(&AdManager::OnRewardedLater));
}

void AdManager::HandleRewardBasedVideoClosed() {
    showingStarted_ = true;
    if (resultCallback) StartRoutine(CloseRoutine());
    // The next advert starts loading as soon as the old one closes.
    CreateAndLoadRewardedAd();
}

eng::Routine AdManager::OneFrameLater(void (AdManager::*work)()) {
    co_await eng::NextFrame();
    (this->*work)();
}

void AdManager::OnLoadedLater() {
    adState = AdState::Ready;
}

void AdManager::OnFailedLater() {
    StartRoutine(WaitSecondsThenLoadAd());
    adState = AdState::NotReady;
}

void AdManager::OnOpenedLater() {
    adState = AdState::Started;
    hasRunVideoClosedLogic = false;
    eng::Log::Info("Rewarded vid opened");
}

void AdManager::OnRewardedLater() {
    adState = AdState::Complete;
    // The close was already told as a Skip: tell it again, now with the reward.
    if (hasRunVideoClosedLogic) HandleRewardBasedVideoClosed();
}

eng::Routine AdManager::CloseRoutine() {
    // A reward event sets Complete one frame after it arrives, so the close also waits a frame
    // before it reads adState.
    co_await eng::NextFrame();
    if (adState == AdState::Complete)
        StartRoutine(WaitAction(resultCallback, AdResult::Success, kSuccessFrames));
    else
        StartRoutine(WaitAction(resultCallback, AdResult::Skip, kSkipFrames));
    // From here on the result has been chosen. A reward that arrives later sees this flag in
    // OnRewardedLater and goes through the close again, this time as a Success.
    hasRunVideoClosedLogic = true;
}

eng::Routine AdManager::WaitAction(ResultCallback callback, AdResult result, int framesToWait) {
    // With framesToWait at 3, counts 0, 1 and 2 each wait a frame and the report comes at count 3.
    for (int counter = 0;; ++counter) {
        if (counter >= framesToWait) {
            Report(callback, result);
            co_return;
        }
        co_await eng::NextFrame();
    }
}

void AdManager::Report(const ResultCallback& callback, AdResult result) {
    // Success is told once per showing, so a report still waiting its frames is dropped if
    // SettlePendingReward has already told it. Skip and Fail are not limited.
    if (result == AdResult::Success) {
        if (successTold_) return;
        successTold_ = true;
    }
    if (callback) callback(result);
}

void AdManager::SettlePendingReward() {
    // Pays out a reward that is earned but not yet told, without waiting for the remaining frames,
    // since at scene unload or quit they may never come.
    if (rewardEarned_ && !successTold_ && resultCallback) Report(resultCallback, AdResult::Success);
}

void AdManager::OnApplicationQuit() {
    SettlePendingReward();
}

// --- protocol --------------------------------------------------------------------------------

void AdManager::ProvideCommands(eng::CommandTable& table) {
    table.Add({"ad", 2, 2, "ad load ok|fail | ad show reward|skip|skip-then-reward|none",
               [this](eng::CommandCall& call) {
                   // The commands work only with a director that takes its outcomes from a queue;
                   // with another one, or with no service, the call fails.
                   auto* script =
                       service_ ? dynamic_cast<eng::ScriptedAdDirector*>(&service_->director())
                                : nullptr;
                   if (!script) return call.fail("the adverts here are decided by the player");
                   const std::string& what = call.args[0];
                   const std::string& how = call.args[1];
                   if (what == "load" && (how == "ok" || how == "fail")) {
                       script->QueueLoad(how == "ok");
                   } else if (what == "show" && how == "reward") {
                       script->QueueShow(eng::AdShowScript::Reward);
                   } else if (what == "show" && how == "skip") {
                       script->QueueShow(eng::AdShowScript::Skip);
                   } else if (what == "show" && how == "skip-then-reward") {
                       script->QueueShow(eng::AdShowScript::SkipThenReward);
                   } else if (what == "show" && how == "none") {
                       script->QueueShow(eng::AdShowScript::None);
                   } else {
                       return call.fail(
                           "usage: ad load ok|fail | ad show reward|skip|skip-then-reward|none");
                   }
                   call.answer({{"ok", true}});
               }});
}

void AdManager::ReportState(nlohmann::json& state) const {
    // The loads figure counts loads started, retries included, and not adverts that arrived.
    state["ads"] = {
        {"state", AdStateName(adState)}, {"ready", AdReady()}, {"loads", loadsStarted_}};
}
