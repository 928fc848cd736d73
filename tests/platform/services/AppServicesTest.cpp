#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/services/AppServices.h"
#include "tests/TempDir.h"

namespace {

struct Outcome {
    eng::DependencyStatus status;
    std::thread::id thread;
};

Outcome Check(eng::AppServices& app) {
    std::promise<Outcome> done;
    app.CheckAndFixDependenciesAsync([&done](eng::DependencyStatus status) {
        done.set_value({status, std::this_thread::get_id()});
    });
    Outcome outcome = done.get_future().get();
    app.WaitForChecks();
    return outcome;
}

}  // namespace

// A missing folder is made (the repair); the continuation runs on the platform's worker.
TEST(AppServicesTest, TheCheckRepairsAMissingFolderOnAWorkerThread) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "Pellion" / "services";
    eng::AppServices app(folder);
    const Outcome outcome = Check(app);
    EXPECT_EQ(outcome.status, eng::DependencyStatus::Available);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(app.checking());
    EXPECT_FALSE(app.initialised());
    app.DefaultInstance();
    EXPECT_TRUE(app.initialised());
}

TEST(AppServicesTest, AFolderThatCannotBeMadeIsMissing) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "in the way";
    eng::AppServices app(dir.path() / "file" / "services");
    EXPECT_EQ(Check(app).status, eng::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(eng::DependencyStatusName(eng::DependencyStatus::UnavailableMissing),
              "UnavailableMissing");
}

// Headless runs replay frame for frame: in lockstep the drain after a check starts waits for
// it, however slowly the worker runs, so the state never reads "checking" by chance.
TEST(AppServicesTest, InLockstepTheNextDrainWaitsForTheCheck) {
    TempDir dir;
    eng::MainLoopQueue queue;
    queue.SetLockstep(true);
    eng::AppServices app(dir.path() / "services", &queue);
    app.CheckAndFixDependenciesAsync([&app](eng::DependencyStatus status) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (status == eng::DependencyStatus::Available) app.DefaultInstance();
    });
    queue.Drain();
    EXPECT_FALSE(app.checking());
    EXPECT_TRUE(app.initialised());
}
