#pragma once
// The rewarded-video advert service the game stands on. It has no network behind it: a
// director (IAdDirector) decides how loads and showings end, and every event is raised on the
// service's own worker thread, as a real network's would be.
//
//   service.Initialize(applicationId);                 // once, before the first load
//   auto ad = service.CreateRewardedAd(unitId);        // a fresh advert for every load
//   ad->loaded.Subscribe(...); ... ad->closed.Subscribe(...);
//   ad->Load(eng::AdRequest{});                        // -> loaded | failedToLoad
//   ad->Show();                                        // -> opening, closed; userEarnedReward
//                                                      //    before or after closed if earned
//
// The ids are account configuration; the service keeps them to itself and never logs them.
#include <memory>
#include <string>

#include "platform/MainLoopQueue.h"
#include "platform/ads/IAdDirector.h"
#include "platform/ads/RewardedAd.h"

namespace eng {

class AdWorker;

class AdService {
public:
    AdService(MainLoopQueue& queue, std::shared_ptr<IAdDirector> director);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    void Initialize(const std::string& applicationId);
    bool initialized() const { return initialized_; }
    // Before Initialize, or with an empty unit id, the advert's loads fail.
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId);

    IAdDirector& director() { return *director_; }
    // The window's advert card takes over from the scripted director.
    void SetDirector(std::shared_ptr<IAdDirector> director);

private:
    std::shared_ptr<AdWorker> worker_;
    std::shared_ptr<IAdDirector> director_;
    bool initialized_ = false;
};

}  // namespace eng
