#pragma once
// The advert manager (formerly GenericAdManager) talks to the advert service: keeps one rewarded
// advert loaded, shows it on request and reports how the viewing ended. The rest of the game goes
// through AdHub.
//
// The service raises its events on a worker thread. Each handler hands its work to the main
// loop (MainLoopQueue); the work runs at the queue's drain point at the start of a frame.
// Every handler but the close handler then waits one more frame in a routine ("one frame
// later"); the close handler acts at the drain point itself: it starts the close routine and
// the next load there. Counted from that frame (frame 0): Success in frame 4, Skip in frame 2;
// a reward reported after the Skip reruns the whole close handling one frame after it arrives
// (a second replacement load) and Success follows four frames later.
#include <functional>
#include <memory>
#include <string>

#include "platform/Commands.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "services/AdResult.h"

namespace eng {
class AdService;
class RewardedAd;
}  // namespace eng
class GameManager;

class AdManager : public eng::Component,
                  public eng::SingleInstance<AdManager>,
                  public eng::ICommandProvider,
                  public eng::IStateReporter {
    ENG_COMPONENT(AdManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<GameManager> gameManager;
    using ResultCallback = std::function<void(AdResult)>;

    // Account configuration (content/adverts.json); never logged.
    std::string applicationId;
    std::string unitId;
    // Real seconds a showing has to start (content/adverts.json showStartSeconds); one that has
    // not by then counts as failed and a new advert loads. 0: no limit.
    float showStartSeconds = 0.0f;

    AdState adState = AdState::NotReady;
    ResultCallback resultCallback;
    std::shared_ptr<eng::RewardedAd> rewardedAd;
    bool hasRunVideoClosedLogic = false;

    // The one manager; looked up in the scene when none has registered.
    static AdManager* Instance();
    bool AdReady() const { return adState == AdState::Ready; }
    static bool Ready();
    // Keeps `callback` (always); shows the advert only when one is ready. Otherwise nothing is
    // shown and the callback is never called.
    void ShowAd(ResultCallback callback);

    void CreateAndLoadRewardedAd();
    // Adverts created so far (each load makes a fresh one).
    int loadsStarted() const { return loadsStarted_; }

    // "ad load ok|fail", "ad show reward|skip|skip-then-reward|none".
    void ProvideCommands(eng::CommandTable& table) override;
    // "ads": {"state", "ready", "loads"}.
    void ReportState(nlohmann::json& state) const override;

    // A reward the service has reported but whose Success has not reached its callback yet is
    // delivered now: the game is about to quit or leave the scene, which would drop it.
    void SettlePendingReward();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // What the worker's handlers reach: the manager while it lives (cleared on the main thread,
    // read there too), and the queue to hand over through.
    struct Inbox {
        AdManager* owner = nullptr;
    };

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    eng::Routine StartAfterWait();
    eng::Routine WaitSecondsThenLoadAd();
    eng::Routine OneFrameLater(void (AdManager::*work)());
    eng::Routine CloseRoutine();
    eng::Routine ShowTimeLimit(int showing);
    eng::Routine WaitAction(ResultCallback callback, AdResult result, int framesToWait);
    // Success is told once per showing, by the routine or by SettlePendingReward.
    void Report(const ResultCallback& callback, AdResult result);

    void OnLoadedLater();
    void OnFailedLater();
    void OnOpenedLater();
    void OnRewardedLater();

    // The advert's events are dropped once it is given up (its showing never started).
    std::shared_ptr<bool> givenUp_;
    int showing_ = 0;
    bool showingStarted_ = false;
    eng::AdService* service_ = nullptr;
    std::shared_ptr<Inbox> inbox_;
    int loadsStarted_ = 0;
    // The showing under way: its reward reported by the service, its Success told.
    bool rewardEarned_ = false;
    bool successTold_ = false;
    eng::Connection sceneUnload_;
};
