/*
 * Hands out rewarded adverts that share one worker and the current director, and stops that worker
 * when the service goes.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/AdWorker.h"

namespace eng {

AdService::AdService(MainLoopQueue& queue, std::shared_ptr<IAdDirector> director)
    : worker_(std::make_shared<AdWorker>(queue)), director_(std::move(director)) {}

AdService::~AdService() {
    // Adverts still held elsewhere keep the worker object, never its thread.
    worker_->Stop();
}

void AdService::Initialize(const std::string& applicationId) {
    initialized_ = !applicationId.empty();
}

std::shared_ptr<RewardedAd> AdService::CreateRewardedAd(const std::string& unitId) {
    // Until Initialize has been given a non-empty id, the advert is created with an empty unit id.
    return std::make_shared<RewardedAd>(initialized_ ? unitId : std::string(), worker_, director_);
}

void AdService::SetDirector(std::shared_ptr<IAdDirector> director) {
    // Null is ignored, so the previous director stays.
    if (director) director_ = std::move(director);
}

}  // namespace eng
