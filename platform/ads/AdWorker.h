#pragma once
// The advert service's own thread. Jobs are due at a drain of the main loop's hand-over queue
// (its frame clock): the worker runs a job once the queue has announced that drain, so what a
// job raises is handed over in that drain at the earliest. In lockstep the main thread waits
// for the due jobs before draining, so a headless run replays the same frames every time.
// Without threads (the web) the due jobs run on the main thread just before the drain they are
// due at, which is the lockstep order.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/MainLoopQueue.h"
#include "platform/Worker.h"

namespace eng {

class AdWorker : public MainLoopQueue::Source {
public:
    explicit AdWorker(MainLoopQueue& queue);
    ~AdWorker() override;
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Runs `job` on the worker at the drain `framesLater` after the next one, or at drain
    // `notBefore` if that is later; returns the drain it is due at. Any thread.
    std::int64_t Run(std::function<void()> job, int framesLater = 0, std::int64_t notBefore = 0);
    // Ends the thread; jobs not yet run are dropped. Main thread.
    void Stop();
    bool OnWorkerThread() const { return thread_.current(); }

    void BeforeDrain(std::int64_t drain, bool lockstep) override;

private:
    struct Job {
        std::int64_t due;
        std::function<void()> work;
    };
    void Loop();
    bool HasDueJob() const;

    MainLoopQueue& queue_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::int64_t announced_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    Worker thread_;
};

}  // namespace eng
