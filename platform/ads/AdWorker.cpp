/*
 * Holds jobs sorted by the drain they are due at and runs them once that drain is announced. Run
 * files a job, BeforeDrain announces the drain, and Loop, or BeforeDrain itself without threads,
 * takes jobs from the front. The mutex guards the job list and flags, and is released while a job
 * works, so a job may call Run.
 */
#include "platform/ads/AdWorker.h"

namespace eng {

AdWorker::AdWorker(MainLoopQueue& queue) : queue_(queue) {
    announced_ = queue_.drains();
    queue_.AddSource(this);
    if constexpr (Worker::kThreaded) thread_ = Worker([this] { Loop(); });
}

AdWorker::~AdWorker() {
    Stop();
}

void AdWorker::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    queue_.RemoveSource(this);
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable()) {
        if (OnWorkerThread())
            thread_.detach();
        else
            thread_.join();
    }
    // Declared before the lock, so the dropped jobs and their captures are destroyed after the
    // mutex is released.
    std::deque<Job> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(jobs_);
}

std::int64_t AdWorker::Run(std::function<void()> job, int framesLater, std::int64_t notBefore) {
    // With drains() at 10, framesLater 2 gives 13, and a notBefore of 15 moves it to 15.
    std::int64_t due = queue_.drains() + 1 + (framesLater > 0 ? framesLater : 0);
    if (due < notBefore) due = notBefore;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return due;
        // Kept in due order; jobs due at the same drain stay in the order they were given.
        auto at = jobs_.end();
        while (at != jobs_.begin() && std::prev(at)->due > due)
            --at;
        jobs_.insert(at, Job{due, std::move(job)});
    }
    wake_.notify_all();
    return due;
}

// Call with the mutex held; the front job is the earliest, so it alone decides.
bool AdWorker::HasDueJob() const {
    return !jobs_.empty() && jobs_.front().due <= announced_;
}

void AdWorker::BeforeDrain(std::int64_t drain, bool lockstep) {
    std::unique_lock<std::mutex> lock(mutex_);
    announced_ = drain;
    if constexpr (!Worker::kThreaded) {
        while (!stopping_ && HasDueJob()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job.work();
            job.work = nullptr;
            lock.lock();
        }
        return;
    }
    // Waking the worker when nothing is due would cost two thread switches every frame.
    if (HasDueJob()) wake_.notify_all();
    // A job being run has already left the list, so busy_ must be checked too, or the drain could
    // start before its work ends.
    if (lockstep) idle_.wait(lock, [this] { return stopping_ || (!busy_ && !HasDueJob()); });
}

void AdWorker::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || HasDueJob(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job.work();
        // Whatever the job held goes here, off the lock.
        job.work = nullptr;
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace eng
