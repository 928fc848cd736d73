#pragma once
// A director told in advance how the next loads and showings end, one instruction per load or
// showing, in order. With nothing told, loads succeed and showings are watched to the end.
#include <deque>
#include <mutex>

#include "platform/ads/IAdDirector.h"

namespace eng {

enum class AdShowScript { Reward, Skip, SkipThenReward, None };

class ScriptedAdDirector : public IAdDirector {
public:
    void QueueLoad(bool succeeds);
    void QueueShow(AdShowScript how);
    std::size_t queuedLoads() const;
    std::size_t queuedShows() const;

    bool NextLoadSucceeds() override;
    void Show(AdShowing showing) override;

private:
    mutable std::mutex mutex_;
    std::deque<bool> loads_;
    std::deque<AdShowScript> shows_;
};

}  // namespace eng
