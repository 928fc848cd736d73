/*
 * Gives each worker one piece of work to carry, in one of two ways chosen at compile time. With
 * threads, the members pass on to std::thread. Without them, the constructor puts a job shared
 * with the worker into one queue, and join or RunQueued later takes it through Run, whose flags
 * keep it from running twice.
 */
#include "platform/Worker.h"

#include <deque>
#include <exception>
#include <utility>

namespace eng {

#if PELLION_THREADS

Worker::Worker(std::function<void()> work) : thread_(std::move(work)) {}
Worker::Worker(Worker&&) noexcept = default;
Worker& Worker::operator=(Worker&&) noexcept = default;
Worker::~Worker() = default;
bool Worker::joinable() const {
    return thread_.joinable();
}
void Worker::join() {
    thread_.join();
}
void Worker::detach() {
    thread_.detach();
}
bool Worker::current() const {
    return std::this_thread::get_id() == thread_.get_id();
}
int Worker::RunQueued() {
    return 0;
}
void Worker::SetWakeUp(std::function<void()>) {}

#else

struct Worker::Job {
    std::function<void()> work;
    bool running = false;
    bool done = false;
};

namespace {
std::function<void()>& WakeUp() {
    static std::function<void()> wake;
    return wake;
}
const Worker::Job* runningJob = nullptr;
}  // namespace

namespace {
std::deque<std::shared_ptr<Worker::Job> >& Queue() {
    static std::deque<std::shared_ptr<Worker::Job> > queue;
    return queue;
}

// Work may join another worker, which nests a second Run; the outer job is then put back so that
// current() answers for it again.
void Run(const std::shared_ptr<Worker::Job>& job) {
    if (job->done || job->running) return;
    job->running = true;
    const Worker::Job* outer = runningJob;
    runningJob = job.get();
    // Moved out so that what the work captured is freed when Run returns, though the queue may
    // still hold the job.
    std::function<void()> work = std::move(job->work);
    work();
    runningJob = outer;
    job->running = false;
    job->done = true;
}
}  // namespace

Worker::Worker(std::function<void()> work) : job_(std::make_shared<Job>()) {
    job_->work = std::move(work);
    Queue().push_back(job_);
    if (WakeUp()) WakeUp()();
}
Worker::Worker(Worker&&) noexcept = default;
Worker& Worker::operator=(Worker&& other) noexcept {
    if (job_) std::terminate();  // as std::thread: a joinable worker is not overwritten
    job_ = std::move(other.job_);
    return *this;
}
Worker::~Worker() {
    if (job_) std::terminate();
}
bool Worker::joinable() const {
    return job_ != nullptr;
}
void Worker::join() {
    // Runs the work ahead of older jobs unless it has already run; its queue entry may stay
    // behind, marked done, for RunQueued to skip.
    Run(job_);
    job_.reset();
}
void Worker::detach() {
    job_.reset();  // the queue keeps it until it has run
}
bool Worker::current() const {
    return job_ && runningJob == job_.get();
}
int Worker::RunQueued() {
    int ran = 0;
    // Work queued while this runs waits for the next timer, so a pass always ends.
    std::deque<std::shared_ptr<Job> > now;
    now.swap(Queue());
    for (const auto& job : now) {
        if (job->done || job->running) continue;
        Run(job);
        ++ran;
    }
    return ran;
}
void Worker::SetWakeUp(std::function<void()> wake) {
    WakeUp() = std::move(wake);
    // Work queued before there was a hook woke nobody, so the wake-up is made up for here.
    if (!Queue().empty() && WakeUp()) WakeUp()();
}

#endif

}  // namespace eng
