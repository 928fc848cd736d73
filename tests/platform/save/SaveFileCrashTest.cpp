#include "platform/save/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A payload that can only be told apart from another counter's if it is complete.
std::string Payload(int32_t counter) {
    std::string text;
    text.reserve(20 * 1024 + 16);
    const std::string word = std::to_string(counter) + ";";
    while (text.size() < 20 * 1024)
        text += word;
    text += "end";
    return text;
}

TaggedStore CrashStore(int32_t counter) {
    TaggedStore s;
    s.Set("counter", counter);
    s.Set("payload", Payload(counter));
    s.Set("half", counter * 0.5);
    s.Set("odd", counter % 2 == 1);
    return s;
}

class SaveFileCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellion-crash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

// A child commits ever-changing stores as fast as it can and is killed at a random instant;
// whatever instant that was, the save must load and be one whole store the child (or the run
// before it) wrote.
TEST_F(SaveFileCrashTest, KillAtAnyInstantLeavesALoadableCompleteSave) {
    const fs::path path = root / "Pellion" / "saveData.txt";
    SaveFile file(path);
    ASSERT_TRUE(file.Commit(CrashStore(0)));
    int32_t previous = 0;
    int childCommitsSeen = 0;
    std::mt19937 rng(20240307);
    // Kill before, during and after commits: the delays scale with how long a commit takes
    // on this machine and build (sanitizers make it several times slower).
    timespec t0{}, t1{};
    ::clock_gettime(CLOCK_MONOTONIC, &t0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(file.Commit(CrashStore(0)));
    ::clock_gettime(CLOCK_MONOTONIC, &t1);
    long commitMicros = ((t1.tv_sec - t0.tv_sec) * 1000000L + (t1.tv_nsec - t0.tv_nsec) / 1000) / 3;
    commitMicros = std::max(commitMicros, 200L);
    std::uniform_int_distribution<long> delayMicros(commitMicros / 20, commitMicros * 4);

    constexpr int kRuns = 200;
    constexpr int32_t kCountersPerRun = 1000000;
    for (int run = 1; run <= kRuns; ++run) {
        const int32_t base = run * kCountersPerRun;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            SaveFile child(path);
            char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(2);
            for (int32_t i = base;; ++i)
                child.Commit(CrashStore(i));
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        timespec delay{0, delayMicros(rng) * 1000};
        while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own, status " << status;

        TaggedStore loaded;
        SaveLoadResult result = file.Load(loaded);
        ASSERT_TRUE(result.source == SaveLoadResult::Source::Main ||
                    result.source == SaveLoadResult::Source::Backup)
            << "run " << run << ": " << (result.problems.empty() ? "" : result.problems[0]);
        ASSERT_FALSE(result.movedAside) << "run " << run;
        const int32_t counter = loaded.Get<int32_t>("counter", -1);
        ASSERT_TRUE(counter == previous || (counter >= base && counter < base + kCountersPerRun))
            << "run " << run << " loaded counter " << counter << ", previous " << previous;
        ASSERT_EQ(loaded, CrashStore(counter)) << "run " << run << " counter " << counter;

        // The backup, when there is one, is whole as well.
        if (fs::exists(file.BackupPath())) {
            std::ifstream in(file.BackupPath(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            TaggedStore backup;
            std::string problem;
            ASSERT_TRUE(SaveFile::Parse(bytes, backup, problem))
                << "run " << run << ": " << problem;
            ASSERT_EQ(backup, CrashStore(backup.Get<int32_t>("counter", -1))) << "run " << run;
        }
        if (counter != previous) ++childCommitsSeen;
        previous = counter;
    }
    // Guards against a test that never interrupted anything but an idle child.
    EXPECT_GT(childCommitsSeen, 0);
}

}  // namespace
}  // namespace eng
