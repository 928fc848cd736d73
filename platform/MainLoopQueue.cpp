#include "platform/MainLoopQueue.h"

#include <algorithm>

namespace eng {

void MainLoopQueue::Post(Work work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(work));
}

void MainLoopQueue::Drain() {
    std::int64_t drain;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        drain = drains_ + 1;
        sourcesCopy_ = sources_;  // reuses its storage: no allocation in steady play
    }
    // Outside the lock: a source's worker posts while the main thread waits for it.
    for (Source* s : sourcesCopy_)
        s->BeforeDrain(drain, lockstep_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        drains_ = drain;
        // The two buffers swap back and forth, so steady play allocates nothing here.
        running_.swap(posted_);
    }
    for (Work& w : running_)
        w();
    running_.clear();
}

std::int64_t MainLoopQueue::drains() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return drains_;
}

std::size_t MainLoopQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_.size();
}

void MainLoopQueue::AddSource(Source* source) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void MainLoopQueue::RemoveSource(Source* source) {
    std::lock_guard<std::mutex> lock(mutex_);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace eng
