#include <gtest/gtest.h>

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
