/*
 * Checks on a worker that the service folder exists and can be written, making it when missing,
 * and reports through a continuation on that worker. mutex_ guards the running count, the worker
 * list and the initialised flag. In lockstep the main loop's queue calls BeforeDrain, which holds
 * the drain until the count is back to 0.
 */
#include "platform/services/AppServices.h"

#include <unistd.h>

namespace eng {

std::string DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
    }
    return "Unknown";
}

AppServices::AppServices(std::filesystem::path folder, MainLoopQueue* queue)
    : folder_(std::move(folder)), queue_(queue) {
    if (queue_) queue_->AddSource(this);
}

AppServices::~AppServices() {
    // Leaves the queue first, then waits, because running checks still use this object.
    if (queue_) queue_->RemoveSource(this);
    WaitForChecks();
}

void AppServices::BeforeDrain(std::int64_t, bool lockstep) {
    if (!lockstep) return;
    // Without threads nobody else can finish a check: waiting would spin for ever. Running the
    // waiting checks here is what the wait stands for.
    if constexpr (!Worker::kThreaded) {
        WaitForChecks();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
}

void AppServices::WaitForChecks() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The workers are joined outside the lock: each takes mutex_ to finish, so joining while
        // holding it would deadlock.
        workers.swap(workers_);
    }
    for (Worker& t : workers)
        if (t.joinable()) t.join();
}

DependencyStatus AppServices::CheckAndFix() const {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) {
        std::filesystem::create_directories(folder_, ec);
        // The folder itself decides, not the error code, so one made by somebody else in the
        // meantime counts too.
        if (!std::filesystem::is_directory(folder_, ec))
            return DependencyStatus::UnavailableMissing;
    }
    if (access(folder_.c_str(), W_OK | X_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

void AppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_;
    workers_.emplace_back([this, continuation = std::move(continuation)] {
        const DependencyStatus status = CheckAndFix();
        // Called without the lock, so it may use this object's locking methods, and before the
        // count drops, so a drain that waited sees its effects.
        if (continuation) continuation(status);
        std::lock_guard<std::mutex> done(mutex_);
        --running_;
        idle_.notify_all();
    });
}

void AppServices::DefaultInstance() {
    std::lock_guard<std::mutex> lock(mutex_);
    initialised_ = true;
}

bool AppServices::initialised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialised_;
}

bool AppServices::checking() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ > 0;
}

}  // namespace eng
