/*
 * Answers loads and showings from two first-in, first-out queues behind one mutex, and reports a
 * scripted ending from inside the Show call itself.
 */
#include "platform/ads/ScriptedAdDirector.h"

namespace eng {

void ScriptedAdDirector::QueueLoad(bool succeeds) {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.push_back(succeeds);
}

void ScriptedAdDirector::QueueShow(AdShowScript how) {
    std::lock_guard<std::mutex> lock(mutex_);
    shows_.push_back(how);
}

std::size_t ScriptedAdDirector::queuedLoads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_.size();
}

std::size_t ScriptedAdDirector::queuedShows() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shows_.size();
}

bool ScriptedAdDirector::NextLoadSucceeds() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loads_.empty()) return true;
    bool ok = loads_.front();
    loads_.pop_front();
    return ok;
}

void ScriptedAdDirector::Show(AdShowing showing) {
    AdShowScript how = AdShowScript::Reward;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!shows_.empty()) {
            how = shows_.front();
            shows_.pop_front();
        }
    }
    // The entry is already consumed here, so a showing without an ending still uses up its turn.
    if (how == AdShowScript::None) return;
    // Called after the lock is released, so a callback may queue more script without deadlocking.
    // Opened must come first: RewardedAd bases the close on the drain it records, so an opening
    // due at 12 closes at 13 or later.
    showing.opened();
    showing.finished(how == AdShowScript::Reward ? AdShowEnd::Rewarded
                     : how == AdShowScript::Skip ? AdShowEnd::Skipped
                                                 : AdShowEnd::SkippedThenRewarded);
}

}  // namespace eng
