#pragma once
// The app-services platform. Ours is local: its one dependency is its own folder in the data
// folder, which the check makes when it is missing (the repair) and proves writable. The check
// runs on a worker of the platform (platform/Worker.h) and calls its continuation there. Given the
// main loop's queue, it is one of its sources: in lockstep (headless) the drain after a check
// starts waits for the check, so what the state shows follows the frames, not the threads' timing.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MainLoopQueue.h"
#include "platform/Worker.h"

namespace eng {

enum class DependencyStatus {
    Available = 0,
    UnavailableMissing = 1,     // the folder is not there and could not be made
    UnavailablePermission = 2,  // the folder is there but cannot be written
};

std::string DependencyStatusName(DependencyStatus status);

class AppServices : public MainLoopQueue::Source {
public:
    explicit AppServices(std::filesystem::path folder, MainLoopQueue* queue = nullptr);
    ~AppServices() override;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Brings the services up (once); safe from any thread.
    void DefaultInstance();
    bool initialised() const;
    // A check is still running (the headless state shows when it is through).
    bool checking() const;
    // Waits until every check started so far has finished.
    void WaitForChecks();
    void BeforeDrain(std::int64_t drain, bool lockstep) override;

private:
    DependencyStatus CheckAndFix() const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    bool initialised_ = false;
    int running_ = 0;
    std::condition_variable idle_;
    MainLoopQueue* queue_ = nullptr;
    std::vector<Worker> workers_;
};

}  // namespace eng
