#pragma once
// The app-services platform. Ours is local: its one dependency is its own folder in the data
// folder, which the check makes when it is missing (the repair) and proves writable. The check
// runs on a worker thread of the platform and calls its continuation there.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

enum class DependencyStatus {
    Available = 0,
    UnavailableMissing = 1,     // the folder is not there and could not be made
    UnavailablePermission = 2,  // the folder is there but cannot be written
};

std::string DependencyStatusName(DependencyStatus status);

class AppServices {
public:
    explicit AppServices(std::filesystem::path folder);
    ~AppServices() { WaitForChecks(); }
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

private:
    DependencyStatus CheckAndFix() const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    bool initialised_ = false;
    int running_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace eng
