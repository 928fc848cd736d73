#pragma once
// One rewarded advert of the advert service: created for a unit id, loaded once with a
// request, shown at most once. Its five events are raised on the service's worker thread, never
// on the main thread: handlers must hand their work over (MainLoopQueue).
#include <memory>
#include <mutex>
#include <string>

#include "platform/Event.h"

namespace eng {

class AdWorker;
class IAdDirector;

// A load request. The game asks for no targeting and no extras.
struct AdRequest {};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    RewardedAd(std::string unitId, std::shared_ptr<AdWorker> worker,
               std::shared_ptr<IAdDirector> director);

    Event<> loaded;
    Event<std::string> failedToLoad;
    Event<> opening;
    Event<> userEarnedReward;
    Event<> closed;

    // Main thread. A second load of the same advert, or a show of an advert that has not
    // loaded or was already shown, does nothing (as with the real networks, silently).
    void Load(const AdRequest& request);
    void Show();
    bool IsLoaded() const;

private:
    enum class Stage { Created, Loading, Loaded, Failed, Shown };

    std::string unitId_;
    std::shared_ptr<AdWorker> worker_;
    std::shared_ptr<IAdDirector> director_;
    mutable std::mutex mutex_;
    Stage stage_ = Stage::Created;
};

}  // namespace eng
