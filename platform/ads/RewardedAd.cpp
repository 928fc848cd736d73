#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdWorker.h"
#include "platform/ads/IAdDirector.h"

namespace eng {

namespace {
// How long after the close a late reward is reported: past the frame in which the close has
// been told to the game, as a slow network would.
constexpr int kLateRewardFrames = 5;
}  // namespace

RewardedAd::RewardedAd(std::string unitId, std::shared_ptr<AdWorker> worker,
                       std::shared_ptr<IAdDirector> director)
    : unitId_(std::move(unitId)), worker_(std::move(worker)), director_(std::move(director)) {}

bool RewardedAd::IsLoaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stage_ == Stage::Loaded;
}

void RewardedAd::Load(const AdRequest&) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stage_ != Stage::Created) return;
        stage_ = Stage::Loading;
    }
    const bool ok = unitId_.empty() ? false : director_->NextLoadSucceeds();
    // The job keeps the advert alive until it has raised its event.
    worker_->Run([self = shared_from_this(), ok] {
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->stage_ = ok ? Stage::Loaded : Stage::Failed;
        }
        if (ok)
            self->loaded();
        else
            self->failedToLoad(self->unitId_.empty() ? "no advert unit" : "no fill");
    });
}

void RewardedAd::Show() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stage_ != Stage::Loaded) return;
        stage_ = Stage::Shown;
    }
    std::shared_ptr<RewardedAd> self = shared_from_this();
    // An advert is on screen for at least a frame: its end comes after the opening.
    auto openedAt = std::make_shared<std::int64_t>(0);
    AdShowing showing;
    showing.opened = [self, openedAt] {
        *openedAt = self->worker_->Run([self] { self->opening(); });
    };
    showing.finished = [self, openedAt](AdShowEnd end) {
        const std::int64_t after = *openedAt + 1;
        switch (end) {
            case AdShowEnd::Rewarded:
                self->worker_->Run(
                    [self] {
                        self->userEarnedReward();
                        self->closed();
                    },
                    0, after);
                break;
            case AdShowEnd::Skipped:
                self->worker_->Run([self] { self->closed(); }, 0, after);
                break;
            case AdShowEnd::SkippedThenRewarded: {
                const std::int64_t closedAt =
                    self->worker_->Run([self] { self->closed(); }, 0, after);
                self->worker_->Run([self] { self->userEarnedReward(); }, 0,
                                   closedAt + kLateRewardFrames);
                break;
            }
        }
    };
    director_->Show(std::move(showing));
}

}  // namespace eng
